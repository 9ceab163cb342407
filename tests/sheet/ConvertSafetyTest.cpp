// What a conversion does to the user's workbook when things go wrong: the
// built kestrix in batch mode, against failures at every step, hostile
// templates, a kill at any moment and a second conversion at the same time.
// The previous trains.xlsx is compared byte for byte; a workbook that is kept
// is read back with openpyxl. The Windows tests run the same cases against the
// Windows build under Wine (tests/sheet/KestrixUnderTest.h).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sheet/ConversionFolders.h"
#include "tests/sheet/KestrixUnderTest.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace kxtest {
namespace {

namespace fs = std::filesystem;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

std::string SourceDir() {
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  return source ? source : ".";
}

std::string Python() {
  const char* python = std::getenv("KESTRIX_PYTHON");
  return python ? python : "/usr/bin/python3";
}

// A kestrix run in the background, its status lines and its errors in one stream.
class KestrixRun {
 public:
  // fileSizeLimit: the largest file it may write, when it is to fail at the save.
  KestrixRun(const fs::path& work, const std::vector<std::string>& options,
             std::optional<rlim_t> fileSizeLimit = std::nullopt)
      : child_(MakeCommand(work, options, fileSizeLimit)) {}

  void Kill() { child_.Signal(SIGKILL); }
  // Waits for the end: the exit status (-1 when killed).
  int Finish() { return child_.Wait().exitCode; }
  long PeakResidentKiB() { return child_.Wait().peakResidentKiB; }
  std::vector<std::string> Statuses() {
    std::vector<std::string> lines;
    std::istringstream output(AsLinuxPrints(child_.Wait().out));
    for (std::string line; std::getline(output, line);) {
      // The statuses alone: no summary, hint or warning; errors without "kestrix: ".
      if (line.rfind("Wrote ", 0) == 0 || line.rfind("kestrix: hint: ", 0) == 0 ||
          line.rfind("kestrix: warning: ", 0) == 0)
        continue;
      lines.push_back(line.rfind("kestrix: ", 0) == 0 ? line.substr(9) : line);
    }
    return lines;
  }

 private:
  static Command MakeCommand(const fs::path& work, const std::vector<std::string>& options,
                             std::optional<rlim_t> fileSizeLimit) {
    Command command;
    command.argv = KestrixCommand();
    command.argv.insert(command.argv.end(), options.begin(), options.end());
    command.directory = work;
    command.errors = Errors::kWithOutput;
    command.fileSizeLimit = fileSizeLimit;
    return command;
  }

  Child child_;
};

struct Outcome {
  std::vector<std::string> statuses;
  int exitCode;
  long peakResidentKiB;
};

Outcome Convert(const fs::path& work, const fs::path& folder, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  KestrixRun run(work, {"--folder", NativePath(folder), "--convert"}, fileSizeLimit);
  Outcome outcome;
  outcome.statuses = run.Statuses();
  outcome.exitCode = run.Finish();
  outcome.peakResidentKiB = run.PeakResidentKiB();
  return outcome;
}

// The values of the cells named, as openpyxl reads them; false when it cannot.
bool CellValues(const fs::path& workbook, const std::vector<std::string>& refs, std::vector<std::string>& values) {
  Command command;
  command.argv = {Python(), SourceDir() + "/tests/support/read_workbook.py", "values", workbook.string()};
  command.argv.insert(command.argv.end(), refs.begin(), refs.end());
  command.errors = Errors::kDropped;
  const auto outcome = RunCommand(command);
  values.clear();
  std::istringstream lines(outcome.out);
  for (std::string line; std::getline(lines, line);) values.push_back(line);
  return outcome.exitCode == 0;
}

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Trains(const std::string& prefix, int count) {
  std::string array = "[";
  for (int i = 0; i < count; ++i) array += (i ? ",\n" : "") + Train(prefix + std::to_string(i), "", "");
  return array + "]";
}

void MakeTemplate(const std::string& kind, const fs::path& out, const fs::path& secret = "/nonexistent") {
  Command command;
  command.argv = {Python(),    SourceDir() + "/tests/sheet/make_hostile_template.py",
                  kind,        out.string(),
                  SourceDir(), secret.string()};
  const auto outcome = RunCommand(command);
  ASSERT_EQ(outcome.exitCode, 0) << kind << ": " << outcome.err;
}

// Whether copy is the template's copy as a conversion puts it in place: the
// template's bytes with a mark of the program's own as the package's comment.
bool IsTemplateCopy(const std::string& copy, const std::string& templateBytes) {
  const std::size_t end = templateBytes.rfind("PK\x05\x06");
  return end != std::string::npos && copy.size() > end + 22 &&
         copy.compare(0, end + 20, templateBytes, 0, end + 20) == 0 &&
         copy.find("Kestrix template copy", end) != std::string::npos;
}

// A working directory and a folder that holds the workbook of an earlier conversion.
class SafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folders.WriteTrains(Trains("OLD", 2));
    if (withPrevious_) {
      ASSERT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre("Operation Done"));
      previous_ = ReadBytes(folders.Workbook());
    }
    folders.WriteTrains(Trains("NEW", 3));
  }

  // The folder as the earlier conversion left it.
  void ExpectFolderAsBefore() {
    if (withPrevious_) {
      // Compared whole, not printed: a workbook's bytes say nothing on a failure.
      EXPECT_TRUE(ReadBytes(folders.Workbook()) == previous_) << "the previous workbook changed";
      EXPECT_THAT(Listing(folders.Folder()), ElementsAre("trains.json", "trains.xlsx"));
    } else {
      EXPECT_THAT(Listing(folders.Folder()), ElementsAre("trains.json"));
    }
  }
  // The new trains are in the workbook.
  void ExpectNewWorkbook() {
    std::vector<std::string> values;
    ASSERT_TRUE(CellValues(folders.Workbook(), {"A1", "A2", "A4", "A5"}, values));
    EXPECT_THAT(values, ElementsAre("Train", "NEW0", "NEW2", ""));
    EXPECT_THAT(Listing(folders.Folder()), ElementsAre("trains.json", "trains.xlsx"));
  }

  ConversionFolders folders;
  bool withPrevious_ = true;
  std::string previous_;
};

