#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ProcessState.h"
#include "tests/traindata/TrainsJsonText.h"
#include "traindata/TrainTable.h"

namespace {

struct Field {
  const char* key;
  std::size_t offset;
  std::size_t width;
};

#define KX_FIELD(f) \
  { #f, offsetof(TrainRow, f), sizeof(TrainRow::f) }
const Field kFields[] = {KX_FIELD(name), KX_FIELD(entry),   KX_FIELD(timeIn),
                         KX_FIELD(exit), KX_FIELD(timeOut), KX_FIELD(type),
                         KX_FIELD(wait), KX_FIELD(stock),   KX_FIELD(notes)};
#undef KX_FIELD

const char* FieldOf(const TrainRow& row, const Field& f) {
  return reinterpret_cast<const char*>(&row) + f.offset;
}

// One train object whose nine texts are given in the order of kFields.
std::string TrainJson(const std::vector<std::string>& texts) {
  std::string json = "{";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) json += ',';
    json += std::string("\"") + kFields[i].key + "\":\"" + texts[i] + "\"";
  }
  return json + "}";
}

std::string ArrayOf(const std::vector<std::string>& trains) {
  std::string json = "[";
  for (std::size_t i = 0; i < trains.size(); ++i) json += (i > 0 ? ",\n" : "") + trains[i];
  return json + "]";
}

std::string TrainName(int i) {
  std::string name = "T";
  name += std::to_string(i);
  return name;
}

std::string NamedTrains(int count) {
  std::vector<std::string> trains;
  for (int i = 0; i < count; ++i) trains.push_back("{\"name\":\"" + TrainName(i) + "\"}");
  return ArrayOf(trains);
}

bool TableIsAllZero() {
  static const TrainRow zero{};
  for (const TrainRow& row : TrainTable)
    if (std::memcmp(&row, &zero, sizeof row) != 0) return false;
  return true;
}

// The table starts all zero, as in a fresh process.
class LoadTrainTableTest : public kxtest::ProcessStateTest {};

TEST_F(LoadTrainTableTest, WidthsAndOrderOfTheFields) {
  const std::size_t widths[] = {256, 256, 15, 256, 15, 2, 256, 256, 256};
  std::size_t offset = 0;
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    EXPECT_EQ(kFields[i].width, widths[i]) << kFields[i].key;
    EXPECT_EQ(kFields[i].offset, offset) << kFields[i].key;
    offset += widths[i];
  }
}

TEST_F(LoadTrainTableTest, EmptyArrayLeavesTheTableAllZero) {
  SetTrainsJsonText("[]");
  TrainLoadResult result = LoadTrainTable();
  EXPECT_EQ(TrainCount, 0);
  EXPECT_TRUE(TableIsAllZero());
  EXPECT_EQ(result.shortenedTexts, 0);
  EXPECT_EQ(result.trainsLeftOut, 0);
  EXPECT_FALSE(result.syntaxError);
}

TEST_F(LoadTrainTableTest, LongestTextsStoredWholeWithTheirNulLast) {
  std::vector<std::string> texts;
  for (const Field& f : kFields) texts.push_back(std::string(f.width - 1, f.key[0]));
  SetTrainsJsonText(ArrayOf({TrainJson(texts)}));
  TrainLoadResult result = LoadTrainTable();
  ASSERT_EQ(TrainCount, 1);
  EXPECT_EQ(result.shortenedTexts, 0);
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    const char* field = FieldOf(TrainTable[0], kFields[i]);
    EXPECT_EQ(std::string(field, kFields[i].width), texts[i] + '\0') << kFields[i].key;
  }
}

TEST_F(LoadTrainTableTest, LongerTextsShortenedToTheirFieldAndCounted) {
  for (std::size_t extra : {std::size_t{1}, std::size_t{2}, std::size_t{5000}}) {
    SCOPED_TRACE(extra);
    std::vector<std::string> texts;
    for (const Field& f : kFields)
      texts.push_back(std::string(f.width - 1, 'a') + std::string(extra, 'z'));
    SetTrainsJsonText(ArrayOf({TrainJson(texts), TrainJson(texts)}));
    TrainLoadResult result = LoadTrainTable();
    ASSERT_EQ(TrainCount, 2);
    EXPECT_EQ(result.shortenedTexts, 18);
    for (const TrainRow& row : {TrainTable[0], TrainTable[1]})
      for (const Field& f : kFields)
        EXPECT_EQ(std::string(FieldOf(row, f), f.width), std::string(f.width - 1, 'a') + '\0')
            << f.key;
    EXPECT_TRUE(std::all_of(reinterpret_cast<const char*>(&TrainTable[2]),
                            reinterpret_cast<const char*>(&TrainTable[TrainTableRows]),
                            [](char c) { return c == 0; }));
  }
}

