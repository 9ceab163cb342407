#include "traindata/TrainTable.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "state/AppState.h"
#include "state/FittingText.h"
#include "state/TrainAttributes.h"
#include "traindata/TrainReading.h"

TrainRow TrainTable[TrainTableRows];
std::int32_t TrainCount;

namespace {

// Copies the text to the start of the field and ends it with a NUL; a text
// with no room for its NUL is cut at the last whole character that leaves
// room. True when cut.
template <std::size_t Width>
bool CopyField(char (&field)[Width], const std::string& text) {
  const std::size_t length = FittingLength(text.c_str(), text.size(), Width);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
  return length < text.size();
}

}  // namespace

TrainLoadResult LoadTrainTable() {
  TrainLoadResult result;
  std::optional<json_spirit::Error_position> syntaxError;
  // The rows the table takes; the trains beyond them are only counted.
  std::vector<TrainRecord> records;
  std::size_t trains = 0;
  ReadTrainsJson(
      [&records, &trains](TrainRecord&& train) {
        if (trains++ < TrainTableRows) records.push_back(std::move(train));
      },
      [&records, &trains] {
        // Given back at once: the next reading may hold another text.
        std::vector<TrainRecord>().swap(records);
        trains = 0;
      },
      &syntaxError);
  if (syntaxError) {
    // The reader counts in the unwrapped text; the user counts in the file.
    result.syntaxError = true;
    result.errorLine = static_cast<int>(syntaxError->line_) + AppState.TrainsLeadInLines;
    result.errorColumn =
        static_cast<int>(syntaxError->column_) + (syntaxError->line_ == 1 ? AppState.TrainsLeadInColumns : 0);
  }

  const std::size_t n = records.size();
  result.trainsLeftOut = static_cast<int>(trains - n);
  for (std::size_t i = 0; i < n; ++i) {
    const TrainRecord& record = records[i];
    TrainRow& row = TrainTable[i];
    // Each field by its name, with its width.
#define KX_COPY_FIELD(field, key, width, setting, attribute, header, comboId, column) \
  if (CopyField(row.field, record.field))                                             \
    result.shortened.push_back({static_cast<int>(i), column - 1, record.field.size()});
    KX_TRAIN_ATTRIBUTES(KX_COPY_FIELD)
#undef KX_COPY_FIELD
  }
  TrainCount = static_cast<std::int32_t>(n);
  return result;
}
