#include "platform/win32/FileHandle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/LastError.h"
#include "tests/platform/TempFolderTest.h"

namespace {

namespace fs = std::filesystem;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE | DELETE;

class FileHandle : public TempFolderTest {
 protected:
  // The folder as the kernel names it, links resolved.
  const fs::path real_ = fs::canonical(folder_);

  static HANDLE Open(const char* name, DWORD access, DWORD disposition, DWORD flags = 0) {
    return CreateFileA(name, access, kShareAll, nullptr, disposition, flags, nullptr);
  }
  static BY_HANDLE_FILE_INFORMATION Information(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information = {};
    EXPECT_TRUE(GetFileInformationByHandle(handle, &information));
    return information;
  }
  static std::string FinalPath(HANDLE handle) {
    char path[4096];
    const DWORD length = GetFinalPathNameByHandleA(handle, path, sizeof path, 0);
    return length > 0 && length < sizeof path ? std::string(path, length) : "(" + std::to_string(GetLastError()) + ")";
  }
  static BOOL LockFirstByte(HANDLE handle) {
    OVERLAPPED at = {};
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
  }
  static BOOL RenameTo(HANDLE handle, const std::string& name) {
    std::vector<std::uint64_t> buffer(64);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    for (std::size_t i = 0; i < name.size(); ++i) rename->FileName[i] = WCHAR(name[i]);
    rename->FileNameLength = DWORD(name.size() * sizeof(WCHAR));
    return SetFileInformationByHandle(handle, FileRenameInfo, rename, DWORD(buffer.size() * sizeof buffer[0]));
  }
  static BOOL DeleteAtClose(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
  }
  // A record lock on the first byte, as Wine's server takes one for a Windows
  // program's LockFileEx: 0 when taken, else errno.
  int RecordLock(const char* name, short type) {
    const int fd = ::open(name, O_RDWR);
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1;
    const int result = ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : errno;
    heldFds_.push_back(fd);
    return result;
  }
  void TearDown() override {
    for (int fd : heldFds_) ::close(fd);
    heldFds_.clear();
  }

