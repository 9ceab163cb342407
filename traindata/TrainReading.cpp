#include "traindata/TrainReading.h"

#include <istream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

#include "state/AppState.h"
#include "state/TrainAttributes.h"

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
#define KX_KEY_FIELD(field, key, ...) {key, &TrainRecord::field},
    KX_TRAIN_ATTRIBUTES(KX_KEY_FIELD)
#undef KX_KEY_FIELD
};

// The failures are told in the user's terms: the file, the train by its
// number counted from 1, and the key as it stands in the file.
[[noreturn]] void Refuse(const std::string& reason) { throw std::runtime_error(reason); }

std::string TrainName(std::size_t number) { return "train " + std::to_string(number); }

}  // namespace

TrainRecord TrainFromObject(const json_spirit::Object& object, std::size_t number) {
  TrainRecord record;
  for (const json_spirit::Pair& pair : object) {
    for (const KeyField& kf : kKeyFields) {
      if (pair.name_ == kf.key) {
        if (pair.value_.type() != json_spirit::str_type)
          Refuse((number > 0 ? TrainName(number) + ": " : std::string()) + "\"" + std::string(kf.key) +
                 "\" is not a text");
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

  if (value.type() != json_spirit::array_type) Refuse("the file holds no train list");
  const json_spirit::Array& trains = value.get_array();
  std::vector<TrainRecord> records;
  records.reserve(trains.size());
  for (std::size_t i = 0; i < trains.size(); ++i) {
    if (trains[i].type() != json_spirit::obj_type) Refuse(TrainName(i + 1) + " is not an object");
    records.push_back(TrainFromObject(trains[i].get_obj(), i + 1));
  }
  return records;
}
