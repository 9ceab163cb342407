// The kestrix whose conversions the safety cases run: the Linux build
// (KESTRIX_PROGRAM), or, where the environment names the Windows build
// (KESTRIX_WINDOWS_PROGRAM, with KESTRIX_WINE and KESTRIX_WINDOWS_HOLDER), that
// program under Wine, so that the same cases show the same guarantees on the
// system that Windows users run.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kxtest {

class Child;

bool UnderWine();

// The command that runs the program, without its options.
std::vector<std::string> KestrixCommand();

// A path as the program's user writes it: "Z:\\tmp\\..." under Wine.
std::string NativePath(const std::filesystem::path& path);

// What the program printed, as the Linux build prints it: LF line ends, and
// none of Wine's own notices.
std::string AsLinuxPrints(const std::string& output);

// A file held by another program until the object goes: an advisory lock
// (flock, or a POSIX record lock) on Linux, as office programs take on an open
// document; under Wine, a Windows program's handle that shares no writing or
// deleting (a spreadsheet's open workbook).
class HeldFile {
 public:
  enum class Kind { kFlock, kRecordLock, kWindowsWorkbook };
  HeldFile(const std::filesystem::path& path, Kind kind);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool Holds() const { return fd_ >= 0 || holder_ != nullptr; }

 private:
  int fd_ = -1;
  std::unique_ptr<Child> holder_;
};

// How a spreadsheet holds its open workbook on the system under test.
HeldFile::Kind WorkbookHold();

}  // namespace kxtest