  std::vector<int> heldFds_;
};

TEST_F(FileHandle, CreateNewTakesOnlyAFreeNameAndNeverMakesAFileThroughALink) {
  HANDLE made = Open("sim.lock", kAccess, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(fs::is_regular_file("sim.lock"));
  EXPECT_EQ(Open("sim.lock", kAccess, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CloseHandle(made));
  EXPECT_TRUE(fs::exists("sim.lock")) << "kept: not set to be deleted";
  EXPECT_FALSE(CloseHandle(made));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

  fs::create_symlink(real_ / "elsewhere", "link.lock");
  EXPECT_EQ(Open("link.lock", kAccess, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  EXPECT_FALSE(fs::exists("elsewhere")) << "made through the link";

  EXPECT_EQ(Open("nofolder\\sim.lock", kAccess, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileHandle, OpenExistingOpensALinkItselfOnlyWhenAskedTo) {
  kxtest::WriteBytes("outside", "the user's file");
  fs::create_symlink(real_ / "outside", "link.lock");
  HANDLE link = Open("link.lock", kAccess, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
  ASSERT_NE(link, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Information(link).dwFileAttributes, DWORD(FILE_ATTRIBUTE_REPARSE_POINT));
  EXPECT_EQ(FinalPath(link), (real_ / "link.lock").string());
  EXPECT_FALSE(LockFirstByte(link));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(CloseHandle(link));

  HANDLE followed = Open("link.lock", 0, OPEN_EXISTING);
  ASSERT_NE(followed, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Information(followed).dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(FinalPath(followed), (real_ / "outside").string());
  EXPECT_TRUE(CloseHandle(followed));
  EXPECT_EQ(kxtest::ReadBytes("outside"), "the user's file");

  EXPECT_EQ(Open("missing", kAccess, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileHandle, OpenExistingTakesAFolderOnlyWithBackupSemanticsAndNeverWaitsOnAFifo) {
  fs::create_directory("folder");
  EXPECT_EQ(Open("folder", kAccess, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Open("folder", 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  HANDLE folder = Open("folder\\.", 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  ASSERT_NE(folder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Information(folder).dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(FinalPath(folder), (real_ / "folder").string());
  EXPECT_TRUE(CloseHandle(folder));
  // Longer than a first guess at its size.
  const std::string deep = "folder/" + std::string(200, 'd') + "/" + std::string(200, 'e');
  fs::create_directories(deep);
  HANDLE deepFolder = Open(deep.c_str(), 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  EXPECT_EQ(FinalPath(deepFolder), (real_ / deep).string());
  EXPECT_TRUE(CloseHandle(deepFolder));

  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  EXPECT_EQ(Open("fifo", kAccess, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

TEST_F(FileHandle, InformationTellsOneFileFromAnotherAndCountsItsNames) {
  kxtest::WriteBytes("a", "12345");
  kxtest::WriteBytes("b", "");
  HANDLE a = Open("a", kAccess, OPEN_EXISTING);
  HANDLE again = Open("a", 0, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE b = Open("b", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(again, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  const BY_HANDLE_FILE_INFORMATION first = Information(a), second = Information(again), other = Information(b);
  EXPECT_EQ(first.nFileSizeLow, 5u);
  EXPECT_EQ(first.nNumberOfLinks, 1u);
  EXPECT_EQ(first.dwVolumeSerialNumber, second.dwVolumeSerialNumber);
  EXPECT_EQ(first.nFileIndexLow, second.nFileIndexLow);
  EXPECT_EQ(first.nFileIndexHigh, second.nFileIndexHigh);
  EXPECT_NE(first.nFileIndexLow, other.nFileIndexLow);
  fs::create_hard_link("a", "second name");
  EXPECT_EQ(Information(a).nNumberOfLinks, 2u);

  // The name as it is now: renamed by another, or gone.
  fs::rename("a", "renamed");
  EXPECT_EQ(FinalPath(a), (real_ / "renamed").string());
  char small[4];
  EXPECT_EQ(GetFinalPathNameByHandleA(a, small, sizeof small, 0), DWORD((real_ / "renamed").string().size() + 1));
  fs::remove("renamed");
  fs::remove("second name");
  EXPECT_EQ(FinalPath(a), "(" + std::to_string(ERROR_FILE_NOT_FOUND) + ")");
  for (HANDLE handle : {a, again, b}) EXPECT_TRUE(CloseHandle(handle));
}

TEST_F(FileHandle, LockFileExHoldsItsRangeAgainstEveryOtherLockTaker) {
  HANDLE first = Open("sim.lock", kAccess, CREATE_NEW);
  HANDLE second = Open("sim.lock", kAccess, OPEN_EXISTING);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  ASSERT_NE(second, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(LockFirstByte(first)) << "past the end of an empty file";
  EXPECT_FALSE(LockFirstByte(second)) << "a second handle of the same process";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(RecordLock("sim.lock", F_WRLCK), EAGAIN) << "a record lock, as Wine takes for a Windows program";
  EXPECT_EQ(RecordLock("sim.lock", F_RDLCK), EAGAIN);
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_EQ(RecordLock("sim.lock", F_WRLCK), 0) << "let go with the handle";
  EXPECT_FALSE(LockFirstByte(second)) << "a record lock is seen too";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_LOCK_VIOLATION));
  EXPECT_TRUE(CloseHandle(second));

  HANDLE readOnly = Open("sim.lock", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(LockFirstByte(readOnly));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(CloseHandle(readOnly));
}

TEST_F(FileHandle, RenameAndDeleteThroughTheHandleActOnItsFileAlone) {
  kxtest::WriteBytes("left aside", "what a killed holder left");
  HANDLE file = Open("sim.lock", kAccess, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(LockFirstByte(file));
  // A file that another holds is not replaced, nor a folder.
  HANDLE other = Open("held", kAccess, CREATE_NEW);
  ASSERT_TRUE(LockFirstByte(other));
  fs::create_directory("folder");
  for (const char* name : {"held", "folder"}) {
    EXPECT_FALSE(RenameTo(file, name)) << name;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << name;
  }
  EXPECT_TRUE(CloseHandle(other));
  EXPECT_TRUE(RenameTo(file, "left aside"));
  EXPECT_FALSE(fs::exists("sim.lock"));
  EXPECT_EQ(kxtest::ReadBytes("left aside"), "") << "replaced";
  EXPECT_TRUE(DeleteAtClose(file));
  EXPECT_TRUE(fs::exists("left aside")) << "until the handle is closed";
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(fs::exists("left aside"));

  // Without DELETE access neither is allowed.
  HANDLE plain = Open("held", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  EXPECT_FALSE(RenameTo(plain, "renamed"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(DeleteAtClose(plain));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(CloseHandle(plain));

  // A name that another took away and gave to a new file: neither reaches it.
  HANDLE deleted = Open("held", kAccess, OPEN_EXISTING);
  EXPECT_TRUE(DeleteAtClose(deleted));
  fs::remove("held");
  kxtest::WriteBytes("held", "a new file");
  EXPECT_FALSE(RenameTo(deleted, "renamed"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(CloseHandle(deleted));
  EXPECT_EQ(kxtest::ReadBytes("held"), "a new file");
  EXPECT_EQ(CountEntries("."), 2);  // "held" and "folder"
}

TEST_F(FileHandle, OpeningForDeletionTellsWhetherAnotherProgramHoldsTheFile) {
  auto probe = [](const char* name) {
    HANDLE handle = CreateFileA(name, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    const DWORD error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (handle != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(handle));
    }
    return error;
  };
  kxtest::WriteBytes("trains.xlsx", "x");
  std::filesystem::create_directory("folder");
  EXPECT_EQ(probe("trains.xlsx"), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(probe("missing.xlsx"), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(probe("folder"), DWORD(ERROR_ACCESS_DENIED));
  const int fd = ::open("trains.xlsx", O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(probe("trains.xlsx"), DWORD(ERROR_SHARING_VIOLATION));
  ::close(fd);
  EXPECT_EQ(probe("trains.xlsx"), DWORD(ERROR_SUCCESS));
  EXPECT_EQ(kxtest::ReadBytes("trains.xlsx"), "x");
}

}  // namespace
