/*
 * Builds the one-line account of a finished conversion from the records it left behind:
 * ConversionReport, CrossCheckCounts and AppState. It only reads them, so it has to be called
 * after the conversion and before those records are reset. Paths are first brought into the form
 * the user gave, then passed through UserPath, and the faults are appended last.
 */
#include "app/ConversionSummary.h"

#include "app/UserPath.h"
#include "sheet/ConversionReport.h"
#include "sheet/CrossCheck.h"
#include "state/AppState.h"
#include "state/StatusTexts.h"

namespace {

// Every fault of the latest conversion, where the status names only the most
// serious: "; 2 spreadsheet operations failed; an error at line 14 of
// trains.json; 250 trains left out after the first 10000; 3 texts shortened".
std::string Faults() {
  // Each part brings its own leading "; ", so parts can be left out freely and no faults at all
  // give an empty text.
  auto counted = [](int count, const char* one, const char* many) {
    return "; " + std::to_string(count) + " " + Noun(count, one, many);
  };
  std::string faults;
  if (ConversionReport.FailedOperations > 0)
    faults +=
        counted(ConversionReport.FailedOperations, "spreadsheet operation failed", "spreadsheet operations failed");
  if (ConversionReport.ErrorLine > 0)
    faults += "; an error at line " + std::to_string(ConversionReport.ErrorLine) + " of trains.json";
  if (ConversionReport.TrainsLeftOut > 0)
    faults += counted(ConversionReport.TrainsLeftOut, "train", "trains") + " left out after the first " +
              std::to_string(ConversionReport.Trains);
  if (!ConversionReport.Shortened.empty())
    faults += counted(static_cast<int>(ConversionReport.Shortened.size()), "text shortened", "texts shortened");
  return faults;
}

}  // namespace

std::string ConversionSummary(const CommandLine& line) {
  // An empty line tells RunBatch that no workbook was written; it then leaves out the reference
  // report too.
  if (ConversionReport.Written == 0) return "";
  auto counts = [](const char* name, const ReferenceCounts& counts) {
    return std::string(name) + " " + std::to_string(counts.Found) + " found, " + std::to_string(counts.NotFound) +
           " not found" + (counts.Empty > 0 ? ", " + std::to_string(counts.Empty) + " empty" : "");
  };
  const int trains = ConversionReport.Trains;
  const std::string copied = ConversionReport.Template[0] != '\0'
                                 ? std::string(" (a copy of ") + UserPath(ConversionReport.Template) + ")"
                                 : "";
  // A bare name is in the working directory.
  const std::string name = AppState.TrainsFileName;
  // A bare trains.json becomes .\trains.json before UserPath, while a name that holds either
  // separator is kept as it is.
  const std::string trainsFile = UserPath(name.find_first_of("\\/") == std::string::npos ? ".\\" + name : name);
  std::string path = ConversionReport.Path;
  const std::string folder = AppState.SimulationFolder;
  // Puts the folder as typed in place of the stored one: with sim typed and C:\work\sim stored,
  // C:\work\sim\trains.xlsx becomes sim\trains.xlsx. A path that does not begin with the stored
  // folder is left alone.
  if (line.chooseFolder && path.compare(0, folder.size(), folder) == 0) path = line.folder + path.substr(folder.size());
  const std::string workbook = UserPath(path);
  // The folder's trains.json beside the workbook, named the same way.
  const std::string folderTrains = workbook.substr(0, workbook.size() - sizeof "trains.xlsx" + 1) + "trains.json";
  // The cut above relies on the path ending in trains.xlsx: sizeof counts the NUL, so the + 1
  // leaves 11 characters to remove, and sim/trains.xlsx gives sim/trains.json.
  const std::string notFolders = ConversionReport.FolderTrainsDiffer != 0 ? " (not " + folderTrains + ")" : "";
  return "Wrote " + workbook + copied + ": " + std::to_string(trains) + (trains == 1 ? " train" : " trains") +
         " from " + trainsFile + notFolders + "; " + counts("Wait", CrossCheckCounts.Wait) + "; " +
         counts("Stock", CrossCheckCounts.Stock) + Faults();
}
