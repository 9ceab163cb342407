// A temporary working directory as a Kestrix user has it (trains.json and the
// template Empty.xlsx) with a simulation folder "sim" inside it holding its own
// trains.json, so that choosing the folder shows no error. Removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace kxtest {

class ConversionFolders {
 public:
  ConversionFolders() {
    work_ = root_.Path() / "work";
    folder_ = work_ / "sim";
    std::filesystem::create_directories(folder_);
    const char* source = std::getenv("KESTRIX_SOURCE_DIR");
    std::filesystem::copy_file(std::filesystem::path(source ? source : ".") / "res" / "Empty.xlsx",
                               work_ / "Empty.xlsx");
  }
  ConversionFolders(const ConversionFolders&) = delete;
  ConversionFolders& operator=(const ConversionFolders&) = delete;

  // trains.json in both places: the 12-byte lead-in, the array, a 2-character tail.
  void WriteTrains(const std::string& array) const {
    const std::string text = "{ \"trains\": " + array + "\n}";
    WriteBytes(work_ / "trains.json", text);
    WriteBytes(folder_ / "trains.json", text);
  }

  const std::filesystem::path& Work() const { return work_; }
  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path Workbook() const { return folder_ / "trains.xlsx"; }

 private:
  TempFolder root_{"kx-sheet"};
  std::filesystem::path work_;
  std::filesystem::path folder_;
};

// A train object with the given fields and the rest filled in.
inline std::string Train(const std::string& name, const std::string& wait, const std::string& stock) {
  return "{\"name\": \"" + name +
         "\", \"entry\": \"Veloran\", \"timeIn\": \"06:00\", \"exit\": \"Ostbridge\", "
         "\"timeOut\": \"06:40\", \"type\": \"E\", \"wait\": \"" +
         wait + "\", \"stock\": \"" + stock + "\", \"notes\": \"n " + name + "\"}";
}

}  // namespace kxtest
