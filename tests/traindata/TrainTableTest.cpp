/*
 * Loads JSON texts into the global TrainTable and checks the stored bytes, TrainCount and the
 * TrainLoadResult. Rows are inspected as raw memory by offset and width, so a missing NUL or a
 * write into the neighbouring field is noticed. The fixture clears the table before each test;
 * within one test the loads build on one another, which several tests use to show what a later
 * load overwrites and what it leaves. Helpers build the JSON from plain texts without escaping
 * them.
 */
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

// A field of TrainRow as a range of bytes, with the JSON key that fills it.
struct Field {
  const char* key;
  std::size_t offset;
  std::size_t width;
};

// The field's name doubles as its JSON key: KX_FIELD(timeIn) gives the key "timeIn" with that
// field's offset and size.
#define KX_FIELD(f) \
  { #f, offsetof(TrainRow, f), sizeof(TrainRow::f) }
const Field kFields[] = {KX_FIELD(name), KX_FIELD(entry), KX_FIELD(timeIn), KX_FIELD(exit), KX_FIELD(timeOut),
                         KX_FIELD(type), KX_FIELD(wait),  KX_FIELD(stock),  KX_FIELD(notes)};
#undef KX_FIELD

// Points into the row itself, so the result is valid only as long as the row is.
const char* FieldOf(const TrainRow& row, const Field& f) { return reinterpret_cast<const char*>(&row) + f.offset; }

// One train object whose nine texts are given in the order of kFields.
std::string TrainJson(const std::vector<std::string>& texts) {
  // The texts go in unescaped and must hold no quote or backslash. There may be fewer than nine,
  // but not more, as the index also picks the key: the single text A gives {"name":"A"}.
  std::string json = "{";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) json += ',';
    json += std::string("\"") + kFields[i].key + "\":\"" + texts[i] + "\"";
  }
  return json + "}";
}

std::string ArrayOf(const std::vector<std::string>& trains) {
  std::string json = "[";
  // A line break after each comma puts every train on its own line.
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
  // Names run from T0 to T(count - 1), so a train's name tells its place in the text.
  for (int i = 0; i < count; ++i) trains.push_back("{\"name\":\"" + TrainName(i) + "\"}");
  return ArrayOf(trains);
}

// Compares whole rows, so characters left behind a NUL count as well.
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
  // The sum of the widths so far is where the next field must start: entry at 256, timeIn at 512,
  // exit at 527, and so on to notes at 1312. A gap or a changed order fails here.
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
  EXPECT_EQ(result.shortened.size(), 0u);
  EXPECT_EQ(result.trainsLeftOut, 0);
  EXPECT_FALSE(result.syntaxError);
}

TEST_F(LoadTrainTableTest, LongestTextsStoredWholeWithTheirNulLast) {
  std::vector<std::string> texts;
  // One less than the width is the longest text that leaves room for the NUL: 255 characters for a
  // name, 14 for a time, 1 for the type.
  for (const Field& f : kFields) texts.push_back(std::string(f.width - 1, f.key[0]));
  SetTrainsJsonText(ArrayOf({TrainJson(texts)}));
  TrainLoadResult result = LoadTrainTable();
  ASSERT_EQ(TrainCount, 1);
  EXPECT_EQ(result.shortened.size(), 0u);
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    const char* field = FieldOf(TrainTable[0], kFields[i]);
    // The full width is compared, closing NUL included, so a neighbouring field that ran over into
    // this one would show.
    EXPECT_EQ(std::string(field, kFields[i].width), texts[i] + '\0') << kFields[i].key;
  }
}

TEST_F(LoadTrainTableTest, LongerTextsShortenedToTheirFieldAndCounted) {
  // One extra character fills the field and leaves no room for the NUL, two go past its end, and
  // 5000 go past the end of the whole row.
  for (std::size_t extra : {std::size_t{1}, std::size_t{2}, std::size_t{5000}}) {
    SCOPED_TRACE(extra);
    std::vector<std::string> texts;
    // The part to keep is made of a, the part to drop of z, so a cut in the wrong place is
    // visible.
    for (const Field& f : kFields) texts.push_back(std::string(f.width - 1, 'a') + std::string(extra, 'z'));
    SetTrainsJsonText(ArrayOf({TrainJson(texts), TrainJson(texts)}));
    TrainLoadResult result = LoadTrainTable();
    ASSERT_EQ(TrainCount, 2);
    // Two trains with nine shortened fields each.
    EXPECT_EQ(result.shortened.size(), 18u);
    for (const TrainRow& row : {TrainTable[0], TrainTable[1]})
      for (const Field& f : kFields)
        EXPECT_EQ(std::string(FieldOf(row, f), f.width), std::string(f.width - 1, 'a') + '\0') << f.key;
    // The rows from the third on must still be zero, so no long text ran on behind the last row
    // loaded.
    EXPECT_TRUE(std::all_of(reinterpret_cast<const char*>(&TrainTable[2]),
                            reinterpret_cast<const char*>(&TrainTable[TrainTableRows]), [](char c) { return c == 0; }));
  }
}