// The most memory a conversion may take, whatever its template and for any
// train file under 50 MB, as the child's peak resident size: 300 MB for the
// shipped build. AddressSanitizer's shadow, redzones and quarantine take up to
// about twice as much.
#ifdef __SANITIZE_ADDRESS__
constexpr long kConversionMemoryKiB = 600 << 10;
#else
constexpr long kConversionMemoryKiB = 300 << 10;
#endif

// The train array of a trains.json of about `bytes` bytes: item repeated.
std::string RepeatedArray(const std::string& item, std::size_t bytes) {
  std::string array = "[" + item;
  array.reserve(bytes + item.size() + 2);
  while (array.size() < bytes) array.append(",").append(item);
  return array + "]";
}

// The trains.json in `folder` made `bytes` long without writing them: a sparse file.
void MakeTrainsJsonOfSize(const fs::path& folder, std::uintmax_t bytes) {
  WriteBytes(folder / "trains.json", "{ \"trains\": [");
  fs::resize_file(folder / "trains.json", bytes);
}

// Where a case applies: a hold that only one system's programs take.
enum class On { kBoth, kLinux, kWindows };

bool AppliesHere(On on) { return on == On::kBoth || (on == On::kWindows) == UnderWine(); }

// One failure point: what it breaks, and the status it must end in.
struct FailureCase {
  const char* name;
  std::function<void(const ConversionFolders&)> breakIt;
  const char* status;  // a prefix of the status
  std::optional<rlim_t> fileSizeLimit = std::nullopt;
  On on = On::kBoth;
  // A prefix of the status that the first dialog shows before, if any: what
  // start-up found wrong with the working directory's trains.json; where.
  const char* startStatus = nullptr;
  On startOn = On::kBoth;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailurePointTest : public SafetyTest, public ::testing::WithParamInterface<std::tuple<FailureCase, bool>> {
 protected:
  void SetUp() override {
    withPrevious_ = std::get<1>(GetParam());
    SafetyTest::SetUp();
  }
};

// Held by another program while kestrix runs: a lock file or the workbook.
std::unique_ptr<HeldFile> held;

void Hold(const fs::path& path, HeldFile::Kind kind) {
  held = std::make_unique<HeldFile>(path, kind);
  ASSERT_TRUE(held->Holds()) << path;
}

TEST_P(FailurePointTest, LeavesTheFolderAsItWas) {
  const FailureCase& failure = std::get<0>(GetParam());
  failure.breakIt(folders);
  Outcome outcome = Convert(folders.Work(), folders.Folder(), failure.fileSizeLimit);
  held.reset();
  if (failure.startStatus != nullptr && AppliesHere(failure.startOn))
    EXPECT_THAT(outcome.statuses, ElementsAre(StartsWith(failure.startStatus), StartsWith(failure.status)));
  else
    EXPECT_THAT(outcome.statuses, ElementsAre(StartsWith(failure.status)));
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_LT(outcome.peakResidentKiB, kConversionMemoryKiB);
  // What the test itself put beside the workbook goes before the listing.
  for (const char* name : {".~lock.trains.xlsx#", "~$trains.xlsx", "trains.xlsx.lock"})
    fs::remove(folders.Folder() / name);
  ExpectFolderAsBefore();
}

// A workbook that needs more than the file size limit of the save case.
constexpr rlim_t kSaveLimit = 24000;

const FailureCase kFailures[] = {
    // The folder's trains.json, read in the working directory's place, too short for its lead-in and tail.
    {"TrainsJsonMissing",
     [](const ConversionFolders& f) {
       fs::remove(f.Work() / "trains.json");
       WriteBytes(f.Folder() / "trains.json", "[]");
     },
     "No trains.json in the working directory or in the folder"},
    {"TrainsJsonInvalid",
     [](const ConversionFolders& f) { WriteBytes(f.Work() / "trains.json", "{ \"trains\": [1]\n}"); },
     "Invalid trains.json: "},
    {"TrainsJsonAFifo",
     [](const ConversionFolders& f) {
       fs::remove(f.Work() / "trains.json");
       mkfifo((f.Work() / "trains.json").c_str(), 0644);
       WriteBytes(f.Folder() / "trains.json", "[]");
     },
     // Windows has no FIFOs: Wine reads one as an empty file, which is no unreadable one.
     "No trains.json in the working directory or in the folder", std::nullopt, On::kBoth,
     "Cannot read trains.json in the working directory", On::kLinux},
    // Under 50 MB, the largest such file that is read; refused at its first train.
    {"TrainsJsonOfPlainNumbers", [](const ConversionFolders& f) { f.WriteTrains(RepeatedArray("1", 49 << 20)); },
     "Invalid trains.json: train 1 is not an object"},
    // Start-up says the same, which the batch mode prints once.
    {"TrainsJsonJustTooLarge",
     [](const ConversionFolders& f) { MakeTrainsJsonOfSize(f.Work(), std::uintmax_t{64 << 20} + 1); },
     "trains.json is larger than 64 MB"},
    {"TrainsJsonSparseAndHuge",
     [](const ConversionFolders& f) { MakeTrainsJsonOfSize(f.Work(), std::uintmax_t{3} << 30); },
     "trains.json is larger than 64 MB"},
    // Read in the working directory's place, the folder's is held to the same limit.
    {"FolderTrainsJsonTooLarge",
     [](const ConversionFolders& f) {
       fs::remove(f.Work() / "trains.json");
       MakeTrainsJsonOfSize(f.Folder(), std::uintmax_t{64 << 20} + 1);
     },
     "trains.json is larger than 64 MB"},
    {"TemplateMissing", [](const ConversionFolders& f) { fs::remove(f.Work() / "Empty.xlsx"); },
     "No Empty.xlsx in the working directory, and none installed"},
    {"TemplateNotAZip", [](const ConversionFolders& f) { WriteBytes(f.Work() / "Empty.xlsx", "not a zip"); },
     "Cannot open trains.xlsx"},
    // Windows has no FIFOs: Wine shows one as no file ("No Empty.xlsx ...").
    {"TemplateAFifo",
     [](const ConversionFolders& f) {
       fs::remove(f.Work() / "Empty.xlsx");
       mkfifo((f.Work() / "Empty.xlsx").c_str(), 0644);
     },
     "Cannot copy Empty.xlsx to trains.xlsx", std::nullopt, On::kLinux},
    {"SaveFails", [](const ConversionFolders& f) { f.WriteTrains(Trains("NEW", 3000)); }, "Cannot save trains.xlsx",
     kSaveLimit},
    // Held as both builds hold it: a record lock on the lock file (Wine takes
    // one for the Windows build's LockFileEx).
    {"AnotherConversionHoldsTheFolder",
     [](const ConversionFolders& f) { Hold(f.Folder() / "trains.xlsx.lock", HeldFile::Kind::kRecordLock); },
     "trains.xlsx is in use by another conversion"},
    {"AnotherProgramLocksTheWorkbook",
     [](const ConversionFolders& f) {
       if (fs::exists(f.Workbook())) Hold(f.Workbook(), HeldFile::Kind::kFlock);
     },
     "trains.xlsx is open in another program", std::nullopt, On::kLinux},
    {"AnotherProgramHoldsARecordLock",
     [](const ConversionFolders& f) {
       if (fs::exists(f.Workbook())) Hold(f.Workbook(), HeldFile::Kind::kRecordLock);
     },
     "trains.xlsx is open in another program", std::nullopt, On::kLinux},
    {"AWindowsProgramHasItOpen",
     [](const ConversionFolders& f) {
       if (fs::exists(f.Workbook())) Hold(f.Workbook(), HeldFile::Kind::kWindowsWorkbook);
     },
     "trains.xlsx is open in another program", std::nullopt, On::kWindows},
    {"LibreOfficeHasItOpen", [](const ConversionFolders& f) { WriteBytes(f.Folder() / ".~lock.trains.xlsx#", "x"); },
     "trains.xlsx is open in another program"},
    {"ExcelHasItOpen", [](const ConversionFolders& f) { WriteBytes(f.Folder() / "~$trains.xlsx", "x"); },
     "trains.xlsx is open in another program"},
};

// The lock cases on the workbook itself need one; the lock files beside it do not.
bool Applies(const FailureCase& c, bool withPrevious) {
  const std::string name = c.name;
  return AppliesHere(c.on) &&
         (withPrevious ||
          (name != "AnotherProgramLocksTheWorkbook" && name != "AnotherProgramHoldsARecordLock" &&
           name != "AWindowsProgramHasItOpen" && name != "LibreOfficeHasItOpen" && name != "ExcelHasItOpen"));
}

std::vector<std::tuple<FailureCase, bool>> FailureCases() {
  std::vector<std::tuple<FailureCase, bool>> cases;
  for (bool previous : {true, false})
    for (const FailureCase& c : kFailures)
      if (Applies(c, previous)) cases.emplace_back(c, previous);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Points, FailurePointTest, ::testing::ValuesIn(FailureCases()),
                         [](const ::testing::TestParamInfo<std::tuple<FailureCase, bool>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "" : "WithoutAWorkbook");
                         });