TEST_F(LoadTrainTableTest, EmptyTextsStartWithANulOverWhatTheFieldHeld) {
  SetTrainsJsonText(ArrayOf({TrainJson(
      {"Long name", "Entry", "06:00:00", "Exit", "07:00:00", "P", "Wait", "Stock", "Notes"})}));
  LoadTrainTable();
  SetTrainsJsonText(ArrayOf({TrainJson({"", "", "", "", "", "", "", "", ""}), "{}"}));
  LoadTrainTable();
  ASSERT_EQ(TrainCount, 2);
  for (const Field& f : kFields) {
    EXPECT_EQ(FieldOf(TrainTable[0], f)[0], '\0') << f.key;
    EXPECT_EQ(FieldOf(TrainTable[1], f)[0], '\0') << f.key;
  }
  EXPECT_STREQ(TrainTable[0].name + 1, "ong name");  // only the start of the field is written
}

TEST_F(LoadTrainTableTest, RowIHoldsTheIthTrainAndRowsFromNOnKeepWhatTheyHeld) {
  SetTrainsJsonText(NamedTrains(3));
  LoadTrainTable();
  SetTrainsJsonText(R"([{"name":"X","timeIn":"05:00"}])");
  LoadTrainTable();
  EXPECT_EQ(TrainCount, 1);
  EXPECT_STREQ(TrainTable[0].name, "X");
  EXPECT_STREQ(TrainTable[0].timeIn, "05:00");
  EXPECT_STREQ(TrainTable[1].name, "T1");
  EXPECT_STREQ(TrainTable[2].name, "T2");
}

TEST_F(LoadTrainTableTest, SecondLoadLeavesTheTableAsTheFirst) {
  SetTrainsJsonText(
      ArrayOf({TrainJson({"A", "B", "06:00", "C", "07:00", "P", "W", "S", "n"}),
               TrainJson({"D", "", "08:00", "", "09:00", "F", "", "", "long notes"})}));
  LoadTrainTable();
  std::vector<char> first(reinterpret_cast<const char*>(TrainTable),
                          reinterpret_cast<const char*>(TrainTable) + sizeof TrainTable);
  std::int32_t firstCount = TrainCount;
  LoadTrainTable();
  EXPECT_EQ(TrainCount, firstCount);
  EXPECT_EQ(std::memcmp(first.data(), TrainTable, sizeof TrainTable), 0);
}

TEST_F(LoadTrainTableTest, TrainsBeyondTheTableAreLeftOutAndCounted) {
  SetTrainsJsonText(NamedTrains(TrainTableRows + 1));
  TrainLoadResult result = LoadTrainTable();
  EXPECT_EQ(TrainCount, TrainTableRows);
  EXPECT_EQ(result.trainsLeftOut, 1);
  for (int i : {0, 1, 4711, TrainTableRows - 1}) EXPECT_EQ(TrainTable[i].name, TrainName(i));
}

TEST_F(LoadTrainTableTest, SyntaxErrorKeepsTheTrainsBeforeItAndSaysTheLine) {
  SetTrainsJsonText("[{\"name\":\"A\"},\n{\"name\":\"B\",\n\"entry\":\"E\",\n\"timeIn\" 5}]");
  TrainLoadResult result = LoadTrainTable();
  EXPECT_EQ(TrainCount, 2);
  EXPECT_STREQ(TrainTable[1].name, "B");
  EXPECT_STREQ(TrainTable[1].entry, "E");
  EXPECT_TRUE(result.syntaxError);
  EXPECT_EQ(result.errorLine, 4);
  EXPECT_EQ(result.errorColumn, 10);
}

TEST_F(LoadTrainTableTest, AccessorErrorsReachTheCallerWithTheTableUnchanged) {
  SetTrainsJsonText(NamedTrains(2));
  LoadTrainTable();
  std::vector<char> before(reinterpret_cast<const char*>(TrainTable),
                           reinterpret_cast<const char*>(TrainTable) + sizeof TrainTable);
  for (const char* text :
       {"", "{}", R"([{"name":"X"},"Y"])", R"([{"name":"X"},{"stock":false}])"}) {
    SCOPED_TRACE(text);
    SetTrainsJsonText(text);
    EXPECT_THROW(LoadTrainTable(), std::runtime_error);
    EXPECT_EQ(TrainCount, 2);
    EXPECT_EQ(std::memcmp(before.data(), TrainTable, sizeof TrainTable), 0);
  }
}

}  // namespace
