// Arbitrary bytes as TrainsJsonText, read as the cut between lead-in and tail
// and as a whole file. Loading the table ends either in a table or in a
// std::runtime_error that leaves TrainCount as it was; the table never holds
// more rows than it has, nor a field without its NUL. Anything else, or any
// sanitizer report, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/win32/Resource.h"
#include "state/AppState.h"
#include "state/TrainAttributes.h"
#include "traindata/TrainTable.h"

namespace {

// The program's code page, so that texts are fitted by UTF-8 characters.
const char kManifest[] =
    "<assembly><application><windowsSettings><activeCodePage>UTF-8</activeCodePage>"
    "</windowsSettings></application></assembly>";
const platform::ResourceRegistration manifest(RT_MANIFEST, 1, kManifest, sizeof kManifest - 1);

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "LoadTrainTable fuzz: %s\n", what);
  std::abort();
}

template <std::size_t Width>
void CheckField(const char (&field)[Width]) {
  if (std::memchr(field, '\0', Width) == nullptr) Fail("a field without its NUL");
}

void CheckTable() {
  if (TrainCount < 0 || TrainCount > TrainTableRows) Fail("TrainCount out of the table");
  for (std::int32_t i = 0; i < TrainCount; ++i) {
    const TrainRow& row = TrainTable[i];
    CheckField(row.name);
    CheckField(row.entry);
    CheckField(row.timeIn);
    CheckField(row.exit);
    CheckField(row.timeOut);
    CheckField(row.type);
    CheckField(row.wait);
    CheckField(row.stock);
    CheckField(row.notes);
  }
}

// One load of the text as the cut between lead-in and tail, or as a whole
// file (TrainsJsonWhole). No file is named, so no file is read.
void LoadOnce(std::vector<char>& text, bool whole) {
  AppState.TrainsJsonText = text.data();
  AppState.TrainsJsonLength = static_cast<int>(text.size() - 1);
  AppState.TrainsJsonWhole = whole ? 1 : 0;

  std::int32_t countBefore = TrainCount;
  try {
    TrainLoadResult result = LoadTrainTable();
    if (result.trainsLeftOut < 0) Fail("a negative count");
    for (const ShortenedText& text : result.shortened)
      if (text.row < 0 || text.row >= TrainCount || text.column < 0 || text.column >= TrainAttributeCount)
        Fail("a shortened text outside the table");
    if (result.syntaxError && (result.errorLine < 1 || result.errorColumn < 1)) {
      Fail("a syntax error without its position");
    }
  } catch (const std::runtime_error&) {
    if (TrainCount != countBefore) Fail("TrainCount changed by a load that threw");
  }
  CheckTable();
  if (AppState.TrainsJsonText != text.data()) Fail("the text was replaced though no file was named");

  AppState.TrainsJsonText = nullptr;
  AppState.TrainsJsonLength = 0;
  AppState.TrainsJsonWhole = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  LoadOnce(text, false);
  LoadOnce(text, true);
  return 0;
}
