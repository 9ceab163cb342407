// Taking the train array out of trains.json: 12 raw bytes of lead-in, two
// text-mode characters of tail.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "state/AppState.h"
#include "tests/app/ShellHarness.h"
#include "traindata/TrainsFile.h"

namespace {

const std::string LeadIn = "{ \"Trains\": ";  // 12 bytes

struct UnwrapCase {
  const char* name;
  std::string bytes;
  std::string text;
  // Where the text begins in the file: line breaks of the lead-in, characters after the last.
  int leadInLines = 0;
  int leadInColumns = 12;
  bool missing = false;  // too short to hold the lead-in and the tail
};

// Names the case in test output.
void PrintTo(const UnwrapCase& c, std::ostream* out) { *out << c.name; }

const UnwrapCase UnwrapCases[] = {
    {"TailEndsInCrLf", LeadIn + "[1]" + "}\r\n", "[1]"},
    {"TailWithoutLineEnd", LeadIn + "[1]" + "}}", "[1]"},
    {"LastLineEndsInCrLf", LeadIn + "[1]\r\n", "[1"},
    {"CrLfInsideTheArray", LeadIn + "[1,\r\n2]" + "}\n", "[1,\n2]"},
    {"CrLfInsideTheLeadIn", "{\r\n \"Trains\"" + std::string("[1]") + "}\n", "[1]", 1, 9},
    {"TwoLineBreaksInTheLeadIn", "{\n\n\"Trains\":" + std::string("[1]") + "}\n", "[1]", 2, 9},
    {"LoneCrStays", LeadIn + "[1,\r2]" + "}\n", "[1,\r2]"},
    {"OnlyTheLeadIn", LeadIn, "", 0, 12, true},
    {"LeadInAndOneCharacter", LeadIn + "]", "", 0, 12, true},
    {"LeadInAndTheTail", LeadIn + "}\n", ""},
    {"ShorterThanTheLeadIn", "abc", "", 0, 3, true},
    {"Empty", "", "", 0, 0, true},
};

class UnwrapTest : public WorkingDirectoryTest, public ::testing::WithParamInterface<UnwrapCase> {
 protected:
  void SetUp() override {
    WorkingDirectoryTest::SetUp();
    std::snprintf(AppState.TrainsFileName, sizeof AppState.TrainsFileName, "trains.json");
  }
};

TEST_P(UnwrapTest, KeepsWhatLiesBetweenLeadInAndTail) {
  const UnwrapCase& c = GetParam();
  kxtest::WriteBytes("trains.json", c.bytes);
  std::int32_t size = -1;
  ASSERT_TRUE(UnwrapTrainsJson(size));
  EXPECT_EQ(size, static_cast<std::int32_t>(c.bytes.size()));
  ASSERT_NE(AppState.TrainsJsonText, nullptr);
  EXPECT_EQ(std::string(AppState.TrainsJsonText, AppState.TrainsJsonLength), c.text);
  EXPECT_EQ(AppState.TrainsJsonText[AppState.TrainsJsonLength], '\0');
  EXPECT_EQ(AppState.TrainsLeadInLines, c.leadInLines);
  EXPECT_EQ(AppState.TrainsLeadInColumns, c.leadInColumns);
  EXPECT_EQ(AppState.TrainsFileMissing, c.missing ? 1 : 0);
  EXPECT_EQ(kxtest::ReadBytes("trains.json"), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, UnwrapTest, ::testing::ValuesIn(UnwrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

using TrainsFileTest = UnwrapTest;

TEST_F(TrainsFileTest, MissingFileGivesAnEmptyText) {
  std::int32_t size = -1;
  ASSERT_TRUE(UnwrapTrainsJson(size));
  EXPECT_EQ(size, 0);
  EXPECT_EQ(FileSizeOf(), 0);
  EXPECT_STREQ(AppState.TrainsJsonText, "");
  EXPECT_EQ(AppState.TrainsJsonLength, 0);
  EXPECT_EQ(AppState.TrainsFileMissing, 1);
}

TEST_F(TrainsFileTest, SameFileGivesTheSameTextTwice) {
  const std::string bytes = LeadIn + "[{\"name\": \"IC1\"},\r\n {\"name\": \"IC12\"}]" + "}\r\n";
  kxtest::WriteBytes("trains.json", bytes);
  std::int32_t size = 0;
  ASSERT_TRUE(UnwrapTrainsJson(size));
  std::string first(AppState.TrainsJsonText, AppState.TrainsJsonLength);
  delete[] AppState.TrainsJsonText;
  ASSERT_TRUE(UnwrapTrainsJson(size));
  EXPECT_EQ(std::string(AppState.TrainsJsonText, AppState.TrainsJsonLength), first);
  EXPECT_EQ(first, "[{\"name\": \"IC1\"},\n {\"name\": \"IC12\"}]");
  EXPECT_EQ(kxtest::ReadBytes("trains.json"), bytes);
}

}  // namespace
