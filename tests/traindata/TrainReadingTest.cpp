#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ProcessState.h"
#include "tests/traindata/TrainsJsonText.h"
#include "traindata/JsonValueBuilder.h"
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

// A whole file: where its train list is, and the refusals of one that has none.
struct WholeCase {
  const char* label;
  std::string text;
  std::vector<TrainRecord> expected;
  unsigned errorLine = 0;        // 0: the text reads without error
  const char* reason = nullptr;  // the refusal, when there is one
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.label; }

const WholeCase kWholeCases[] = {
    {"TopArray", R"([{"name":"A"},{"name":"B"}])", {Named("A"), Named("B")}},
    {"TrainsMember", R"({"trains":[{"name":"A"}]})", {Named("A")}},
    {"TrainsInAnyLetterCase", R"({"TRAINS":[{"name":"A"}]})", {Named("A")}},
    {"OtherMembersBefore", R"({"version":2,"title":"Veloran","trains":[{"name":"A"}]})", {Named("A")}},
    {"TrainsBeforeALaterArrayOfObjects", R"({"trains":[{"name":"A"}],"stations":[{"name":"S"}]})", {Named("A")}},
    {"TrainsAfterAnArrayOfObjects", R"({"stations":[{"name":"S"}],"Trains":[{"name":"A"}]})", {Named("A")}},
    {"EmptyTrainsAfterAnArrayOfObjects", R"({"stations":[{"name":"S"}],"trains":[]})", {}},
    {"FirstArrayOfObjectsWithoutTrains",
     R"({"codes":[1,2],"none":[],"list":[{"name":"A"}],"more":[{"name":"B"}]})",
     {Named("A")}},
    {"TrainsDeeperIsNoTrainList", R"({"meta":{"trains":[{"name":"X"}]},"list":[{"name":"A"}]})", {Named("A")}},
    {"CommentsAround", "// trains\n{ /* list */ \"trains\": [ {\"name\":\"A\"} ] }", {Named("A")}},
    {"TextAfterTheTopValueUnread", R"({"trains":[{"name":"A"}]} tail)", {Named("A")}},
    {"SyntaxErrorInTheList", "{\"trains\":[{\"name\":\"A\"},\n{\"name\":\"B\",]}", {Named("A"), Named("B")}, 2},
    {"SyntaxErrorAfterTheList", "{\"trains\":[{\"name\":\"A\"}]\n,}", {Named("A")}, 2},
    {"BrokenOffBeforeTheTopClosed", "{\"trains\":[{\"name\":\"A\"}]\n", {Named("A")}, 2},
    {"ElementNotAnObject", R"({"trains":[{"name":"A"},1]})", {}, 0, "train 2 is not an object"},
    {"KeyNotAText", R"({"trains":[{"name":"A","wait":7}]})", {}, 0, "train 1: \"wait\" is not a text"},
    {"TrainsNotAnArray", R"({"trains":"none","stations":["A"]})", {}, 0, "the file holds no train list"},
    {"NoArrayOfObjects", R"({"codes":[1,{"name":"A"}],"none":[]})", {}, 0, "the file holds no train list"},
    {"EmptyObject", "{}", {}, 0, "the file holds no train list"},
    {"AText", R"("trains")", {}, 0, "the file holds no train list"},
    {"Nothing", " ", {}, 0, "the file holds no train list"},
    {"BrokenOffBeforeAnyArray", R"({"trains":)", {}, 0, "the file holds no train list"},
};

class WholeFileTest : public kxtest::ProcessStateTest, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(WholeFileTest, FindsTheTrainListAndReadsIt) {
  const WholeCase& c = GetParam();
  std::vector<TrainRecord> trains;
  std::optional<json_spirit::Error_position> error = json_spirit::Error_position{};
  auto take = [&trains](TrainRecord&& train) { trains.push_back(std::move(train)); };
  if (c.reason != nullptr) {
    try {
      ReadTrainList(c.text.data(), c.text.data() + c.text.size(), true, take, &error);
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.reason);
    }
    return;
  }
  ReadTrainList(c.text.data(), c.text.data() + c.text.size(), true, take, &error);
  EXPECT_EQ(trains, c.expected);
  if (c.errorLine == 0) {
    EXPECT_FALSE(error.has_value());
  } else {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line_, c.errorLine);
  }
}

INSTANTIATE_TEST_SUITE_P(WholeTexts, WholeFileTest, testing::ValuesIn(kWholeCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The train list found within the whole file is refused as one given alone
// would be: the same reasons, and the refusal of no train list its own type.
TEST_F(ReadTrainsJsonTextTest, NoTrainListIsItsOwnRefusal) {
  const std::string text = R"({"trains":{}})";
  EXPECT_THROW(ReadTrainList(text.data(), text.data() + text.size(), true, [](TrainRecord&&) {}), NoTrainList);
  EXPECT_THROW(ReadTrainList(text.data(), text.data() + text.size(), false, [](TrainRecord&&) {}), NoTrainList);
}

// Nesting is bounded as in the text between lead-in and tail: the object
// around the list counts as one level.
TEST_F(ReadTrainsJsonTextTest, NestingIsBoundedInTheWholeFile) {
  const std::size_t depth = json_spirit::ValueBuilder::MaxDepth;
  auto nested = [](std::size_t levels) {
    return "{\"trains\":[{\"x\":" + std::string(levels, '[') + std::string(levels, ']') + "}]}";
  };
  for (std::size_t levels : {depth - 3, depth - 2}) {
    SCOPED_TRACE(levels);
    const std::string text = nested(levels);
    std::size_t trains = 0;
    std::optional<json_spirit::Error_position> error;
    ReadTrainList(
        text.data(), text.data() + text.size(), true, [&trains](TrainRecord&&) { ++trains; }, &error);
    EXPECT_EQ(error.has_value(), levels > depth - 3) << (error ? error->reason_ : "");
  }
}

TEST_F(ReadTrainsJsonTextTest, NoTextAtAllThrowsLikeAnEmptyOne) {
  AppState.TrainsJsonText = nullptr;
  AppState.TrainsJsonLength = 0;
  EXPECT_THROW(ReadTrainsJson(), std::runtime_error);
}

}  // namespace
