// The convert command's hold on one folder's trains.xlsx, which the Linux and
// the Windows build honour alike, and a copy of either on the other system
// converting into a shared folder: the lock file trains.xlsx.lock beside the
// workbook, held for the whole conversion by a byte-range lock on its first
// byte. Both systems see both halves of each other's: the file, made only
// where no file of that name is (never through a link), and the byte-range
// lock (Wine takes POSIX record locks for its programs' LockFileEx).
// A lock file whose byte no one holds was left by a killed conversion: the
// next one takes it over, as it is. Letting go, the holder first takes the
// name away (renamed aside to .trains.xlsx.lock.gone, deleted as it is
// closed), then the byte-range lock: whoever holds a lock file has it under
// its name until the end.
#pragma once

#include <string>

#include "platform/win32/Types.h"

class ConversionLock {
 public:
  enum class Outcome {
    kHeld,
    kInUse,          // another conversion holds it
    kNotALockFile,   // the name is a link (symbolic or hard) or a folder: never followed or used
    kFolderRefused,  // the folder refused the lock file: Error() says why
  };

  // Takes the lock for the workbook at workbookPath ("...\\trains.xlsx").
  explicit ConversionLock(LPCSTR workbookPath);
  ~ConversionLock();  // lets it go; the lock file goes with it
  ConversionLock(const ConversionLock&) = delete;
  ConversionLock& operator=(const ConversionLock&) = delete;

  Outcome Result() const { return outcome_; }
  // For kFolderRefused: what the folder answered (a missing folder, no write access, ...).
  DWORD Error() const { return error_; }

 private:
  // One attempt: done (held or refused), to be made again (the lock file let
  // go of meanwhile), or a name taken that opens as no file.
  enum class Step { kDone, kAgain, kGone };
  Step TryOnce();
  Step Refuse(Outcome outcome, DWORD error = 0);
  bool NamedInFolder(HANDLE file) const;

  std::string path_;    // of the lock file
  std::string folder_;  // the workbook's folder, with its separator
  std::string name_;    // the lock file's name in it
  HANDLE handle_ = nullptr;
  Outcome outcome_ = Outcome::kInUse;
  DWORD error_ = 0;
};
