/*
 * Turns a status into the advice printed under an error line. HintsFor picks a helper by status,
 * and the helper looks at the file system when it is called, under names built from
 * AppState.SimulationFolder, so a hint describes the folder as it is now and not as it was when
 * the operation failed. FolderProblem applies the same lookup to the folder of the command line
 * instead, so it does not depend on AppState.
 */
#include "app/BatchHints.h"

#include "app/UserPath.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/OwnName.h"
#include "sheet/ConversionReport.h"
#include "sheet/ConvertCommand.h"
#include "sheet/OpenInAnotherProgram.h"
#include "state/AppState.h"

namespace {

// What the name finds: 0 nothing, 1 a file, 2 a folder, 3 a read-only file.
int Lookup(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  // Tested before the read-only bit, so a folder that carries both attributes counts as 2 and
  // never as a read-only file.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 2;
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 3 : 1;
}

std::string Hint(const std::string& text) { return "kestrix: hint: " + text + "\n"; }

// Why the template could not be copied to the folder's trains.xlsx.
std::string CopyHints() {
  // The checks go from the template to the folder to the workbook and stop at the first obstacle,
  // so one hint comes out even when several things are wrong.
  if (Lookup(TemplateWorkbook) == 2) return Hint("Empty.xlsx in the working directory is a folder, not the template");
  const std::string folder = UserPath(AppState.SimulationFolder);
  switch (Lookup(AppState.SimulationFolder)) {
    case 0:
      return Hint("there is no folder " + folder);
    case 2:
      break;
    default:
      return Hint(folder + " is a file, not a folder");
  }
  const std::string workbook = std::string(AppState.SimulationFolder) + "\\trains.xlsx";
  switch (Lookup(workbook)) {
    case 2:
      return Hint(UserPath(workbook) + " is a folder: move it away to convert");
    case 3:
      return Hint(UserPath(workbook) + " is read-only: make it writable to convert");
  }
  // Reached when the workbook is missing (0) or a writable file (1): no name is in the way, which
  // leaves the folder itself as the cause.
  return Hint("the folder " + folder + " cannot be written");
}

// Where another program says it has trains.xlsx open: its lock file beside it.
std::string InUseHints() {
  const std::string path = OfficeLockFileBeside((std::string(AppState.SimulationFolder) + "\\trains.xlsx").c_str());
  if (path.empty()) return "";
  return Hint(UserPath(path) + " says so: close the program, or remove that file if no program has it open");
}

// Which of the names beside trains.xlsx that a conversion makes is a link to
// another file, which it neither follows nor removes.
std::string LinkHints() {
  std::string hints;
  for (const char* name : {"trains.xlsx.previous", ".trains.xlsx.copy", "trains.xlsx.saving"}) {
    const std::string path = std::string(AppState.SimulationFolder) + "\\" + name;
    // Hints add up here instead of stopping at the first: with two of the three names being links,
    // two lines come out, in the order of the list.
    if (LeadsElsewhereA(path.c_str()))
      hints += Hint(UserPath(path) + " is a link to another file: remove the link to convert");
  }
  return hints;
}

// Those of the error status itself.
std::string StatusHints(StatusId status, const CommandLine& line) {
  switch (status) {
    case StatusId::NoFolder:
      // A run that already gave --folder gets no hint, since the advice would only repeat what the
      // user did.
      return line.chooseFolder ? "" : Hint("no simulation folder was chosen: give it with --folder DIR");
    case StatusId::CannotCopyTemplate:
      return CopyHints();
    case StatusId::TooManyOpenFiles:
      return Hint("raise the limit of open files (ulimit -n) and convert again");
    case StatusId::LinkInFolder:
      return LinkHints();
    case StatusId::OpenInAnotherProgram:
      return InUseHints();
    case StatusId::LockNotALockFile:
      return Hint(UserPath(std::string(AppState.SimulationFolder) + "\\trains.xlsx.lock") +
                  " is not Kestrix's lock file: move it away to convert");
    default:
      return "";
  }
}

}  // namespace

std::string HintsFor(StatusId status, const CommandLine& line) {
  std::string hints = StatusHints(status, line);
  // Independent of the status, so this line can follow another hint or stand alone where
  // StatusHints returned nothing.
  if (ConversionReport.PreviousKeptAside != 0)
    hints += Hint("the next conversion into " + UserPath(AppState.SimulationFolder) +
                  " puts it back as trains.xlsx, once the folder lets it");
  return hints;
}

std::string FolderProblem(const CommandLine& line) {
  if (!line.chooseFolder) return "";
  switch (Lookup(line.folder)) {
    case 0:
      return "there is no folder " + UserPath(line.folder);
    case 2:
      return "";
    default:
      return UserPath(line.folder) + " is a file, not a folder";
  }
}
