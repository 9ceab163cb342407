#include "traindata/TrainTable.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "traindata/TrainReading.h"

TrainRow TrainTable[TrainTableRows];
std::int32_t TrainCount;

namespace {

// Copies the text to the start of the field and ends it with a NUL; a text
// with no room for its NUL is cut to width - 1 characters. True when cut.
template <std::size_t Width>
bool CopyField(char (&field)[Width], const std::string& text) {
  bool shortened = text.size() >= Width;
  std::size_t length = shortened ? Width - 1 : text.size();
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
  return shortened;
}

}  // namespace

TrainLoadResult LoadTrainTable() {
  TrainLoadResult result;
  std::optional<json_spirit::Error_position> syntaxError;
  std::vector<TrainRecord> records = ReadTrainsJson(&syntaxError);
  if (syntaxError) {
    result.syntaxError = true;
    result.errorLine = static_cast<int>(syntaxError->line_);
    result.errorColumn = static_cast<int>(syntaxError->column_);
  }

  std::size_t n = records.size();
  if (n > TrainTableRows) {
    result.trainsLeftOut = static_cast<int>(n - TrainTableRows);
    n = TrainTableRows;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const TrainRecord& record = records[i];
    TrainRow& row = TrainTable[i];
    result.shortenedTexts +=
        CopyField(row.name, record.name) + CopyField(row.entry, record.entry) +
        CopyField(row.timeIn, record.timeIn) + CopyField(row.exit, record.exit) +
        CopyField(row.timeOut, record.timeOut) + CopyField(row.type, record.type) +
        CopyField(row.wait, record.wait) + CopyField(row.stock, record.stock) +
        CopyField(row.notes, record.notes);
  }
  TrainCount = static_cast<std::int32_t>(n);
  return result;
}