// A train file of just under 50 MB that is converted: its memory grows with
// what the table keeps, not with what the file holds; also where the text
// between lead-in and tail holds no train list and the file is read whole.
struct LargeTrainFileCase {
  const char* name;
  std::function<std::string()> array;
  const char* status;
  int exitCode;
  const char* firstTrain;  // the name in A2
  // The file made of the array; none: the lead-in, the array, the tail.
  std::function<std::string(const std::string&)> file = nullptr;
};

void PrintTo(const LargeTrainFileCase& c, std::ostream* os) { *os << c.name; }

class LargeTrainFileTest : public SafetyTest, public ::testing::WithParamInterface<LargeTrainFileCase> {};

TEST_P(LargeTrainFileTest, ConvertsInBoundedMemory) {
  const LargeTrainFileCase& c = GetParam();
  if (c.file) {
    const std::string bytes = c.file(c.array());
    WriteBytes(folders.Work() / "trains.json", bytes);
    WriteBytes(folders.Folder() / "trains.json", bytes);
  } else {
    folders.WriteTrains(c.array());
  }
  Outcome outcome = Convert(folders.Work(), folders.Folder());
  EXPECT_THAT(outcome.statuses, ElementsAre(c.status));
  EXPECT_EQ(outcome.exitCode, c.exitCode);
  EXPECT_LT(outcome.peakResidentKiB, kConversionMemoryKiB);
  std::vector<std::string> values;
  ASSERT_TRUE(CellValues(folders.Workbook(), {"A2"}, values));
  EXPECT_THAT(values, ElementsAre(c.firstTrain));
}

