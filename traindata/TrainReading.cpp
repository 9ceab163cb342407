#include "traindata/TrainReading.h"

#include <cctype>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "state/AppState.h"
#include "state/TrainAttributes.h"
#include "traindata/JsonValueBuilder.h"
#include "traindata/TrainsFile.h"

namespace {

// The field of each recognised key, in the order of the record.
struct KeyField {
  std::string_view key;
  std::string TrainRecord::*field;
};

constexpr KeyField KeyFields[] = {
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
  for (const KeyField& kf : KeyFields)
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
    if (!sawValue_) throw NoTrainList();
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
      if (type != json_spirit::array_type) throw NoTrainList();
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

bool IsTrainsKey(std::string_view name) {
  constexpr std::string_view trains = "trains";
  if (name.size() != trains.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != trains[i]) return false;
  return true;
}

// Where a whole file's train list is: its top value, or the value of a
// member of its top object (ReadTrainList). Reads no further than it must,
// and keeps nothing of the values it passes.
class TrainListFinder final : public json_spirit::ReadEvents {
 public:
  static constexpr std::size_t TopValue = static_cast<std::size_t>(-1);

  // The member (counted from 0) whose value is the train list, TopValue for
  // the top value itself; nothing when there is none.
  static std::optional<std::size_t> Find(const char* begin, const char* end) {
    TrainListFinder finder;
    json_spirit::Error_position ignored;
    try {
      json_spirit::read(begin, end, finder, ignored);
    } catch (const Certain&) {
    }
    return finder.found_ ? finder.found_ : finder.firstOfObjects_;
  }

  bool begin_obj() override { return Begin(json_spirit::obj_type); }
  bool begin_array() override { return Begin(json_spirit::array_type); }
  void end_container() override {
    if (--open_ == 1) watched_ = false;  // a member's array ended before its first element
  }
  void new_name(std::string name) override {
    if (open_ != 1) return;
    ++member_;
    named_ = IsTrainsKey(name);
  }
  void new_value(json_spirit::Value&& value) override { Start(value.type()); }

 private:
  // Thrown once the answer is certain, to end the reading.
  struct Certain {};

  bool Begin(json_spirit::Value_type type) {
    if (open_ >= json_spirit::ValueBuilder::MaxDepth) return false;
    Start(type);
    ++open_;
    return true;
  }
  // A value of this type begins inside the open containers.
  void Start(json_spirit::Value_type type) {
    if (open_ == 0) {
      if (type == json_spirit::array_type) Settle(TopValue);
      topIsObject_ = type == json_spirit::obj_type;
    } else if (open_ == 1 && topIsObject_ && type == json_spirit::array_type) {
      if (named_) Settle(member_);
      watched_ = !firstOfObjects_;
    } else if (open_ == 2 && watched_) {
      if (type == json_spirit::obj_type) firstOfObjects_ = member_;
      watched_ = false;
    }
  }
  [[noreturn]] void Settle(std::size_t member) {
    found_ = member;
    throw Certain{};
  }

  std::size_t open_ = 0;
  bool topIsObject_ = false;
  std::size_t member_ = TopValue;  // the top object's member named last; the first is 0
  bool named_ = false;             // that member is named "trains"
  bool watched_ = false;           // in that member's array, before its first element
  std::optional<std::size_t> found_;
  std::optional<std::size_t> firstOfObjects_;  // the first member whose array begins with an object
};

// The events of one member's value of the top object, handed on as if that
// value were the whole text; every other event passed over.
class MemberValueEvents final : public json_spirit::ReadEvents {
 public:
  MemberValueEvents(json_spirit::ReadEvents& inner, std::size_t member) : inner_(inner), member_(member) {}

  bool begin_obj() override { return Begin(&json_spirit::ReadEvents::begin_obj); }
  bool begin_array() override { return Begin(&json_spirit::ReadEvents::begin_array); }
  void end_container() override {
    if (Inside()) inner_.end_container();
    --open_;
  }
  void new_name(std::string name) override {
    if (open_ == 1) {
      ++seen_;
    } else if (Inside()) {
      inner_.new_name(std::move(name));
    }
  }
  void new_value(json_spirit::Value&& value) override {
    if (open_ == 1 ? seen_ == member_ : Inside()) inner_.new_value(std::move(value));
  }

 private:
  bool Begin(bool (json_spirit::ReadEvents::*begin)()) {
    if (open_ >= json_spirit::ValueBuilder::MaxDepth) return false;
    const bool handOn = open_ == 1 ? seen_ == member_ : Inside();
    ++open_;
    return !handOn || (inner_.*begin)();
  }
  // Within the member's container value, below the top object.
  bool Inside() const { return open_ >= 2 && seen_ == member_; }

  json_spirit::ReadEvents& inner_;
  const std::size_t member_;
  std::size_t open_ = 0;
  std::size_t seen_ = TrainListFinder::TopValue;  // the member named last; the first is 0
};

}  // namespace

NoTrainList::NoTrainList() : std::runtime_error("the file holds no train list") {}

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

void ReadTrainList(const char* begin, const char* end, bool whole, const TrainTaker& take,
                   std::optional<json_spirit::Error_position>* syntaxError) {
  const std::optional<std::size_t> member = whole ? TrainListFinder::Find(begin, end) : TrainListFinder::TopValue;
  if (!member) throw NoTrainList();
  TrainArrayReader reader(take);
  MemberValueEvents memberEvents(reader, *member);
  json_spirit::ReadEvents& events =
      *member == TrainListFinder::TopValue ? static_cast<json_spirit::ReadEvents&>(reader) : memberEvents;
  json_spirit::Error_position error;
  bool complete = json_spirit::read(begin, end, events, error);
  if (syntaxError != nullptr) {
    if (complete) {
      syntaxError->reset();
    } else {
      *syntaxError = error;
    }
  }
  reader.Finish();
}

namespace {

// The trains of what lies between the lead-in and tail.
void ReadCut(const char* text, std::size_t length, const TrainTaker& take,
             std::optional<json_spirit::Error_position>* syntaxError) {
  ReadTrainList(text, text + length, false, take, syntaxError);
}

// The whole file's text becomes TrainsJsonText.
void TakeWhole(WholeTrainsFile& whole) {
  delete[] AppState.TrainsJsonText;
  AppState.TrainsJsonLength = static_cast<int>(whole.length);
  AppState.TrainsJsonText = whole.text.release();
  AppState.TrainsJsonWhole = 1;
  AppState.TrainsLeadInLines = 0;
  AppState.TrainsLeadInColumns = 0;
}

}  // namespace

void ReadTrainsJson(const TrainTaker& take, const TrainRestart& restart,
                    std::optional<json_spirit::Error_position>* syntaxError) {
  // A text never obtained, or of no length, reads as empty: there is no array.
  const char* text = AppState.TrainsJsonText != nullptr ? AppState.TrainsJsonText : "";
  const std::size_t length = AppState.TrainsJsonText != nullptr && AppState.TrainsJsonLength > 0
                                 ? static_cast<std::size_t>(AppState.TrainsJsonLength)
                                 : 0;
  if (AppState.TrainsJsonWhole != 0) {
    ReadTrainList(text, text + length, true, take, syntaxError);
    return;
  }
  std::optional<json_spirit::Error_position> cutError;
  bool noList = false;
  try {
    ReadCut(text, length, take, &cutError);
  } catch (const NoTrainList&) {
    noList = true;
  }
  if (!noList && !cutError) {
    if (syntaxError != nullptr) syntaxError->reset();
    return;
  }

  // An editor's layout of the file, which the fixed lead-in and tail cut
  // wrongly: the file read whole as JSON. With no file to read, the cut's
  // outcome stands.
  if (FileSizeOf() <= 0) {
    if (noList) throw NoTrainList();
    if (syntaxError != nullptr) *syntaxError = cutError;
    return;
  }
  restart();
  if (noList) {
    // The cut's outcome is only the refusal: the whole file's is taken,
    // whatever it is, and the cut's text is given back before it is read.
    WholeTrainsFile whole = ReadWholeTrainsFile();
    if (whole.noMemory) throw std::bad_alloc();
    if (!whole.text) throw NoTrainList();
    TakeWhole(whole);
    ReadTrainList(AppState.TrainsJsonText, AppState.TrainsJsonText + AppState.TrainsJsonLength, true, take,
                  syntaxError);
    return;
  }
  // A syntax error, which the whole file may not have. The cut's text is
  // given back first, so that one text at a time is held, and taken again as
  // start-up took it where the whole file does no better.
  delete[] AppState.TrainsJsonText;
  AppState.TrainsJsonText = nullptr;
  AppState.TrainsJsonLength = 0;
  WholeTrainsFile whole = ReadWholeTrainsFile();
  if (whole.noMemory) throw std::bad_alloc();
  if (whole.text) {
    std::optional<json_spirit::Error_position> wholeError;
    bool taken = false;
    try {
      ReadTrainList(whole.text.get(), whole.text.get() + whole.length, true, take, &wholeError);
      taken = !wholeError;
    } catch (const std::runtime_error&) {
    }
    if (taken) {
      TakeWhole(whole);
      if (syntaxError != nullptr) syntaxError->reset();
      return;
    }
    whole.text.reset();
    restart();
  }
  std::int32_t size = 0;
  if (!UnwrapTrainsJson(size)) throw std::bad_alloc();
  ReadCut(AppState.TrainsJsonText, static_cast<std::size_t>(AppState.TrainsJsonLength), take, syntaxError);
}

std::vector<TrainRecord> ReadTrainsJson(std::optional<json_spirit::Error_position>* syntaxError) {
  std::vector<TrainRecord> records;
  ReadTrainsJson([&records](TrainRecord&& record) { records.push_back(std::move(record)); },
                 [&records] { records.clear(); }, syntaxError);
  return records;
}
