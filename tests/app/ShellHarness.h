// Running the program in the test's own process under the scripted user, and
// what each shown dialog generation displayed.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/ScriptedUser.h"

// Each test runs in a fresh temporary working directory, removed afterwards,
// and starts with AppState as a fresh process has it.
class WorkingDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The absolute path of the working directory.
  const std::string& Dir() const { return dir_; }
  static void WriteFile(const std::string& path, const std::string& bytes);
  static std::string ReadFile(const std::string& path);
  static bool Exists(const std::string& path);

 private:
  std::string previous_;
  std::string dir_;
};

// What one generation showed, read from its windows.
struct Generation {
  std::string folder;
  std::string version;
  std::vector<std::string> columnTexts;         // the nine edit fields, in ColumnSettings' order
  std::vector<std::vector<std::string>> lists;  // the nine lists, same order
  std::string status;
  COLORREF statusColor;
};

Generation ReadGeneration(HWND dialog);

// Runs the program (start-up and every generation) with this user; returns the
// generations in the order they were shown.
std::vector<Generation> RunProgram(platform::ScriptedUser& user);
// The same without reading the generations.
void RunProgramQuietly(platform::ScriptedUser& user);

// The eleven list items "01" to "11".
std::vector<std::string> FullList();
