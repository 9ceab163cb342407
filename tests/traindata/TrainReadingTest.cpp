#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ProcessState.h"
#include "tests/traindata/TrainsJsonText.h"
#include "traindata/TrainReading.h"

void PrintTo(const TrainRecord& r, std::ostream* os) {
  *os << "{name=" << testing::PrintToString(r.name) << " entry=" << testing::PrintToString(r.entry)
      << " timeIn=" << testing::PrintToString(r.timeIn) << " exit=" << testing::PrintToString(r.exit)
      << " timeOut=" << testing::PrintToString(r.timeOut) << " type=" << testing::PrintToString(r.type)
      << " wait=" << testing::PrintToString(r.wait) << " stock=" << testing::PrintToString(r.stock)
      << " notes=" << testing::PrintToString(r.notes) << "}";
}

namespace {

TrainRecord Named(std::string name) {
  TrainRecord r;
  r.name = std::move(name);
  return r;
}

struct TrainsCase {
  const char* label;
  std::string text;
  std::vector<TrainRecord> expected;
  unsigned errorLine = 0;  // 0: the text reads without error
};

void PrintTo(const TrainsCase& c, std::ostream* os) { *os << c.label; }

TrainRecord AllNine() { return {"N", "E", "06:00:00", "X", "07:00:00", "P", "W", "S", "notes text"}; }

TrainRecord NameAndEntry(std::string name, std::string entry) {
  TrainRecord r = Named(std::move(name));
  r.entry = std::move(entry);
  return r;
}

const TrainsCase kTrainsCases[] = {
    {"EmptyArray", "[]", {}},
    {"ThreeObjectsInOrder", R"([{"name":"A"},{"name":"B"},{"name":"C"}])", {Named("A"), Named("B"), Named("C")}},
    {"EachKeyToItsField",
     R"([{"notes":"notes text","stock":"S","wait":"W","type":"P","timeOut":"07:00:00",)"
     R"("exit":"X","timeIn":"06:00:00","entry":"E","name":"N"}])",
     {AllNine()}},
    {"KeyTwiceLastWins", R"([{"name":"A","entry":"E","name":"B"}])", {NameAndEntry("B", "E")}},
    {"OnlyName", R"([{"name":"A"}])", {Named("A")}},
    {"EmptyObject", "[{}]", {TrainRecord{}}},
    {"OtherKeysOfEveryTypeIgnored",
     R"([{"Name":"X","NAME":7,"name ":"Y","n":-1,"u":18446744073709551615,"r":1.5,"t":true,)"
     R"("f":false,"z":null,"a":[1,{"name":"inner"}],"o":{"name":"inner","x":[]},"name":"A"}])",
     {Named("A")}},
    {"TextAfterTheArrayUnread", R"([{"name":"A"}] , {"name":"B"}] tail)", {Named("A")}},
    {"CommentsBeforeAndBetween",
     "// head\n/* block */ [ /* a */ {\"name\":\"A\"} // b\n, /* c */ {\"name\":\"B\"}]",
     {Named("A"), Named("B")}},
    {"EscapesAndEightBitBytes", "[{\"name\":\"\\u00e9t\\xE9 \\\"q\\\"\\\\\",\"notes\":\"\xE9\x80\xFF\\t\"}]", {[] {
       TrainRecord r = Named("\xC3\xA9t\xE9 \"q\"\\");  // \u00e9 in UTF-8, \xE9 the byte
       r.notes = "\xE9\x80\xFF\t";
       return r;
     }()}},
    {"EndsInsideTheArray",
     "[{\"name\":\"A\"},\n{\"name\":\"B\",\"entry\":\"E\",\"timeIn\":\"06:",
     {Named("A"), NameAndEntry("B", "E")},
     2},
    {"EndsAfterAComma", "[{\"name\":\"A\"},", {Named("A")}, 1},
    {"EndsInsideAnIgnoredArray", "[{\"name\":\"A\",\"x\":[1,2", {Named("A")}, 1},
};

class ReadTrainsJsonTest : public kxtest::ProcessStateTest, public ::testing::WithParamInterface<TrainsCase> {};

TEST_P(ReadTrainsJsonTest, GivesTheRecordsInTextOrder) {
  const TrainsCase& c = GetParam();
  SetTrainsJsonText(c.text);
  std::optional<json_spirit::Error_position> error = json_spirit::Error_position{};
  EXPECT_EQ(ReadTrainsJson(&error), c.expected);
  if (c.errorLine == 0) {
    EXPECT_FALSE(error.has_value());
  } else {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line_, c.errorLine);
  }
  EXPECT_EQ(ReadTrainsJson(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(TrainTexts, ReadTrainsJsonTest, testing::ValuesIn(kTrainsCases),
                         [](const auto& info) { return std::string(info.param.label); });

using ReadTrainsJsonTextTest = kxtest::ProcessStateTest;

TEST_F(ReadTrainsJsonTextTest, ReadsExactlyTheTextLength) {
  SetTrainsJsonText(R"([{"name":"A"},{"name":"B"}])");
  AppState.TrainsJsonLength = 13;  // up to and including the first object
  std::optional<json_spirit::Error_position> error;
  EXPECT_EQ(ReadTrainsJson(&error), std::vector<TrainRecord>{Named("A")});
  EXPECT_TRUE(error.has_value());
}

struct BadCase {
  const char* text;
  const char* reason;  // what the user reads after "Invalid trains.json: "
};

TEST_F(ReadTrainsJsonTextTest, ThrowsWhenThereIsNoArrayOfTrainObjects) {
  const BadCase cases[] = {
      {"", "the file holds no train list"},
      {"   // nothing\n", "the file holds no train list"},
      {"x[]", "the file holds no train list"},
      {R"({"name":"A"})", "the file holds no train list"},
      {R"("trains")", "the file holds no train list"},
      {R"([{"name":"A"},1])", "train 2 is not an object"},
      {R"([[]])", "train 1 is not an object"},
      {R"([{"name":1}])", "train 1: \"name\" is not a text"},
      {R"([{"name":"A"},{"name":"B","type":null}])", "train 2: \"type\" is not a text"},
      {R"([{"notes":{"a":"b"}}])", "train 1: \"notes\" is not a text"},
      {R"([{"wait":["A"]}])", "train 1: \"wait\" is not a text"},
      // The first fault in the text's order is the one told.
      {R"([{},{},{"stock":true,"wait":1},2])", "train 3: \"stock\" is not a text"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    SetTrainsJsonText(c.text);
    try {
      ReadTrainsJson();
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.reason);
    }
  }
}

using TrainFromObjectTest = kxtest::ProcessStateTest;

TEST_F(TrainFromObjectTest, NamesTheKeyWhoseValueIsNotAText) {
  json_spirit::Object object{{"name", "A"}, {"timeIn", std::int64_t{600}}};
  try {
    TrainFromObject(object);
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "\"timeIn\" is not a text");
  }
}

TEST_F(ReadTrainsJsonTextTest, NoTextAtAllThrowsLikeAnEmptyOne) {
  AppState.TrainsJsonText = nullptr;
  AppState.TrainsJsonLength = 0;
  EXPECT_THROW(ReadTrainsJson(), std::runtime_error);
}

}  // namespace
