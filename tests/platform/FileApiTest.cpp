/*
 * Checks the Windows file functions (copy, find, attributes, replace, link, move, delete) against
 * a POSIX file system, by their result, the last error and what is left on disk. The tests build
 * their situations with the system's own means, such as chmod, flock, symbolic links and a fifo,
 * and then call the Windows function, often with backslash paths. Failure tests also verify that
 * existing files keep their content, and many count the folder's entries to catch a leftover
 * temporary file. The last error is a per-thread value that the next call may change, so it is
 * read right after the call it belongs to.
 */
#include "platform/win32/FileApi.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/win32/LastError.h"
#include "tests/platform/TempFolderTest.h"
#include "tests/support/PlatformState.h"

namespace {

static_assert(sizeof(FILETIME) == 8);
// 4 bytes of attributes and three times of 8 bytes make 28. This holds only while FILETIME is
// aligned to 4 bytes; as a 64-bit integer it would move to offset 8 and push the size to 32.
static_assert(offsetof(WIN32_FIND_DATAA, nFileSizeHigh) == 28);
static_assert(offsetof(WIN32_FIND_DATAA, cFileName) == 44);
// The name field holds 260 characters from offset 44 on, and 44 + 260 is 304.
static_assert(offsetof(WIN32_FIND_DATAA, cAlternateFileName) == 304);
// The 14 characters of the short name end at 318, and the alignment to 4 bytes rounds the size up
// to 320.
static_assert(sizeof(WIN32_FIND_DATAA) == 320);

class FileApi : public TempFolderTest {};

TEST_F(FileApi, CopyReplacesAnExistingTargetAndLeavesNoTemporaryFile) {
  std::filesystem::create_directory("sim");
  kxtest::WriteBytes("Empty.xlsx", "template");
  // The old content is longer than the new, so a copy that did not cut the target to its new
  // length would leave a tail behind.
  kxtest::WriteBytes("sim/trains.xlsx", "an older workbook, longer than the template");
  ASSERT_TRUE(CopyFileA(".\\Empty.xlsx", "sim\\trains.xlsx", FALSE));
  EXPECT_EQ(kxtest::ReadBytes("sim/trains.xlsx"), "template");
  EXPECT_EQ(CountEntries("sim"), 1);
  EXPECT_EQ(kxtest::ReadBytes("Empty.xlsx"), "template");
}

TEST_F(FileApi, CopyKeepsTheSourcesLastWriteTime) {
  kxtest::WriteBytes("a", "x");
  // A time 30 days back cannot be mistaken for the moment of the copy.
  auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30);
  std::filesystem::last_write_time("a", when);
  ASSERT_TRUE(CopyFileA("a", "b", FALSE));
  EXPECT_EQ(std::filesystem::last_write_time("b"), when);
}

TEST_F(FileApi, CopyFailuresLeaveTheTargetAsItWas) {
  kxtest::WriteBytes("Empty.xlsx", "template");
  kxtest::WriteBytes("plain", "not a folder");
  kxtest::WriteBytes("readonly.xlsx", "kept");
  ::chmod("readonly.xlsx", 0444);
  kxtest::WriteBytes("existing.xlsx", "kept");
  std::filesystem::create_directory("folder");
  // The error tells a missing file from a missing folder on the way to it. A plain file used as a
  // folder counts as a missing path, while a folder in the place of the source or the target file
  // is denied access.
  struct Case {
    const char* source;
    const char* target;
    BOOL failIfExists;
    DWORD error;
  } cases[] = {
      {"missing.xlsx", "out.xlsx", FALSE, ERROR_FILE_NOT_FOUND},
      {"nofolder\\Empty.xlsx", "out.xlsx", FALSE, ERROR_PATH_NOT_FOUND},
      {"folder", "out.xlsx", FALSE, ERROR_ACCESS_DENIED},
      {"Empty.xlsx", "nofolder\\trains.xlsx", FALSE, ERROR_PATH_NOT_FOUND},
      {"Empty.xlsx", "plain\\trains.xlsx", FALSE, ERROR_PATH_NOT_FOUND},
      {"Empty.xlsx", "folder", FALSE, ERROR_ACCESS_DENIED},
      {"Empty.xlsx", "readonly.xlsx", FALSE, ERROR_ACCESS_DENIED},
      {"Empty.xlsx", "existing.xlsx", TRUE, ERROR_FILE_EXISTS},
  };
  // Counted before the failing copies, so that an out.xlsx or a temporary file left by any of them
  // shows as a difference.
  int entries = CountEntries(".");
  for (const Case& c : cases) {
    // Several cases in a row expect the same error. Without the reset, a call that fails without
    // setting one would pass on the value of the case before.
    SetLastError(0);
    EXPECT_FALSE(CopyFileA(c.source, c.target, c.failIfExists)) << c.source << " -> " << c.target;
    EXPECT_EQ(GetLastError(), c.error) << c.source << " -> " << c.target;
  }
  EXPECT_EQ(CountEntries("."), entries);
  EXPECT_EQ(CountEntries("folder"), 0);
  EXPECT_EQ(kxtest::ReadBytes("readonly.xlsx"), "kept");
  EXPECT_EQ(kxtest::ReadBytes("existing.xlsx"), "kept");
  EXPECT_EQ(kxtest::ReadBytes("plain"), "not a folder");
}