TEST_F(LoadTrainTableTest, EmptyTextsStartWithANulOverWhatTheFieldHeld) {
  SetTrainsJsonText(
      ArrayOf({TrainJson({"Long name", "Entry", "06:00:00", "Exit", "07:00:00", "P", "Wait", "Stock", "Notes"})}));
  LoadTrainTable();
  // Row 0 gets nine empty texts over the old ones, row 1 an object without keys; both must read as
  // empty.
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
  // The first load filled rows 0 to 2. This one writes row 0 only, so T1 and T2 remain and
  // TrainCount alone tells that they no longer count.
  SetTrainsJsonText(R"([{"name":"X","timeIn":"05:00"}])");
  LoadTrainTable();
  EXPECT_EQ(TrainCount, 1);
  EXPECT_STREQ(TrainTable[0].name, "X");
  EXPECT_STREQ(TrainTable[0].timeIn, "05:00");
  EXPECT_STREQ(TrainTable[1].name, "T1");
  EXPECT_STREQ(TrainTable[2].name, "T2");
}

TEST_F(LoadTrainTableTest, SecondLoadLeavesTheTableAsTheFirst) {
  SetTrainsJsonText(ArrayOf({TrainJson({"A", "B", "06:00", "C", "07:00", "P", "W", "S", "n"}),
                             TrainJson({"D", "", "08:00", "", "09:00", "F", "", "", "long notes"})}));
  LoadTrainTable();
  // Copies the table's bytes, since the second load writes to the same memory. sizeof gives the
  // size of the whole array here, not of a pointer.
  std::vector<char> first(reinterpret_cast<const char*>(TrainTable),
                          reinterpret_cast<const char*>(TrainTable) + sizeof TrainTable);
  std::int32_t firstCount = TrainCount;
  LoadTrainTable();
  EXPECT_EQ(TrainCount, firstCount);
  EXPECT_EQ(std::memcmp(first.data(), TrainTable, sizeof TrainTable), 0);
}