constexpr std::size_t kUnder50MB = 49 << 20;

INSTANTIATE_TEST_SUITE_P(
    TrainFiles, LargeTrainFileTest,
    ::testing::Values(
        LargeTrainFileCase{"NamedTrains", [] { return RepeatedArray(Train("T", "T", "T"), kUnder50MB); },
                           "Operation Done: only the first 10000 trains converted", 1, "T"},
        LargeTrainFileCase{"OneTrainOfManyPairs",
                           [] {
                             std::string pairs = RepeatedArray("\"n\":[1]", kUnder50MB);
                             return "[{\"name\":\"MANY\"," + pairs.substr(1, pairs.size() - 2) + "}]";
                           },
                           "Operation Done", 0, "MANY"},
        LargeTrainFileCase{"OneTrainOfALongText",
                           [] { return "[{\"name\":\"LONG\",\"notes\":\"" + std::string(kUnder50MB, 'n') + "\"}]"; },
                           "Operation Done: 1 text shortened", 1, "LONG"},
        // Read whole: the cut holds no train list, and its text
        // is given back before the whole file is read.
        LargeTrainFileCase{"NamedTrainsMinified", [] { return RepeatedArray(Train("T", "T", "T"), kUnder50MB); },
                           "Operation Done: only the first 10000 trains converted", 1, "T",
                           [](const std::string& array) { return "{\"trains\":" + array + "}"; }},
        LargeTrainFileCase{"OneTrainOfALongTextAfterAByteOrderMark",
                           [] { return "[{\"name\":\"LONG\",\"notes\":\"" + std::string(kUnder50MB, 'n') + "\"}]"; },
                           "Operation Done: 1 text shortened", 1, "LONG",
                           [](const std::string& array) { return "\xEF\xBB\xBF{ \"trains\": " + array + "\n}"; }},
        // Read whole after a syntax error: the cut's text and
        // the whole file's at once, and the long text read from it.
        LargeTrainFileCase{"OneTrainOfALongTextWithoutItsTail",
                           [] { return "[{\"name\":\"LONG\",\"notes\":\"" + std::string(kUnder50MB, 'n') + "\"}]"; },
                           "Operation Done: 1 text shortened", 1, "LONG",
                           [](const std::string& array) { return "{ \"trains\": " + array + "}"; }},
        // A syntax error either way: the cut taken again after the whole file.
        LargeTrainFileCase{
            "OneTrainOfALongTextBrokenEitherWay",
            [] { return "[{\"name\":\"LONG\",\"notes\":\"" + std::string(kUnder50MB, 'n') + "\"},\n{\"name\": ]"; },
            "trains.json has an error at line 2: 2 trains converted (the working "
            "directory's trains.json)",
            1, "LONG"}),
    [](const ::testing::TestParamInfo<LargeTrainFileCase>& info) { return std::string(info.param.name); });

TEST_F(SafetyTest, AFolderPathTheShellCannotGiveBackIsRefusedBeforeAnything) {
  // 260 characters and more: the path of no folder that the browser can return.
  for (std::size_t length : {260u, 300u, 4000u}) {
    std::string folder = folders.Work().string() + "/";
    while (folder.size() < length) folder += "x/";
    folder.resize(length);
    Outcome outcome = Convert(folders.Work(), folder);
    EXPECT_THAT(outcome.statuses, ElementsAre("Folder path too long")) << length;
    EXPECT_EQ(outcome.exitCode, 1);
  }
  EXPECT_THAT(Listing(folders.Work()), ElementsAre("Empty.xlsx", "sim", "trains.json"));
  ExpectFolderAsBefore();
}

TEST_F(SafetyTest, TheSaveLimitStillTakesASmallConversion) {
  // The save case fails at the save, not before: the same limit lets a small one through.
  Outcome outcome = Convert(folders.Work(), folders.Folder(), kSaveLimit);
  EXPECT_THAT(outcome.statuses, ElementsAre("Operation Done"));
  ExpectNewWorkbook();
}

// A hostile or odd template, and what the conversion makes of it.
struct TemplateCase {
  const char* kind;  // make_hostile_template.py's case
  const char* status;
  std::vector<std::pair<std::string, std::string>> cells;  // of a converted workbook
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.kind; }

class HostileTemplateTest : public SafetyTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(HostileTemplateTest, IsConvertedOrRefusedKeepingThePreviousWorkbook) {
  const TemplateCase& c = GetParam();
  const fs::path secret = folders.Work().parent_path() / "secret.txt";
  WriteBytes(secret, "TOPSECRET");
  const fs::path climbed = folders.Work().parent_path().parent_path() / "climbed.txt";
  ASSERT_FALSE(fs::exists(climbed));
  ASSERT_FALSE(fs::exists("/tmp/kx-absolute-entry.txt"));
  MakeTemplate(c.kind, folders.Work() / "Empty.xlsx", secret);