TEST_F(FileApi, CopyWithFailIfExistsCreatesANewTarget) {
  kxtest::WriteBytes("a", "x");
  ASSERT_TRUE(CopyFileA("a", "b", TRUE));
  EXPECT_EQ(kxtest::ReadBytes("b"), "x");
  EXPECT_EQ(CountEntries("."), 2);
}

TEST_F(FileApi, FindFirstFileFindsANameWithoutRegardToCase) {
  std::filesystem::create_directory("sim");
  kxtest::WriteBytes("sim/trains.json", "12345");
  WIN32_FIND_DATAA data;
  for (const char* pattern : {"sim\\trains.json", ".\\sim\\TRAINS.JSON", "sim/Trains.Json"}) {
    HANDLE find = FindFirstFileA(pattern, &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << pattern;
    // The name comes back as it is spelled on disk, not as the pattern spells it.
    EXPECT_STREQ(data.cFileName, "trains.json");
    EXPECT_STREQ(data.cAlternateFileName, "");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
    // The high half counts steps of 2^32 * 100 ns, about 7 minutes, since 1601, so zero would mean
    // that the time was not filled in.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_TRUE(FindClose(find));
  }
}

TEST_F(FileApi, FindFirstFileWildcardsListEveryMatch) {
  kxtest::WriteBytes("a.json", "");
  kxtest::WriteBytes("B.JSON", "");
  kxtest::WriteBytes("c.txt", "");
  kxtest::WriteBytes("noext", "");
  std::filesystem::create_directory("dir.json");
  struct Case {
    // As on Windows, letter case does not matter, "*.*" also matches a name without a dot, so
    // "no*.*" finds noext, and "*" lists the entries "." and ".." too.
    const char* pattern;
    std::set<std::string> names;
  } cases[] = {
      {"*.json", {"a.json", "B.JSON", "dir.json"}},
      {"?.txt", {"c.txt"}},
      {"no*.*", {"noext"}},
      {"*", {".", "..", "a.json", "B.JSON", "c.txt", "noext", "dir.json"}},
  };
  for (const Case& c : cases) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(c.pattern, &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << c.pattern;
    // Collected in a set, because the order in which the matches come is not part of the test.
    std::set<std::string> names;
    // FindFirstFileA has already filled in the first match, so the body runs before the first
    // FindNextFileA.
    do {
      names.insert(data.cFileName);
      if (std::string(data.cFileName) == "dir.json") {
        EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
      }
    } while (FindNextFileA(find, &data));
    // This has to come before FindClose, which could change the last error.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_EQ(names, c.names) << c.pattern;
    FindClose(find);
  }
}

TEST_F(FileApi, FindFirstFileReportsWhatIsMissing) {
  struct Case {
    const char* pattern;
    DWORD error;
  } cases[] = {
      {"trains.json", ERROR_FILE_NOT_FOUND},
      {"Choose Folder\\trains.json", ERROR_PATH_NOT_FOUND},
      {".\\", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    WIN32_FIND_DATAA data;
    SetLastError(0);
    EXPECT_EQ(FindFirstFileA(c.pattern, &data), INVALID_HANDLE_VALUE) << c.pattern;
    EXPECT_EQ(GetLastError(), c.error) << c.pattern;
  }
  // The address of a local variable is a valid pointer but no find handle, so FindClose has to
  // recognise its own handles rather than trust the pointer.
  int notAHandle = 0;
  EXPECT_FALSE(FindClose(&notAHandle));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(FileApi, GetFileAttributesTellsWhatIsAtExactlyThatName) {
  std::filesystem::create_directory("sim");
  kxtest::WriteBytes("sim/trains.xlsx", "workbook");
  kxtest::WriteBytes("readonly.xlsx", "kept");
  ::chmod("readonly.xlsx", 0444);
  std::filesystem::create_symlink("sim", "link");
  struct Case {
    const char* name;
    DWORD attributes;
    // For a name that exists the expected error is 0, the value set before the call, so a success
    // must leave the last error alone.
    DWORD error;  // when the attributes are INVALID_FILE_ATTRIBUTES
  } cases[] = {
      {"sim", FILE_ATTRIBUTE_DIRECTORY, 0},
      {".\\sim\\trains.xlsx", FILE_ATTRIBUTE_ARCHIVE, 0},
      {"readonly.xlsx", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 0},
      {"link\\trains.xlsx", FILE_ATTRIBUTE_ARCHIVE, 0},
      // A name, never a pattern: no name of the folder is "si?" or "*".
      {"si?", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {"sim\\*", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {"sim\\trains.json", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {"missing\\trains.xlsx", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
      {"readonly.xlsx\\trains.xlsx", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesA(c.name), c.attributes) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
}

TEST_F(FileApi, CopyRefusesWhatIsNoRegularFileAtOnce) {
  ASSERT_EQ(::mkfifo("fifo.xlsx", 0644), 0);  // no writer: an ordinary open would wait forever
  EXPECT_FALSE(CopyFileA("fifo.xlsx", "out.xlsx", FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  // The refusal has to come before the target is created, or an empty out.xlsx would remain.
  EXPECT_FALSE(std::filesystem::exists("out.xlsx"));
}

TEST_F(FileApi, CopyOfAReadOnlySourceIsWritable) {
  kxtest::WriteBytes("Empty.xlsx", "template");
  ::chmod("Empty.xlsx", 0444);
  ASSERT_TRUE(CopyFileA("Empty.xlsx", "trains.xlsx", FALSE));
  struct stat st;
  ASSERT_EQ(::stat("trains.xlsx", &st), 0);
  // The copy does not take over the read-only mode 0444. If it did, the second copy below would be
  // refused, as a read-only target is in CopyFailuresLeaveTheTargetAsItWas.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_TRUE(CopyFileA("Empty.xlsx", "trains.xlsx", FALSE)) << "a later copy replaces it";
}

TEST_F(FileApi, CopyLeavesATargetHeldByAnotherProgram) {
  kxtest::WriteBytes("Empty.xlsx", "template");
  // Two kinds of hold: a lock on the open file itself, and a marker file beside it whose name is
  // built from the target's name.
  struct Hold {
    const char* name;
    std::function<int()> hold;  // the descriptor to close afterwards, or -1
  } holds[] = {
      {"flock",
       [] {
         // An flock lock belongs to this one opening of the file, so it stands against a second
         // opening even within the same process. The descriptor is returned open because closing
         // it releases the lock.
         int fd = ::open("trains.xlsx", O_RDONLY);
         ::flock(fd, LOCK_EX);
         return fd;
       }},
      {"LibreOffice",
       [] {
         kxtest::WriteBytes(".~lock.trains.xlsx#", "x");
         return -1;
       }},
      {"Excel",
       [] {
         kxtest::WriteBytes("~$trains.xlsx", "x");
         return -1;
       }},
  };
  for (const Hold& h : holds) {
    // Written anew in each pass, because the copy after the release has replaced the content.
    kxtest::WriteBytes("trains.xlsx", "the user's workbook");
    int fd = h.hold();
    EXPECT_FALSE(CopyFileA("Empty.xlsx", "trains.xlsx", FALSE)) << h.name;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION)) << h.name;
    EXPECT_EQ(kxtest::ReadBytes("trains.xlsx"), "the user's workbook") << h.name;
    if (fd >= 0) ::close(fd);
    // Both markers are removed whichever was made; removing a name that does not exist is no error
    // here.
    std::filesystem::remove(".~lock.trains.xlsx#");
    std::filesystem::remove("~$trains.xlsx");
    EXPECT_TRUE(CopyFileA("Empty.xlsx", "trains.xlsx", FALSE)) << h.name << ", released";
  }
  EXPECT_EQ(CountEntries("."), 2);
}

// Windows overwrites an existing target in place: a second name of it is no
// backup of what it held.
TEST_F(FileApi, CopyOverwritesTheTargetFileThatEveryNameOfItSees) {
  kxtest::WriteBytes("Empty.xlsx", "template");
  kxtest::WriteBytes("trains.xlsx", "the user's workbook, longer than the template");
  ASSERT_TRUE(CreateHardLinkA("trains.xlsx.previous", "trains.xlsx", nullptr));
  kxtest::WriteBytes("elsewhere.xlsx", "a file the link names");
  std::filesystem::create_symlink("elsewhere.xlsx", "linked.xlsx");
  ASSERT_TRUE(CopyFileA("Empty.xlsx", "trains.xlsx", FALSE));
  ASSERT_TRUE(CopyFileA("Empty.xlsx", "linked.xlsx", FALSE));
  // The hard link shares its file with trains.xlsx and the symbolic link leads to elsewhere.xlsx,
  // so both show the new content only if the copy writes into the existing file. Renaming a new
  // file over the target would leave both as they were.
  EXPECT_EQ(kxtest::ReadBytes("trains.xlsx.previous"), "template");
  EXPECT_EQ(kxtest::ReadBytes("elsewhere.xlsx"), "template");
  EXPECT_TRUE(std::filesystem::is_symlink("linked.xlsx"));
  EXPECT_EQ(CountEntries("."), 5) << "no temporary file";
}

TEST_F(FileApi, CopyThatFailsIfTheTargetExistsMakesANewFileOrNone) {
  kxtest::WriteBytes("Empty.xlsx", "template");
  kxtest::WriteBytes("outside.xlsx", "kept");
  ASSERT_TRUE(CreateHardLinkA("hard.copy", "outside.xlsx", nullptr));
  std::filesystem::create_symlink("outside.xlsx", "soft.copy");
  // This link leads nowhere, yet its name is taken. Creating the target through it would make
  // missing.xlsx, which is checked below.
  std::filesystem::create_symlink("missing.xlsx", "dangling.copy");
  for (const char* name : {"hard.copy", "soft.copy", "dangling.copy"}) {
    SetLastError(0);
    EXPECT_FALSE(CopyFileA("Empty.xlsx", name, TRUE)) << name;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS)) << name;
  }
  EXPECT_EQ(kxtest::ReadBytes("outside.xlsx"), "kept");
  EXPECT_FALSE(std::filesystem::exists("missing.xlsx"));
  ASSERT_TRUE(CopyFileA("Empty.xlsx", "new.copy", TRUE));
  EXPECT_EQ(kxtest::ReadBytes("new.copy"), "template");
}

TEST_F(FileApi, CopyOntoANameOfTheSourceItselfIsRefused) {
  kxtest::WriteBytes("Empty.xlsx", "template");
  // Source and target are two names of one file here, so comparing the paths would not be enough.
  // Cutting the target to length would empty the source before it was read.
  ASSERT_TRUE(CreateHardLinkA("same.xlsx", "Empty.xlsx", nullptr));
  EXPECT_FALSE(CopyFileA("Empty.xlsx", "same.xlsx", FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(CopyFileA("Empty.xlsx", "Empty.xlsx", FALSE));
  EXPECT_EQ(kxtest::ReadBytes("Empty.xlsx"), "template");
}

TEST_F(FileApi, ReplaceGivesTheReplacedFilesPermissionsAndLeavesItsOtherNames) {
  kxtest::WriteBytes("trains.xlsx", "the user's workbook");
  ::chmod("trains.xlsx", 0600);
  ASSERT_TRUE(CreateHardLinkA("trains.xlsx.previous", "trains.xlsx", nullptr));
  kxtest::WriteBytes("copy", "template");
  ::chmod("copy", 0644);
  ASSERT_TRUE(ReplaceFileA("trains.xlsx", "copy", nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr));
  EXPECT_EQ(kxtest::ReadBytes("trains.xlsx"), "template");
  // Unlike CopyFileA, the replacement puts another file under the name, so the second hard link
  // still leads to the old content.
  EXPECT_EQ(kxtest::ReadBytes("trains.xlsx.previous"), "the user's workbook");
  struct stat st;
  ASSERT_EQ(::stat("trains.xlsx", &st), 0);
  // The mask 07777 takes in the set-id and sticky bits as well. The mode is the 0600 of the
  // replaced file, not the 0644 of the copy.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_FALSE(std::filesystem::exists("copy"));

  struct Case {
    const char* replaced;
    DWORD error;
  } cases[] = {{"missing.xlsx", ERROR_FILE_NOT_FOUND},
               {"readonly.xlsx", ERROR_ACCESS_DENIED},
               {"held.xlsx", ERROR_UNABLE_TO_REMOVE_REPLACED}};
  kxtest::WriteBytes("readonly.xlsx", "kept");
  ::chmod("readonly.xlsx", 0444);
  kxtest::WriteBytes("held.xlsx", "kept");
  // The lock lasts until the descriptor is closed after the loop. A held file gives an error of
  // its own here, not the sharing violation that CopyFileA reports.
  const int fd = ::open("held.xlsx", O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  for (const Case& c : cases) {
    // The successful replacement above used up "copy", so the first case needs a new one; a failed
    // call must leave it in place.
    kxtest::WriteBytes("copy", "template");
    SetLastError(0);
    EXPECT_FALSE(ReplaceFileA(c.replaced, "copy", nullptr, 0, nullptr, nullptr)) << c.replaced;
    EXPECT_EQ(GetLastError(), c.error) << c.replaced;
    EXPECT_EQ(kxtest::ReadBytes("copy"), "template") << c.replaced;
  }
  ::close(fd);
  EXPECT_EQ(kxtest::ReadBytes("readonly.xlsx"), "kept");
  EXPECT_EQ(kxtest::ReadBytes("held.xlsx"), "kept");
}

TEST_F(FileApi, HardLinksAndMoves) {
  kxtest::WriteBytes("a", "first");
  ASSERT_TRUE(CreateHardLinkA("b", "a", nullptr));
  EXPECT_EQ(kxtest::ReadBytes("b"), "first");
  // A link never replaces an existing name, even one that already leads to the same file.
  EXPECT_FALSE(CreateHardLinkA("b", "a", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  EXPECT_FALSE(CreateHardLinkA("c", "missing", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  // Two names of one file: the move still takes the old name away.
  ASSERT_TRUE(MoveFileExA("b", "a", MOVEFILE_REPLACE_EXISTING));
  // POSIX rename does nothing and reports success when both names lead to one file, so b is gone
  // only if the move removes it itself.
  EXPECT_FALSE(std::filesystem::exists("b"));
  EXPECT_EQ(kxtest::ReadBytes("a"), "first");

  kxtest::WriteBytes("c", "second");
  // Without MOVEFILE_REPLACE_EXISTING the existing target is refused, and c must remain for the
  // next move.
  EXPECT_FALSE(MoveFileExA("c", "a", 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  ASSERT_TRUE(MoveFileExA("c", "a", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(kxtest::ReadBytes("a"), "second");
  ASSERT_TRUE(MoveFileExA("a", "d", 0));
  EXPECT_EQ(kxtest::ReadBytes("d"), "second");
  EXPECT_FALSE(MoveFileExA("missing", "e", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  // Without replacing, a missing source is missing too, and a folder moves as on Windows.
  EXPECT_FALSE(MoveFileExA("missing", "e", 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  std::filesystem::create_directory("f");
  ASSERT_TRUE(MoveFileExA("f", "g", 0));
  EXPECT_TRUE(std::filesystem::is_directory("g"));
  std::filesystem::remove("g");
  // Only d is left: b went with the first move, c became a, a became d, and g was removed.
  EXPECT_EQ(CountEntries("."), 1);
}

TEST_F(FileApi, DeleteFile) {
  kxtest::WriteBytes("x", "");
  EXPECT_TRUE(DeleteFileA(".\\x"));
  EXPECT_FALSE(std::filesystem::exists("x"));
  // Deleting again shows that a missing file is an error, and one told apart from the missing
  // folder below.
  EXPECT_FALSE(DeleteFileA(".\\x"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFileA("nofolder\\x"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

using LastErrorTest = kxtest::PlatformStateTest;

TEST_F(LastErrorTest, IsKeptPerThread) {
  SetLastError(ERROR_FILE_EXISTS);
  // Starts at 1 so that the 0 expected below can only come from the other thread, which begins
  // with no error.
  DWORD seenByOther = 1;
  std::thread([&] {
    seenByOther = GetLastError();
    SetLastError(ERROR_ACCESS_DENIED);
  }).join();
  // The join has ended the other thread, so the variable can be read without a race. The
  // ERROR_ACCESS_DENIED set there must not show in this thread.
  EXPECT_EQ(seenByOther, DWORD(ERROR_SUCCESS));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
}

}  // namespace
