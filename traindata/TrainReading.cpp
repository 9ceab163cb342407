#include "traindata/TrainReading.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "state/AppState.h"
#include "state/TrainAttributes.h"
#include "traindata/JsonValueBuilder.h"

namespace {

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

[[noreturn]] void RefuseValue(std::size_t number, std::string_view key) {
  Refuse((number > 0 ? TrainName(number) + ": " : std::string()) + "\"" + std::string(key) + "\" is not a text");
}

const KeyField* FieldOfKey(std::string_view name) {
  for (const KeyField& kf : kKeyFields)
    if (name == kf.key) return &kf;
  return nullptr;
}

// The train array read as it comes, one train at a time: only the recognised
// pairs of the train being read are kept, so memory grows with neither the
// count of trains nor what the text holds besides them. Every refusal is the
// first one that reading the whole value and then its trains in order would
// meet, thrown as soon as it is certain.
class TrainArrayReader final : public json_spirit::ReadEvents {
 public:
  explicit TrainArrayReader(const TrainTaker& take) : take_(take) {}

  bool begin_obj() override { return Begin(json_spirit::obj_type); }
  bool begin_array() override { return Begin(json_spirit::array_type); }
  void end_container() override {
    if (--open_ == 1) TakeTrain();
  }
  void new_name(std::string name) override {
    if (open_ == 2) key_ = FieldOfKey(name);
  }
  void new_value(json_spirit::Value&& value) override {
    Start(value.type());
    if (open_ == 2 && key_ != nullptr) train_.*key_->field = std::move(value.get_str());
  }

  // After the reading: the train that a syntax error broke off, with its
  // completed pairs; a text that held no value at all holds no train list.
  void Finish() {
    if (!sawValue_) Refuse("the file holds no train list");
    if (open_ >= 2) TakeTrain();
  }

 private:
  bool Begin(json_spirit::Value_type type) {
    if (open_ >= json_spirit::ValueBuilder::MaxDepth) return false;
    Start(type);
    ++open_;
    return true;
  }
  // A value of this type begins inside the open containers.
  void Start(json_spirit::Value_type type) {
    if (open_ == 0) {
      sawValue_ = true;
      if (type != json_spirit::array_type) Refuse("the file holds no train list");
    } else if (open_ == 1) {
      ++number_;
      if (type != json_spirit::obj_type) Refuse(TrainName(number_) + " is not an object");
      train_ = TrainRecord{};
    } else if (open_ == 2 && key_ != nullptr && type != json_spirit::str_type) {
      RefuseValue(number_, key_->key);
    }
  }
  void TakeTrain() { take_(std::move(train_)); }

  const TrainTaker& take_;
  std::size_t open_ = 0;  // containers open around the next value
  bool sawValue_ = false;
  std::size_t number_ = 0;  // of the train being read, from 1
  TrainRecord train_;
  const KeyField* key_ = nullptr;  // of the pair of the train whose value comes next
};

}  // namespace

TrainRecord TrainFromObject(const json_spirit::Object& object, std::size_t number) {
  TrainRecord record;
  for (const json_spirit::Pair& pair : object) {
    if (const KeyField* kf = FieldOfKey(pair.name_)) {
      if (pair.value_.type() != json_spirit::str_type) RefuseValue(number, kf->key);
      record.*kf->field = pair.value_.get_str();
    }
  }
  return record;
}

void ReadTrainsJson(const TrainTaker& take, std::optional<json_spirit::Error_position>* syntaxError) {
  // A text never obtained, or of no length, reads as empty: there is no array.
  const char* text = AppState.TrainsJsonText != nullptr ? AppState.TrainsJsonText : "";
  std::size_t length = AppState.TrainsJsonText != nullptr && AppState.TrainsJsonLength > 0
                           ? static_cast<std::size_t>(AppState.TrainsJsonLength)
                           : 0;
  TrainArrayReader reader(take);
  json_spirit::Error_position error;
  bool complete = json_spirit::read(text, text + length, reader, error);
  if (syntaxError != nullptr) {
    if (complete) {
      syntaxError->reset();
    } else {
      *syntaxError = error;
    }
  }
  reader.Finish();
}

std::vector<TrainRecord> ReadTrainsJson(std::optional<json_spirit::Error_position>* syntaxError) {
  std::vector<TrainRecord> records;
  ReadTrainsJson([&records](TrainRecord&& record) { records.push_back(std::move(record)); }, syntaxError);
  return records;
}
