// The batch mode's progress line: the built program converting under a
// pseudo-terminal, its output read as a terminal would show it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/ShellHarness.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace {

// What a terminal shows for those bytes: carriage return, line feed, and
// ECMA-48 "erase to the end of the line"; every other byte is written at the
// cursor (one column per UTF-8 character). Lines come without trailing blanks.
struct Screen {
  std::vector<std::string> lines;  // each column a whole UTF-8 character
  int widest = 0;                  // the most columns any line was written to
};

Screen Show(const std::string& bytes) {
  std::vector<std::vector<std::string>> rows(1);
  std::size_t column = 0;
  Screen screen;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      rows.emplace_back();
      column = 0;
    } else if (bytes.compare(i, 3, "\033[K") == 0) {
      if (rows.back().size() > column) rows.back().resize(column);
      i += 2;
    } else {
      std::string character(1, c);
      while (i + 1 < bytes.size() && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80) character += bytes[++i];
      if (rows.back().size() <= column) rows.back().resize(column + 1, " ");
      rows.back()[column++] = character;
      screen.widest = std::max(screen.widest, static_cast<int>(column));
    }
  }
  for (const auto& row : rows) {
    std::string line;
    for (const std::string& character : row) line += character;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    screen.lines.push_back(line);
  }
  while (!screen.lines.empty() && screen.lines.back().empty()) screen.lines.pop_back();
  return screen;
}

struct ProgressCase {
  const char* name;
  bool stderrIsTerminal;
  unsigned short columns;  // of the terminal
};

void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

class ProgressLineTest : public WorkingDirectoryTest, public ::testing::WithParamInterface<ProgressCase> {
 protected:
  void SetUp() override {
    WorkingDirectoryTest::SetUp();
    // Three trains: the header row and rows 2 to 4.
    std::string trains = "{ \"Trains\": [";
    for (int i = 1; i <= 3; ++i) {
      trains += std::string(i > 1 ? "," : "") + "{\"name\": \"IC" + std::to_string(i) +
                "\", \"entry\": \"A\", \"timeIn\": \"1\", \"exit\": \"B\", \"timeOut\": \"2\", \"type\": \"E\", "
                "\"wait\": \"IC1\", \"stock\": \"\", \"notes\": \"\"}";
    }
    std::filesystem::create_directories("sim");
    for (const char* file : {"trains.json", "sim/trains.json"}) kxtest::WriteBytes(file, trains + "]\n}");
    const char* source = std::getenv("KESTRIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::filesystem::copy_file(std::string(source) + "/res/Empty.xlsx", "Empty.xlsx");
  }

  // Runs the program without a display, its standard input and output on a
  // pseudo-terminal, its standard error there too or on a pipe; out is every
  // byte it wrote to the terminal.
  kxtest::Outcome Run(const ProgressCase& c, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {KESTRIX_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    kxtest::Command command = kxtest::Headless(argv);
    command.errors = c.stderrIsTerminal ? kxtest::Errors::kWithOutput : kxtest::Errors::kCaptured;
    return kxtest::RunOnTerminal(command, c.columns);
  }
};

TEST_P(ProgressLineTest, ShowsTheConversionInPlaceAndLeavesTheStatusesAsBefore) {
  const ProgressCase& c = GetParam();
  const kxtest::Outcome outcome = Run(c, {"--folder", "sim", "--convert"});
  EXPECT_EQ(outcome.exitCode, 0);

  // What stays on the terminal is the status and the summary alone, as without the line.
  const Screen screen = Show(outcome.out);
  const std::vector<std::string> shown = {"Operation Done",
                                          "Wrote sim/trains.xlsx: 3 trains from ./trains.json; Wait 3 found, 0 not "
                                          "found; Stock 0 found, 0 not found, 3 empty"};
  EXPECT_EQ(screen.lines, shown) << outcome.out;

  const std::string last = "\r\033[K";  // the line erased
  const std::size_t done = outcome.out.find("Operation Done");
  ASSERT_NE(done, std::string::npos);
  const std::string progress = outcome.out.substr(0, done);
  if (!c.stderrIsTerminal) {
    // Not a terminal: nothing extra anywhere.
    EXPECT_EQ(progress, "");
    EXPECT_EQ(outcome.err, "");
    return;
  }
  // The line was shown, rewritten in place, and erased before the status.
  ASSERT_GE(progress.size(), last.size());
  EXPECT_EQ(progress.substr(progress.size() - last.size()), last) << progress;
  EXPECT_EQ(progress.find('\n'), std::string::npos) << "the progress line took more than one line";
  // Its last picture, the cross-check's end: the Stock column (H) down to row 4.
  const std::string full = "trains.xlsx: 4 rows \u00B7 checking H: row 4 of 4";
  const std::size_t shownColumns = static_cast<std::size_t>(c.columns) - 1;
  std::string expected;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    if ((static_cast<unsigned char>(full[i]) & 0xC0) != 0x80 && characters++ == shownColumns) break;
    expected += full[i];
  }
  const std::size_t lastFrame = progress.rfind('\r', progress.size() - last.size() - 1);
  ASSERT_NE(lastFrame, std::string::npos);
  EXPECT_EQ(progress.substr(lastFrame), "\r" + expected + "\033[K" + last);
  // Never wider than the terminal less its last column: it never wraps.
  EXPECT_LE(Show(progress).widest, static_cast<int>(shownColumns));
}

const ProgressCase ProgressCases[] = {
    {"OnTheTerminal", true, 80},
    {"CutToANarrowTerminal", true, 20},
    {"StderrToAFile", false, 80},
};

INSTANTIATE_TEST_SUITE_P(Terminals, ProgressLineTest, ::testing::ValuesIn(ProgressCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
