#include "tests/sheet/KestrixUnderTest.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/ChildProcess.h"

namespace kxtest {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

bool UnderWine() { return !Variable("KESTRIX_WINDOWS_PROGRAM").empty(); }

std::vector<std::string> KestrixCommand() {
  if (UnderWine()) return {Variable("KESTRIX_WINE"), Variable("KESTRIX_WINDOWS_PROGRAM")};
  return {KESTRIX_PROGRAM};
}

std::string NativePath(const std::filesystem::path& path) {
  if (!UnderWine()) return path.string();
  std::string native = path.string();
  for (char& c : native)
    if (c == '/') c = '\\';
  return path.is_absolute() ? "Z:" + native : native;
}

std::string AsLinuxPrints(const std::string& output) {
  std::istringstream lines(output);
  std::string plain;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The root drive's missing volume label is Wine's notice alone.
    if (UnderWine() && line.rfind("wine: ", 0) == 0) continue;
    plain += line + "\n";
  }
  return plain;
}

HeldFile::HeldFile(const std::filesystem::path& path, Kind kind) {
  if (kind == Kind::kWindowsWorkbook) {
    Command command;
    command.argv = {Variable("KESTRIX_WINE"), Variable("KESTRIX_WINDOWS_HOLDER"), NativePath(path)};
    holder_ = std::make_unique<Child>(command);
    if (AsLinuxPrints(holder_->ReadLine()) != "held\n") holder_.reset();
    return;
  }
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  bool locked = false;
  if (kind == Kind::kRecordLock) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    locked = ::fcntl(fd_, F_SETLK, &lock) == 0;
  } else {
    locked = ::flock(fd_, LOCK_EX) == 0;
  }
  if (!locked) {
    ::close(fd_);
    fd_ = -1;
  }
}

HeldFile::~HeldFile() {
  if (fd_ >= 0) ::close(fd_);
  if (holder_) {
    holder_->Signal(SIGKILL);
    holder_->Wait();
  }
}

HeldFile::Kind WorkbookHold() { return UnderWine() ? HeldFile::Kind::kWindowsWorkbook : HeldFile::Kind::kFlock; }

}  // namespace kxtest
