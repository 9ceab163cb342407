// The folders that the folder browser lists, whatever toolkit draws it.
#include <gtest/gtest.h>

#include "platform/render/BrowserFolders.h"
#include "tests/support/PlatformState.h"

namespace {

using FolderTreeTest = kxtest::PlatformStateTest;

// The tree's folders have absolute paths, where a letter and a colon at the
// start of a name are no drive: "c:sim" is listed; what the Windows side reads
// otherwise in any path is not, nor a hidden folder.
TEST_F(FolderTreeTest, ListsNamesWithAColon) {
  for (const char* name : {"c:sim", "x:", "sim:2"}) EXPECT_TRUE(platform::OfferedInTree(name)) << name;
  for (const char* name : {"back\\slash", "Z\xFCrich", ".hidden", ""})
    EXPECT_FALSE(platform::OfferedInTree(name)) << name;
}

}  // namespace
