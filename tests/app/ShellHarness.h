// Running the program in the test's own process under the scripted user, and
// what each shown dialog generation displayed.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/ScriptedUser.h"
#include "tests/support/Files.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingDirectory.h"

// Each test starts from the process-start state and runs in a fresh temporary
// working directory, removed afterwards.
class WorkingDirectoryTest : public kxtest::ProcessStateTest {
 protected:
  // The absolute path of the working directory.
  const std::string& Dir() const { return dir_; }
  static bool Exists(const std::string& path);

 private:
  kxtest::TempFolder folder_{"kx-app"};
  const std::string dir_ = folder_.Path().string();
  // Left before the folder is removed.
  kxtest::WorkingDirectory inside_{folder_.Path()};
};

// What one generation showed, read from its windows.
struct Generation {
  std::string folder;
  std::string version;
  std::vector<std::string> columnTexts;         // the nine edit fields, in ColumnSettings' order
  std::vector<std::vector<std::string>> lists;  // the nine lists, same order
  std::string status;
  COLORREF statusColor;
  RECT place;  // its window rectangle on the screen, as it opened
};

Generation ReadGeneration(HWND dialog);

// Runs the program (start-up and every generation) with this user; returns the
// generations in the order they were shown.
std::vector<Generation> RunProgram(platform::ScriptedUser& user);
// The same without reading the generations.
void RunProgramQuietly(platform::ScriptedUser& user);

// The eleven list items "01" to "11".
std::vector<std::string> FullList();