  Outcome outcome = Convert(folders.Work(), folders.Folder());
  ASSERT_EQ(outcome.statuses.size(), 1u);
  EXPECT_THAT(outcome.statuses[0], StartsWith(c.status));
  EXPECT_LT(outcome.peakResidentKiB, kConversionMemoryKiB);
  EXPECT_FALSE(fs::exists(climbed)) << "an entry was written outside the package";
  EXPECT_FALSE(fs::exists("/tmp/kx-absolute-entry.txt")) << "an entry was written outside the package";
  if (std::string(c.status) != "Operation Done") {
    EXPECT_EQ(outcome.exitCode, 1);
    ExpectFolderAsBefore();
    return;
  }
  EXPECT_EQ(outcome.exitCode, 0);
  ExpectNewWorkbook();
  std::vector<std::string> refs, expected, values;
  for (const auto& [ref, value] : c.cells) {
    refs.push_back(ref);
    expected.push_back(value);
  }
  if (refs.empty()) return;
  ASSERT_TRUE(CellValues(folders.Workbook(), refs, values));
  EXPECT_EQ(values, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, HostileTemplateTest,
    ::testing::Values(TemplateCase{"far-rows", "Operation Done", {{"T1048576", ""}}},
                      TemplateCase{"far-cells", "Operation Done", {{"WPT1048176", "x"}, {"XFC1048575", "x"}}},
                      TemplateCase{"last-cell", "Operation Done", {{"XFD1048576", "1"}}},
                      TemplateCase{"part-bomb", "Cannot open trains.xlsx", {}},
                      TemplateCase{"package-bomb", "Cannot open trains.xlsx", {}},
                      TemplateCase{"tiny-elements", "Cannot open trains.xlsx", {}},
                      TemplateCase{"bad-crc", "Cannot open trains.xlsx", {}},
                      TemplateCase{"utf16-sheet",
                                   "Operation Done",
                                   {{"K1",
                                     "\xC3\x9Cn\xC3\xAF"
                                     "code"}}},
                      // Neither the file behind the external entity nor the expansion gets in.
                      TemplateCase{"entities", "Operation Done", {{"K20", "&secret;"}, {"L20", "&h;"}}},
                      TemplateCase{"climbing-names", "Operation Done", {}},
                      // The first sheet takes no cell: no train reaches the workbook.
                      TemplateCase{"chart-first", "No train reached trains.xlsx: ", {}},
                      // As large as the limits let in: still converted.
                      TemplateCase{"most-cells", "Operation Done", {{"M21", "1"}, {"DG920", "99"}}},
                      TemplateCase{"most-empty-cells", "Operation Done", {}},
                      TemplateCase{"longest-texts", "Operation Done", {}},
                      TemplateCase{"largest-parts", "Operation Done", {}},
                      TemplateCase{"shared-string-cells", "Cannot open trains.xlsx", {}},
                      TemplateCase{
                          "shared-string-many-cells", "Operation Done", {{"M20", "shared"}, {"DH219", "shared"}}},
                      // The bytes inflated are counted, whatever the directory claims.
                      TemplateCase{"understated-part", "Cannot open trains.xlsx", {}},
                      TemplateCase{"understated-package", "Cannot open trains.xlsx", {}}),
    [](const ::testing::TestParamInfo<TemplateCase>& info) {
      std::string name;
      for (const char* p = info.param.kind; *p; ++p)
        if (*p != '-') name += *p;
      return name;
    });

TEST_F(SafetyTest, AReadOnlyTemplateGivesAWorkbookThatLaterConversionsReplace) {
  ::chmod((folders.Work() / "Empty.xlsx").c_str(), 0444);
  for (int run = 0; run < 2; ++run) {
    EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre("Operation Done")) << "run " << run;
    struct stat st;
    ASSERT_EQ(::stat(folders.Workbook().c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  }
  ExpectNewWorkbook();
}

// A private workbook stays private: its successor takes its permissions; a
// first workbook takes the umask's, as any new file does.
TEST_F(SafetyTest, TheNewWorkbookKeepsThePreviousOnesPermissions) {
  auto modeOf = [](const fs::path& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
  };
  ASSERT_EQ(::chmod(folders.Workbook().c_str(), 0600), 0);
  EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre("Operation Done"));
  EXPECT_EQ(modeOf(folders.Workbook()), 0600u);
  ExpectNewWorkbook();

  fs::remove(folders.Workbook());
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre("Operation Done"));
  EXPECT_EQ(modeOf(folders.Workbook()), 0666u & ~mask);
}

TEST_F(SafetyTest, ASymlinkedWorkbookIsReplacedAsAFileAndKeptOnFailure) {
  const fs::path elsewhere = folders.Work().parent_path() / "elsewhere.xlsx";
  fs::rename(folders.Workbook(), elsewhere);
  fs::create_symlink(elsewhere, folders.Workbook());

  // A failure leaves the link as it was.
  WriteBytes(folders.Work() / "trains.json", "{ \"trains\": [1]\n}");
  EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre(StartsWith("Invalid trains.json")));
  EXPECT_TRUE(fs::is_symlink(folders.Workbook()));
  EXPECT_EQ(fs::read_symlink(folders.Workbook()), elsewhere);
  EXPECT_EQ(ReadBytes(elsewhere), previous_);

  // A conversion puts a file in its place and never writes through the link.
  folders.WriteTrains(Trains("NEW", 3));
  EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre("Operation Done"));
  EXPECT_FALSE(fs::is_symlink(folders.Workbook()));
  EXPECT_EQ(ReadBytes(elsewhere), previous_);
  ExpectNewWorkbook();
}

// A link planted under a name that a conversion uses, to a file outside the
// folder: a failing and then a succeeding conversion leave that file as it
// was, bytes and mode, whether they go on past the link or refuse it.
struct PlantedLinkCase {
  const char* name;  // in the folder, or in the working directory for the run log
  bool hard;
  bool inWork = false;
};

