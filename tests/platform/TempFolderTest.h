// The fixture of the platform's file tests: each runs in a fresh folder, its
// working directory while the test runs, removed afterwards.
#pragma once

#include <filesystem>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/PlatformState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingDirectory.h"

class TempFolderTest : public kxtest::PlatformStateTest {
  // First, so that folder_ below can take its path.
  kxtest::TempFolder scratch_{"kx-platform"};

 protected:
  // Names in a folder, to see that nothing was left behind.
  static int CountEntries(const std::string& path) {
    return int(std::distance(std::filesystem::directory_iterator(path), {}));
  }

  const std::filesystem::path folder_ = scratch_.Path();

 private:
  // Left before the folder is removed.
  kxtest::WorkingDirectory inside_{folder_};
};
