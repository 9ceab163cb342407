// Taking the train array out of trains.json: 12 raw bytes of lead-in, two
// text-mode characters of tail; and the whole file where that holds no train
// list.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "state/AppState.h"
#include "tests/app/ShellHarness.h"
#include "tests/support/Files.h"
#include "traindata/TrainTable.h"
#include "traindata/TrainsFile.h"

namespace {

const std::string LeadIn = "{ \"Trains\": ";  // 12 bytes

// One trains.json and what UnwrapTrainsJson should make of it. The bytes are the file as stored;
// the text is what remains once each CR LF has become a single LF and both ends are cut.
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

// The lead-in is counted in raw bytes, the tail after line-end conversion. In LastLineEndsInCrLf
// the tail is "]" and one LF, which leaves "[1". In CrLfInsideTheLeadIn the 12 bytes are the
// brace, CR, LF, a space and the 8 of "Trains" in quotes, so the text begins one line down at
// column 9. A file with lead-in and tail but nothing between is empty, yet not missing.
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

// TrainsFileName names the working directory's trains.json.
class TrainsFileTest : public WorkingDirectoryTest {
 protected:
  void SetUp() override {
    WorkingDirectoryTest::SetUp();
    // UnwrapTrainsJson takes the file name from AppState, so it must be set before the call. Being
    // relative, it resolves in the temporary directory.
    std::snprintf(AppState.TrainsFileName, sizeof AppState.TrainsFileName, "trains.json");
  }
};

class UnwrapTest : public TrainsFileTest, public ::testing::WithParamInterface<UnwrapCase> {};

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

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, UnwrapTest, ::testing::ValuesIn(UnwrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Shares the fixture but has no parameter, so GetParam must not be called here.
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

// A train file as the simulator writes it, as editors save it, and as no
// reading makes a train list of.
struct FileCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> names;  // of the trains read
  bool whole = false;              // read whole: what lies between lead-in and tail holds no train list
  int errorLine = 0;               // of a syntax error, in the file
  const char* refusal = nullptr;   // what LoadTrainTable throws, when it does
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

const std::string Bom = "\xEF\xBB\xBF";
const std::string TwoTrainsCrLf = "{\"name\": \"A\", \"wait\": \"B\"},\r\n  {\"name\": \"B\"}";
const std::string Indented2 =
    "{\n  \"trains\": [\n    {\n      \"name\": \"A\",\n      \"wait\": \"B\"\n    },\n    {\n      \"name\": "
    "\"B\"\n    }\n  ]\n}";
const std::string Indented4CrLf =
    "{\r\n    \"trains\": [\r\n        {\r\n            \"name\": \"A\",\r\n            \"wait\": \"B\"\r\n        },"
    "\r\n        {\r\n            \"name\": \"B\"\r\n        }\r\n    ]\r\n}\r\n";
const std::vector<std::string> AB = {"A", "B"};

const FileCase FileCases[] = {
    // As the simulator writes them: what lies between lead-in and tail.
    {"AsTheSimulatorWritesIt", "{ \"trains\": [\r\n  " + TwoTrainsCrLf + "\r\n]}\r\n", AB},
    {"WithLineFeedsOnly", "{ \"trains\": [\n  {\"name\": \"A\"},\n  {\"name\": \"B\"}\n]}\n", AB},
    {"ALongerTail", "{ \"Trains\": [{\"name\": \"A\"}, {\"name\": \"B\"}]\n}\n\n", AB},
    {"AComment", "{ \"trains\": [{\"name\": \"A\"}, // the next\n{\"name\": \"B\"}]}\n", AB},
    {"ASyntaxErrorInTheMiddle", "{ \"trains\": [\n{\"name\": \"A\"},\n{\"name\": \"B\",]}\n", AB, false, 3},
    // As an editor saves them: read whole.
    {"AByteOrderMark", Bom + "{ \"trains\": [\r\n  " + TwoTrainsCrLf + "\r\n]}\r\n", AB, true},
    {"Minified", "{\"trains\":[{\"name\":\"A\",\"wait\":\"B\"},{\"name\":\"B\"}]}", AB, true},
    {"PythonsIndentOfTwo", Indented2, AB, true},
    {"IndentOfFourWithCrLf", Indented4CrLf, AB, true},
    {"NoSpaceAfterTheBrace", "{\"trains\": [\n{\"name\": \"A\"},\n{\"name\": \"B\"}\n]}\n", AB, true},
    {"AnotherKeyFirst", "{ \"version\": 2, \"trains\": [{\"name\": \"A\"}, {\"name\": \"B\"}] }\n", AB, true},
    {"AnArrayAlone", "[{\"name\": \"A\"}, {\"name\": \"B\"}]\n", AB, true},
    {"NoFinalLineEnd", "{ \"trains\": [\r\n  " + TwoTrainsCrLf + "\r\n]}", AB, true},
    {"AByteOrderMarkAndASyntaxError", Bom + "{ \"trains\": [\n{\"name\": \"A\"},\n{\"name\": \"B\",]}\n", AB, true, 3},
    {"ATrainThatIsNoObject", "{\"trains\":[{\"name\":\"A\"},7]}", {}, true, 0, "train 2 is not an object"},
    // No train list either way: refused as before.
    {"NoListAnywhere", "{ \"stations\": [\"A\", \"B\"] }\n", {}, true, 0, "the file holds no train list"},
};

class TrainFileTest : public TrainsFileTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(TrainFileTest, ReadsTheTrainsTheUserMeant) {
  const FileCase& c = GetParam();
  kxtest::WriteBytes("trains.json", c.bytes);
  std::int32_t size = 0;
  ASSERT_TRUE(UnwrapTrainsJson(size));
  // Read twice: the second time from what the first kept, the file gone.
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    TrainLoadResult loaded;
    try {
      loaded = LoadTrainTable();
      EXPECT_EQ(c.refusal, nullptr) << "nothing thrown";
    } catch (const std::runtime_error& e) {
      ASSERT_NE(c.refusal, nullptr) << e.what();
      EXPECT_STREQ(e.what(), c.refusal);
    }
    if (c.refusal == nullptr) {
      std::vector<std::string> names;
      for (int i = 0; i < TrainCount; ++i) names.push_back(TrainTable[i].name);
      EXPECT_EQ(names, c.names);
      EXPECT_EQ(loaded.syntaxError, c.errorLine != 0);
      EXPECT_EQ(loaded.errorLine, c.errorLine);
    }
    EXPECT_EQ(AppState.TrainsJsonWhole, c.whole ? 1 : 0);
    std::filesystem::remove("trains.json");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, TrainFileTest, ::testing::ValuesIn(FileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole file is held to the same limit as the text between lead-in and
// tail, and read with the same allocator: without its memory the reading
// fails as the start-up's does, the text taken before kept.
TEST_F(TrainsFileTest, TheWholeFileNeedsItsOwnMemory) {
  kxtest::WriteBytes("trains.json", "{\"trains\":[{\"name\":\"A\"}]}");
  std::int32_t size = 0;
  ASSERT_TRUE(UnwrapTrainsJson(size));
  const char* cut = AppState.TrainsJsonText;
  AllocateTrainsBuffer = [](std::size_t) -> char* { return nullptr; };
  EXPECT_THROW(LoadTrainTable(), std::bad_alloc);
  EXPECT_EQ(AppState.TrainsJsonText, cut);
  EXPECT_EQ(AppState.TrainsJsonWhole, 0);
}

// A change is a size or a last write time of its own, or the file coming or
// going; a file that could not be opened is tried again while it is there.
TEST_F(TrainsFileTest, TheWorkingDirectorysFileIsSeenToChange) {
  namespace fs = std::filesystem;
  std::int32_t size = 0;
  kxtest::WriteBytes("trains.json", "{ \"trains\": [{\"name\": \"A\"}]}\n");
  ASSERT_TRUE(TakeWorkingTrainsFile(size));
  EXPECT_STREQ(AppState.TrainsFileName, "trains.json");
  EXPECT_EQ(AppState.TrainsFromFolder, 0);
  EXPECT_FALSE(WorkingTrainsFileChanged());

  const fs::file_time_type written = fs::last_write_time("trains.json");
  kxtest::WriteBytes("trains.json", "{ \"trains\": [{\"name\": \"B\"}]}\n");
  fs::last_write_time("trains.json", written);
  EXPECT_FALSE(WorkingTrainsFileChanged()) << "the same size and time";
  fs::last_write_time("trains.json", written + std::chrono::seconds(1));
  EXPECT_TRUE(WorkingTrainsFileChanged()) << "a time of its own";
  ASSERT_TRUE(TakeWorkingTrainsFile(size));
  EXPECT_FALSE(WorkingTrainsFileChanged());
  kxtest::WriteBytes("trains.json", "{ \"trains\": [{\"name\": \"BB\"}]}\n");
  fs::last_write_time("trains.json", written + std::chrono::seconds(1));
  EXPECT_TRUE(WorkingTrainsFileChanged()) << "a size of its own";

  fs::remove("trains.json");
  EXPECT_TRUE(WorkingTrainsFileChanged()) << "gone";
  ASSERT_TRUE(TakeWorkingTrainsFile(size));
  EXPECT_EQ(AppState.TrainsFromFolder, 1);
  EXPECT_FALSE(WorkingTrainsFileChanged());

  fs::create_directory("trains.json");
  EXPECT_TRUE(WorkingTrainsFileChanged()) << "come";
  ASSERT_TRUE(TakeWorkingTrainsFile(size));
  EXPECT_EQ(AppState.TrainsFileUnreadable, 1);
  EXPECT_EQ(AppState.TrainsFromFolder, 1);
  EXPECT_TRUE(WorkingTrainsFileChanged()) << "unreadable, so tried again";
}

// Taking it again gives back the text it replaces; without memory for the
// new one, nothing changes, the stamp included, so that the next conversion
// tries again.
TEST_F(TrainsFileTest, TakingItAgainWithoutMemoryKeepsWhatWasTaken) {
  std::int32_t size = 0;
  kxtest::WriteBytes("trains.json", "{ \"trains\": [{\"name\": \"A\"}]}\n");
  ASSERT_TRUE(TakeWorkingTrainsFile(size));
  const char* taken = AppState.TrainsJsonText;
  kxtest::WriteBytes("trains.json", "{ \"trains\": [{\"name\": \"AB\"}]}\n");
  AllocateTrainsBuffer = [](std::size_t) -> char* { return nullptr; };
  EXPECT_FALSE(TakeWorkingTrainsFile(size));
  EXPECT_EQ(AppState.TrainsJsonText, taken);
  EXPECT_TRUE(WorkingTrainsFileChanged());
}

}  // namespace