void PrintTo(const PlantedLinkCase& c, std::ostream* os) { *os << c.name << (c.hard ? " (hard)" : " (symbolic)"); }

class PlantedLinkTest : public SafetyTest, public ::testing::WithParamInterface<PlantedLinkCase> {};

TEST_P(PlantedLinkTest, LeavesTheFileOutsideTheFolderAlone) {
  const PlantedLinkCase& c = GetParam();
  const fs::path outside = folders.Work().parent_path() / "outside.txt";
  WriteBytes(outside, "the user's other file");
  ::chmod(outside.c_str(), 0640);
  const fs::path planted = (c.inWork ? folders.Work() : folders.Folder()) / c.name;
  if (c.name == std::string("trains.xlsx")) fs::remove(planted);
  if (c.hard)
    fs::create_hard_link(outside, planted);
  else
    fs::create_symlink(outside, planted);

  const auto done = StartsWith("Operation Done");
  // Refused: a name it cannot take for its own (a link, under Wine), or the
  // save's temporary file that it cannot make.
  const auto refused = AnyOf(StartsWith(c.inWork ? "Operation Done" : "Cannot copy Empty.xlsx to trains.xlsx: a name"),
                             StartsWith("Cannot save trains.xlsx"), StartsWith("trains.xlsx is in use"),
                             StartsWith("trains.xlsx.lock is a link or a folder"));
  WriteBytes(folders.Work() / "trains.json", "{ \"trains\": [1]\n}");
  EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses,
              ElementsAre(AnyOf(StartsWith("Invalid trains.json"), refused)));
  folders.WriteTrains(Trains("NEW", 3));
  EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre(AnyOf(done, refused)));

  EXPECT_EQ(ReadBytes(outside), "the user's other file");
  struct stat st;
  ASSERT_EQ(::stat(outside.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

INSTANTIATE_TEST_SUITE_P(
    Links, PlantedLinkTest,
    ::testing::Values(PlantedLinkCase{"trains.xlsx", false}, PlantedLinkCase{"trains.xlsx", true},
                      PlantedLinkCase{"trains.xlsx.previous", false}, PlantedLinkCase{"trains.xlsx.previous", true},
                      PlantedLinkCase{"trains.xlsx.lock", false}, PlantedLinkCase{"trains.xlsx.lock", true},
                      PlantedLinkCase{"trains.xlsx.saving", false}, PlantedLinkCase{"trains.xlsx.saving", true},
                      PlantedLinkCase{".trains.xlsx.copy", false}, PlantedLinkCase{".trains.xlsx.copy", true},
                      PlantedLinkCase{"Kestrix.log", false, true}, PlantedLinkCase{"Kestrix.log", true, true}),
    [](const ::testing::TestParamInfo<PlantedLinkCase>& info) {
      std::string name;
      for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name + (info.param.hard ? "Hard" : "Symbolic");
    });

TEST_F(SafetyTest, AKilledConversionLeavesAWholeWorkbookAndTheNextCleansUp) {
  const std::string templateBytes = ReadBytes(folders.Work() / "Empty.xlsx");
  folders.WriteTrains(Trains("BIG", 10000));
  std::vector<std::string> seen;
  std::string before = previous_;  // trains.xlsx as each run finds it
  // Under Wine, a start takes about a second and the work about four times as long.
  const int scale = UnderWine() ? 5 : 1;
  for (int delay : {0, 30, 100, 250, 500, 900, 1400, 2000, 3000}) {
    delay *= scale;
    bool endedByItself = false;
    {
      KestrixRun run(folders.Work(), {"--folder", NativePath(folders.Folder()), "--convert"});
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      run.Kill();
      endedByItself = run.Finish() == 0;
    }
    const std::string bytes = ReadBytes(folders.Workbook());
    if (bytes == before) {
      seen.push_back("previous");
    } else if (IsTemplateCopy(bytes, templateBytes)) {
      seen.push_back("template");
    } else {
      std::vector<std::string> values;
      ASSERT_TRUE(CellValues(folders.Workbook(), {"A1", "A10001", "A10002"}, values))
          << "killed after " << delay << " ms: trains.xlsx is neither whole nor the previous one";
      EXPECT_THAT(values, ElementsAre("Train", "BIG9999", "")) << "killed after " << delay << " ms";
      seen.push_back("finished");
    }
    // A failing run after the kill keeps the workbook the kill left, the
    // previous one where that was only the template copy.
    const std::string kept = seen.back() == "template" ? before : bytes;
    WriteBytes(folders.Work() / "trains.json", "{ \"trains\": [1]\n}");
    EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre(StartsWith("Invalid trains.json")));
    EXPECT_EQ(ReadBytes(folders.Workbook()), kept) << "killed after " << delay << " ms, then failed";
    EXPECT_THAT(Listing(folders.Folder()), ElementsAre("trains.json", "trains.xlsx"));
    before = kept;
    folders.WriteTrains(Trains("BIG", 10000));
    // A run that ended before its kill: the longer delays would only find the same.
    if (endedByItself) break;
  }
  // The kills fell before, during and after the work (else the delays need changing).
  EXPECT_THAT(seen, ::testing::Contains("previous"));
  EXPECT_THAT(seen, ::testing::Contains(AnyOf("template", "finished")));

  folders.WriteTrains(Trains("NEW", 3));
  EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre("Operation Done"));
  ExpectNewWorkbook();  // and nothing else in the folder
}

