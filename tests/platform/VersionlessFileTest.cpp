// Runs in an executable that carries no version block.
#include <gtest/gtest.h>

#include "platform/version/Version.h"
#include "platform/win32/LastError.h"
#include "tests/platform/TempFolderTest.h"

namespace {

class VersionlessFile : public TempFolderTest {};

TEST_F(VersionlessFile, HasNoVersionInfo) {
  char self[256];
  ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
  kxtest::WriteBytes("notes.txt", "not an executable");
  struct Case {
    const char* path;
    DWORD error;
  } cases[] = {
      {self, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {".\\notes.txt", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"missing.exe", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSizeA(c.path, nullptr), 0u) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
    char block[64];
    EXPECT_FALSE(GetFileVersionInfoA(c.path, 0, sizeof block, block)) << c.path;
  }
}

}  // namespace
