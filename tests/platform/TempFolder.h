// A fresh folder for one test, made the working directory while the test runs
// and removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/PlatformState.h"
#include "tests/support/TempFolder.h"

class TempFolderTest : public kxtest::PlatformStateTest {
  // First, so that folder_ below can take its path.
  kxtest::TempFolder scratch_{"kx-platform"};

 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Names in a folder, to see that nothing was left behind.
  static int CountEntries(const std::string& path) {
    return int(std::distance(std::filesystem::directory_iterator(path), {}));
  }

  const std::filesystem::path folder_ = scratch_.Path();

 private:
  std::filesystem::path previous_;
};