// Run 1 is killed once its template copy is in place; run 2 starts from
// another working directory whose template holds the same parts zipped again
// (the installed one against a terminal's) and fails: the previous workbook is
// trains.xlsx again, however the two templates' bytes differ.
TEST_F(SafetyTest, AKilledRunsCopyIsKnownWhateverTemplateTheNextRunHas) {
  const std::string templateBytes = ReadBytes(folders.Work() / "Empty.xlsx");
  folders.WriteTrains(Trains("BIG", 10000));
  {
    KestrixRun run(folders.Work(), {"--folder", NativePath(folders.Folder()), "--convert"});
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!IsTemplateCopy(ReadBytes(folders.Workbook()), templateBytes) && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    run.Kill();
    run.Finish();
  }
  ASSERT_TRUE(IsTemplateCopy(ReadBytes(folders.Workbook()), templateBytes));
  ASSERT_TRUE(fs::exists(folders.Folder() / "trains.xlsx.previous"));

  const fs::path other = folders.Work().parent_path() / "other";
  fs::create_directories(other);
  Command rezip;
  rezip.argv = {Python(), "-c",
                "import sys, zipfile\n"
                "with zipfile.ZipFile(sys.argv[1]) as a, zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_STORED) as b:\n"
                "    [b.writestr(i.filename, a.read(i.filename)) for i in a.infolist()]\n",
                (folders.Work() / "Empty.xlsx").string(), (other / "Empty.xlsx").string()};
  ASSERT_EQ(RunCommand(rezip).exitCode, 0);
  ASSERT_NE(ReadBytes(other / "Empty.xlsx"), templateBytes);
  WriteBytes(other / "trains.json", "{ \"trains\": [1]\n}");
  EXPECT_THAT(Convert(other, folders.Folder()).statuses, ElementsAre(StartsWith("Invalid trains.json")));
  EXPECT_TRUE(ReadBytes(folders.Workbook()) == previous_) << "the previous workbook is lost";
  EXPECT_THAT(Listing(folders.Folder()), ElementsAre("trains.json", "trains.xlsx"));
}

TEST_F(SafetyTest, ALockFileThatNoOneHoldsIsTakenOverAndGoes) {
  // What a killed conversion leaves: its lock file, maybe with the name it was
  // being given as it let go.
  const std::vector<std::vector<std::string>> leftovers = {
      {"trains.xlsx.lock"}, {"trains.xlsx.lock", ".trains.xlsx.lock.gone"}, {".trains.xlsx.lock.gone"}};
  for (const auto& names : leftovers) {
    for (const std::string& name : names) WriteBytes(folders.Folder() / name, "left by " + name);
    EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre("Operation Done")) << names[0];
    ExpectNewWorkbook();  // and nothing else in the folder
  }
}

TEST_F(SafetyTest, ALinkOrFolderAtTheLockFilesNameIsRefusedAndNeverFollowed) {
  const fs::path outside = folders.Work().parent_path() / "outside";
  const fs::path lock = folders.Folder() / "trains.xlsx.lock";
  struct Case {
    const char* name;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a symbolic link to a file", [&] { fs::create_symlink(outside / "file", lock); }},
      {"a symbolic link to nothing", [&] { fs::create_symlink(outside / "nothing", lock); }},
      {"a symbolic link to a folder", [&] { fs::create_symlink(outside, lock); }},
      {"a hard link to a file", [&] { fs::create_hard_link(outside / "file", lock); }},
      {"a folder", [&] { fs::create_directories(lock / "inside"); }},
  };
  for (const Case& c : cases) {
    fs::create_directories(outside);
    WriteBytes(outside / "file", "the user's own file");
    c.plant();
    Outcome outcome = Convert(folders.Work(), folders.Folder());
    EXPECT_THAT(outcome.statuses, ElementsAre("trains.xlsx.lock is a link or a folder, not a lock file")) << c.name;
    EXPECT_EQ(outcome.exitCode, 1) << c.name;
    EXPECT_EQ(ReadBytes(outside / "file"), "the user's own file") << c.name;
    EXPECT_THAT(Listing(outside), ElementsAre("file")) << c.name;
    EXPECT_TRUE(fs::exists(fs::symlink_status(lock))) << c.name << ": the name is left as it was";
    fs::remove_all(lock);
    ExpectFolderAsBefore();
    fs::remove_all(outside);
  }
}

// The folder made immutable, so that not even root changes a name in it; false
// where the file system or the process cannot.
bool SetImmutable(const fs::path& folder, bool immutable) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

// Something that happens to the folder while a conversion fills the template
// copy, and how it is undone before the next conversion.
struct MidRunCase {
  const char* name;
  std::function<bool(const ConversionFolders&)> happen;  // false: cannot here
  std::function<void(const ConversionFolders&)> undo;
  const char* status;  // a prefix of the status
  // A prefix of the status when it happened before the run read the template
  // copy (the test sees the copy, not the read): the other failure it can be.
  const char* earlyStatus = nullptr;
};

void PrintTo(const MidRunCase& c, std::ostream* os) { *os << c.name; }

class MidRunTest : public SafetyTest, public ::testing::WithParamInterface<MidRunCase> {};

