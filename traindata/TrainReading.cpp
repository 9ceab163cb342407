#include "traindata/TrainReading.h"

#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

#include "state/AppState.h"

namespace {

// An input stream buffer over characters held elsewhere, so the text is not
// copied to be streamed. Only reading is offered; nothing writes through it.
class CharsBuffer : public std::streambuf {
 public:
  CharsBuffer(const char* text, std::size_t length) {
    char* begin = const_cast<char*>(text);
    setg(begin, begin, begin + length);
  }
};

// The field of each recognised key, in the order of the record.
struct KeyField {
  std::string_view key;
  std::string TrainRecord::*field;
};

constexpr KeyField kKeyFields[] = {
    {"name", &TrainRecord::name},       {"entry", &TrainRecord::entry},
    {"timeIn", &TrainRecord::timeIn},   {"exit", &TrainRecord::exit},
    {"timeOut", &TrainRecord::timeOut}, {"type", &TrainRecord::type},
    {"wait", &TrainRecord::wait},       {"stock", &TrainRecord::stock},
    {"notes", &TrainRecord::notes},
};

}  // namespace

TrainRecord TrainFromObject(const json_spirit::Object& object) {
  TrainRecord record;
  for (const json_spirit::Pair& pair : object) {
    for (const KeyField& kf : kKeyFields) {
      if (pair.name_ == kf.key) {
        record.*kf.field = pair.value_.get_str();
        break;
      }
    }
  }
  return record;
}

std::vector<TrainRecord> ReadTrainsJson(std::optional<json_spirit::Error_position>* syntaxError) {
  // A text never obtained, or of no length, reads as empty: there is no array.
  std::size_t length = AppState.TrainsJsonText != nullptr && AppState.TrainsJsonLength > 0
                           ? static_cast<std::size_t>(AppState.TrainsJsonLength)
                           : 0;
  CharsBuffer buffer(AppState.TrainsJsonText, length);
  std::istream stream(&buffer);

  json_spirit::Value value;
  json_spirit::Error_position error;
  bool complete = json_spirit::read(stream, value, error);
  if (syntaxError != nullptr) {
    if (complete) {
      syntaxError->reset();
    } else {
      *syntaxError = error;
    }
  }

  const json_spirit::Array& trains = value.get_array();
  std::vector<TrainRecord> records;
  records.reserve(trains.size());
  for (const json_spirit::Value& train : trains)
    records.push_back(TrainFromObject(train.get_obj()));
  return records;
}