TEST_F(LoadTrainTableTest, TrainsBeyondTheTableAreLeftOutAndCounted) {
  // The last train, with index TrainTableRows, is the one that finds no row.
  SetTrainsJsonText(NamedTrains(TrainTableRows + 1));
  TrainLoadResult result = LoadTrainTable();
  EXPECT_EQ(TrainCount, TrainTableRows);
  EXPECT_EQ(result.trainsLeftOut, 1);
  // Samples both ends and the middle; 4711 has to stay below TrainTableRows for this to read
  // inside the table.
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

TEST_F(LoadTrainTableTest, SyntaxErrorIsPlacedInTheFileAfterTheLeadIn) {
  // The lead-in held two line breaks and three characters after the last.
  SetTrainsJsonText("[{\"name\":\"A\"} {", 2, 3);
  TrainLoadResult result = LoadTrainTable();
  EXPECT_TRUE(result.syntaxError);
  EXPECT_EQ(result.errorLine, 3);
  EXPECT_EQ(result.errorColumn, 3 + 15);
  SetTrainsJsonText("[{\"name\":\"A\"},\n x]", 2, 3);
  result = LoadTrainTable();
  // The x is on the text's second line, so the file line is 2 + 2 = 4.
  EXPECT_EQ(result.errorLine, 4);
  EXPECT_EQ(result.errorColumn, 2);  // a later line starts in the text
}

// A text too long for its field is cut at the last whole character that fits,
// characters as the program's code page (UTF-8) reads them: a UTF-8 sequence,
// or a single byte that forms none (a Windows-1252 character).
struct CutCase {
  const char* label;
  std::size_t field;  // index into kFields
  std::string text;
  std::string stored;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.label; }

// Repeats a whole multi-byte character, which the counting constructor of std::string cannot do
// with its single char.
std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// One byte short of the 255 that a 256-byte field can hold, so a two-byte character after it
// straddles the end. It must stay above the table, whose initialisers use it.
const std::string kA254(254, 'a');
// A 256-byte field has room for 255 bytes of text. One a and 84 three-byte characters take 253,
// and the next would end at 256, so it is dropped; 85 such characters alone fill the 255 exactly.
// The type has room for one byte, so a two-byte character leaves it empty, while a single
// Windows-1252 byte fits. In the last case E6 97 lacks its third byte, counts as two single
// characters and is kept: 253 + 2 = 255.
const CutCase kCutCases[] = {
    {"TwoByteCharacterAcrossTheEnd", 0, kA254 + "\xC3\xA9", kA254},
    {"TwoByteCharacterThatFits", 0, kA254.substr(1) + "\xC3\xA9" + "b", kA254.substr(1) + "\xC3\xA9"},
    {"ThreeByteCharacters", 0, "a" + Repeat("\xE6\x97\xA5", 85), "a" + Repeat("\xE6\x97\xA5", 84)},
    {"ThreeByteCharactersThatFill", 0, Repeat("\xE6\x97\xA5", 86), Repeat("\xE6\x97\xA5", 85)},
    {"FourByteCharacterAcrossTheEnd", 8, std::string(252, 'n') + "\xF0\x9F\x9A\x84", std::string(252, 'n')},
    {"FourByteCharacterThatFits", 8, std::string(251, 'n') + "\xF0\x9F\x9A\x84" + "x",
     std::string(251, 'n') + "\xF0\x9F\x9A\x84"},
    {"TypeOfOneTwoByteCharacterIsEmpty", 5, "\xC3\x9C", ""},
    {"TypeOfOneWindows1252Byte", 5,
     "\xDC"
     "x",
     "\xDC"},
    {"TimeWithAnUmlautAcrossTheEnd", 2, std::string(13, '0') + "\xC3\xBC", std::string(13, '0')},
    {"Windows1252BytesAreOneCharacterEach", 6, std::string(300, '\xE9'), std::string(255, '\xE9')},
    {"Windows1252ByteBeforeUtf8", 7, kA254 + "\xE9\xC3\xA9", kA254 + "\xE9"},
    {"BrokenSequenceIsBytes", 7, std::string(253, 's') + "\xE6\x97" + "x", std::string(253, 's') + "\xE6\x97"},
};

class FieldCutTest : public LoadTrainTableTest, public testing::WithParamInterface<CutCase> {};

TEST_P(FieldCutTest, EndsOnAWholeCharacterAndCountsTheText) {
  const CutCase& c = GetParam();
  // The other eight texts stay empty, so exactly one shortened text must be reported.
  std::vector<std::string> texts(std::size(kFields));
  texts[c.field] = c.text;
  SetTrainsJsonText(ArrayOf({TrainJson(texts)}));
  TrainLoadResult result = LoadTrainTable();
  ASSERT_EQ(TrainCount, 1);
  EXPECT_EQ(result.shortened.size(), 1u);
  const Field& f = kFields[c.field];
  EXPECT_EQ(std::string(FieldOf(TrainTable[0], f)), c.stored);
}

// The label names the test, so it must be unique among the cases and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Texts, FieldCutTest, testing::ValuesIn(kCutCases),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.label); });

TEST_F(LoadTrainTableTest, AccessorErrorsReachTheCallerWithTheTableUnchanged) {
  SetTrainsJsonText(NamedTrains(2));
  LoadTrainTable();
  std::vector<char> before(reinterpret_cast<const char*>(TrainTable),
                           reinterpret_cast<const char*>(TrainTable) + sizeof TrainTable);
  // The last two texts have a good train X ahead of the faulty one. Row 0 must still hold T0
  // afterwards, so a load may write to the table only once the whole text has been read and
  // checked.
  for (const char* text : {"", "{}", R"([{"name":"X"},"Y"])", R"([{"name":"X"},{"stock":false}])"}) {
    SCOPED_TRACE(text);
    SetTrainsJsonText(text);
    EXPECT_THROW(LoadTrainTable(), std::runtime_error);
    EXPECT_EQ(TrainCount, 2);
    EXPECT_EQ(std::memcmp(before.data(), TrainTable, sizeof TrainTable), 0);
  }
}

}  // namespace