TEST_P(MidRunTest, KeepsThePreviousWorkbookForTheNextConversion) {
  const MidRunCase& c = GetParam();
  const std::string templateBytes = ReadBytes(folders.Work() / "Empty.xlsx");
  folders.WriteTrains(Trains("BIG", 10000));
  Outcome outcome;
  bool happened = false;
  {
    KestrixRun run(folders.Work(), {"--folder", NativePath(folders.Folder()), "--convert"});
    // Once the template copy is in place, while the rows are written.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!IsTemplateCopy(ReadBytes(folders.Workbook()), templateBytes) && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    happened = c.happen(folders);
    outcome.statuses = run.Statuses();
    outcome.exitCode = run.Finish();
  }
  if (!happened) {
    c.undo(folders);
    GTEST_SKIP() << c.name << " cannot be made here";
  }
  ASSERT_EQ(outcome.statuses.size(), 1u);
  if (c.earlyStatus)
    EXPECT_THAT(outcome.statuses[0], AnyOf(StartsWith(c.status), StartsWith(c.earlyStatus)));
  else
    EXPECT_THAT(outcome.statuses[0], StartsWith(c.status));
  EXPECT_THAT(outcome.statuses[0], ::testing::EndsWith("(the previous workbook is trains.xlsx.previous)"));
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_TRUE(ReadBytes(folders.Folder() / "trains.xlsx.previous") == previous_);
  EXPECT_FALSE(fs::exists(folders.Folder() / "trains.xlsx.saving"));
  c.undo(folders);

  // The next conversion, failing too, puts the previous workbook back.
  WriteBytes(folders.Work() / "trains.json", "{ \"trains\": [1]\n}");
  EXPECT_THAT(Convert(folders.Work(), folders.Folder()).statuses, ElementsAre(StartsWith("Invalid trains.json")));
  ExpectFolderAsBefore();
}

const MidRunCase kMidRunCases[] = {
    {"TheFolderStopsBeingWritable", [](const ConversionFolders& f) { return SetImmutable(f.Folder(), true); },
     [](const ConversionFolders& f) { SetImmutable(f.Folder(), false); }, "Cannot save trains.xlsx"},
    // The final rename meets a folder that it cannot replace. The names are
    // exchanged in one step: a run whose open fails must not find trains.xlsx
    // missing and put its previous workbook back before the folder is there.
    {"TheWorkbookBecomesAFolder",
     [](const ConversionFolders& f) {
       const fs::path made = f.Folder() / "made-folder";
       fs::create_directories(made / "inside");
       const bool exchanged = renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, f.Workbook().c_str(), RENAME_EXCHANGE) == 0;
       fs::remove_all(made);  // the template copy, or the folder where it could not be done
       return exchanged;
     },
     [](const ConversionFolders& f) { fs::remove_all(f.Workbook()); }, "Cannot save trains.xlsx",
     "Cannot open trains.xlsx"},
    {"LibreOfficeOpensIt",
     [](const ConversionFolders& f) {
       WriteBytes(f.Folder() / ".~lock.trains.xlsx#", "x");
       return true;
     },
     [](const ConversionFolders& f) { fs::remove(f.Folder() / ".~lock.trains.xlsx#"); },
     "trains.xlsx is open in another program"},
    {"AnotherProgramLocksIt",
     [](const ConversionFolders& f) {
       Hold(f.Workbook(), WorkbookHold());
       return true;
     },
     [](const ConversionFolders&) { held.reset(); }, "trains.xlsx is open in another program"},
};

INSTANTIATE_TEST_SUITE_P(Happenings, MidRunTest, ::testing::ValuesIn(kMidRunCases),
                         [](const ::testing::TestParamInfo<MidRunCase>& info) { return info.param.name; });

TEST_F(SafetyTest, TwoConversionsIntoOneFolderNeverMixTheirWork) {
  // Two working directories with trains of their own, one simulation folder.
  const fs::path other = folders.Work().parent_path() / "other";
  fs::create_directories(other);
  fs::copy_file(folders.Work() / "Empty.xlsx", other / "Empty.xlsx");
  const std::string own = Trains("A", 1500), theirs = Trains("B", 1500);
  WriteBytes(folders.Work() / "trains.json", "{ \"trains\": " + own + "\n}");
  WriteBytes(other / "trains.json", "{ \"trains\": " + theirs + "\n}");
  // Each converts its own working directory's trains, not the folder's, and says so.
  const std::string doneText = "Operation Done (the working directory's trains.json, not the folder's)";
  int refused = 0;
  for (int pair = 0; pair < 6; ++pair) {
    KestrixRun first(folders.Work(), {"--folder", NativePath(folders.Folder()), "--convert"});
    KestrixRun second(other, {"--folder", NativePath(folders.Folder()), "--convert"});
    const std::vector<std::string> a = first.Statuses(), b = second.Statuses();
    const auto done = ElementsAre(doneText);
    const auto inUse = ElementsAre("trains.xlsx is in use by another conversion");
    ASSERT_THAT(a, AnyOf(done, inUse));
    ASSERT_THAT(b, AnyOf(done, inUse));
    ASSERT_TRUE(a[0] == doneText || b[0] == doneText) << "pair " << pair;
    refused += (a[0] != doneText) + (b[0] != doneText);
    std::vector<std::string> values;
    ASSERT_TRUE(CellValues(folders.Workbook(), {"A2", "A1501"}, values));
    // The workbook is all of one run that said it was done.
    const bool fromFirst = values == std::vector<std::string>{"A0", "A1499"};
    const bool fromSecond = values == std::vector<std::string>{"B0", "B1499"};
    EXPECT_TRUE(fromFirst || fromSecond) << values[0] << " " << values[1];
    if (fromFirst) {
      EXPECT_EQ(a[0], doneText) << "pair " << pair;
    }
    if (fromSecond) {
      EXPECT_EQ(b[0], doneText) << "pair " << pair;
    }
    EXPECT_THAT(Listing(folders.Folder()), ElementsAre("trains.json", "trains.xlsx"));
  }
  // Started together, the runs overlap at least once.
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace kxtest
