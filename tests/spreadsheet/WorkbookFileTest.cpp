// Workbook files: what Open accepts, what Quit saves, and what a save keeps.
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/spreadsheet/Package.h"
#include "tests/spreadsheet/support/AutomationClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace kxtest {
namespace {

using ::testing::IsSupersetOf;

namespace fs = std::filesystem;

// A zip package of the given parts, made by the package writer itself.
void WriteZip(const fs::path& path, std::vector<platform::spreadsheet::PackageWrite> parts) {
  // A failed ASSERT_EQ returns only from this function, so the test is marked as failed while the
  // caller goes on.
  ASSERT_EQ(platform::spreadsheet::WritePackageAtomically(path.string(), parts), S_OK);
}

class WorkbookFileTest : public SpreadsheetTest {
 protected:
  LONG WorkbookCount() {
    Ref books(GetObject(application_, OLESTR("Workbooks")));
    VARIANT count;
    VariantInit(&count);
    EXPECT_EQ(Call(books, OLESTR("Count"), DISPATCH_PROPERTYGET, {}, &count), S_OK);
    return count.lVal;
  }
  // Puts a text into a cell of the first sheet.
  void PutText(IDispatch* workbook, std::basic_string_view<OLECHAR> reference, std::basic_string_view<OLECHAR> text) {
    Ref sheet(SheetOf(workbook));
    Ref range(RangeOf(sheet, reference));
    ASSERT_EQ(Put(range, OLESTR("Value"), Text(text)), S_OK);
  }
  // The text of a cell of sheet index, read by a fresh application.
  std::basic_string<OLECHAR> ReadBack(const fs::path& path, std::basic_string_view<OLECHAR> reference, LONG index = 1) {
    // Reset's argument is evaluated first, so the new application starts before the old reference
    // is released. application_ then stays the new one for the rest of the test, with the file
    // still open in it.
    application_.Reset(StartApplication());
    Ref workbook(Open(path));
    Ref sheet(SheetOf(workbook, index));
    Ref range(RangeOf(sheet, reference));
    return GetText(range, OLESTR("Value"));
  }
  HRESULT Quit() { return Call(application_, OLESTR("Quit"), DISPATCH_METHOD); }
};

// One way to make a path that Open must refuse. The makers are lambdas without captures, which
// lets them convert to the plain function pointer; label becomes part of the test name and so may
// hold only letters, digits and underscores.
struct NotAWorkbook {
  const char* label;
  void (*make)(const fs::path& path);
};
void PrintTo(const NotAWorkbook& c, std::ostream* os) { *os << c.label; }

// The cases go from no file at all, through broken and unrelated contents, to things that are not
// regular files. truncated_zip passes the length 8 because its literal holds zero bytes: without
// it the string would end after five.
const NotAWorkbook kNotWorkbooks[] = {
    {"missing", [](const fs::path&) {}},
    {"text_file", [](const fs::path& path) { WriteBytes(path, "Train,Type\nIC1,IC\n"); }},
    {"truncated_zip", [](const fs::path& path) { WriteBytes(path, std::string("PK\x03\x04\x14\0\0\0", 8)); }},
    {"zip_of_other_files",
     [](const fs::path& path) {
       WriteZip(path, {{"readme.txt", "not a workbook"}});
     }},
    {"zip_without_workbook_part",
     [](const fs::path& path) {
       WriteZip(path, {{"[Content_Types].xml",
                        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
                       {"_rels/.rels",
                        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)"}});
     }},
    {"folder", [](const fs::path& path) { fs::create_directory(path); }},
#ifndef _WIN32  // Windows has no FIFO among its files
    // Refused without waiting for a writer that never comes.
    {"fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
#endif
};

class OpenRefusedTest : public WorkbookFileTest, public ::testing::WithParamInterface<NotAWorkbook> {};

TEST_P(OpenRefusedTest, FailsAndLeavesNothingOpen) {
  fs::path path = folder_ / "book.xlsx";
  GetParam().make(path);
  HRESULT result = S_OK;
  EXPECT_EQ(Open(path, &result), nullptr);
  EXPECT_TRUE(FAILED(result));
  EXPECT_EQ(WorkbookCount(), 0);
  VARIANT cell;
  VariantInit(&cell);
  // Cells on the application works on an open workbook, so E_FAIL shows from another side than the
  // count that none was left. Quit then has nothing to save and succeeds.
  EXPECT_EQ(Call(application_, OLESTR("Cells"), DISPATCH_PROPERTYGET, {Long(1), Long(1)}, &cell), E_FAIL);
  EXPECT_EQ(Quit(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenRefusedTest, ::testing::ValuesIn(kNotWorkbooks),
                         [](const ::testing::TestParamInfo<NotAWorkbook>& info) { return info.param.label; });

TEST_F(WorkbookFileTest, MissingFileIsFileNotFound) {
  HRESULT result = S_OK;
  Open(folder_ / "none.xlsx", &result);
  EXPECT_EQ(result, HRESULT_FROM_WIN32(2));
}

// The program names its files in its ANSI code page, with backslashes.
TEST_F(WorkbookFileTest, OpensByTheProgramsWindowsPath) {
  fs::path folder = folder_ / fs::path(u8"Z\u00fcrich");
  fs::create_directory(folder);
  fs::copy_file(workbookPath_, folder / "trains.xlsx");
  Ref books(GetObject(application_, OLESTR("Workbooks")));
  VARIANT workbook;
  VariantInit(&workbook);
  // U16 widens one char at a time and so suits only an ASCII folder path; the non-ASCII letter is
  // written straight into the OLESTR literal. Where folder_ uses forward slashes, the path mixes
  // both kinds.
  std::basic_string<OLECHAR> path = U16(folder_.string()) + OLESTR("\\Z\u00fcrich\\trains.xlsx");
  // Open is invoked here as a property get, while the fixture's Open invokes it as a method, so
  // both forms are exercised.
  ASSERT_EQ(Call(books, OLESTR("Open"), DISPATCH_PROPERTYGET, {Text(path)}, &workbook), S_OK);
  EXPECT_EQ(workbook.vt, VT_DISPATCH);
  VariantClear(&workbook);
}

TEST_F(WorkbookFileTest, QuitSavesTheChangedWorkbookToItsFile) {
  {
    // The inner scope releases the test's references before Quit, so the change must live on in
    // the application for the save to find it.
    Ref workbook(Open(workbookPath_));
    PutText(workbook, OLESTR("B2"), OLESTR("IC 12"));
  }
  EXPECT_EQ(Quit(), S_OK);
  EXPECT_FALSE(fs::exists(platform::spreadsheet::TemporarySavePath(workbookPath_.string())));
  EXPECT_EQ(ReadBack(workbookPath_, OLESTR("B2")), OLESTR("IC 12"));
}

TEST_F(WorkbookFileTest, QuitWritesNothingForAnUnchangedWorkbook) {
  std::string before = ReadBytes(workbookPath_);
  // The time is compared as well as the bytes, since a save that wrote identical bytes would pass
  // the first check.
  fs::file_time_type written = fs::last_write_time(workbookPath_);
  {
    Ref workbook(Open(workbookPath_));
    Ref sheet(SheetOf(workbook));
    Ref range(RangeOf(sheet, OLESTR("A1")));
    EXPECT_EQ(Call(range, OLESTR("Select"), DISPATCH_METHOD), S_OK);
  }
  EXPECT_EQ(Quit(), S_OK);
  EXPECT_EQ(ReadBytes(workbookPath_), before);
  EXPECT_EQ(fs::last_write_time(workbookPath_), written);
}

TEST_F(WorkbookFileTest, ReleasingWithoutQuitDropsTheChanges) {
  std::string before = ReadBytes(workbookPath_);
  {
    Ref workbook(Open(workbookPath_));
    PutText(workbook, OLESTR("B2"), OLESTR("lost"));
  }
  application_.Reset();
  EXPECT_EQ(ReadBytes(workbookPath_), before);
}

// Other names of the open file, as the system spells them.
std::vector<std::string> OtherNamesOf(const fs::path& folder) {
  const std::string dir = folder.string(), name = folder.filename().string();
#ifdef _WIN32
  std::string upper = dir + "\\TRAINS.XLSX";
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<std::string> names = {dir + "\\.\\trains.xlsx", dir + "\\..\\" + name + "\\trains.xlsx",
                                    dir + "/trains.xlsx", upper, dir + "\\trains.xlsx."};
  wchar_t shortName[MAX_PATH];
  const std::wstring longName = (folder / "trains.xlsx").wstring();
  // Returns 0 on failure, the length without the terminator on success, and the size needed when
  // the buffer is too small, so only a length between those limits is usable. A volume without
  // short names can give the long name back, which is skipped.
  const DWORD length = GetShortPathNameW(longName.c_str(), shortName, MAX_PATH);
  if (length > 0 && length < MAX_PATH && longName != shortName) names.push_back(fs::path(shortName).string());
  return names;
#else
  // The links are made on disk, so this can run only once per folder: a second create_symlink
  // would throw on the existing name. The hard link is a directory entry in its own right, with no
  // target to follow, so tidying the path cannot reveal that it is the same file.
  fs::create_symlink(folder / "trains.xlsx", folder / "link.xlsx");
  fs::create_hard_link(folder / "trains.xlsx", folder / "second name.xlsx");
  return {dir + "/./trains.xlsx", dir + "/../" + name + "/trains.xlsx", dir + "//trains.xlsx", dir + "/link.xlsx",
          dir + "/second name.xlsx"};
#endif
}

// However a name of the open file is spelt, it opens the open workbook, with
// its changes: never a second workbook of the same file, which Quit would
// save over the first.
TEST_F(WorkbookFileTest, OpeningTheOpenFileAgainGivesTheSameWorkbook) {
  Ref first(Open(workbookPath_));
  PutText(first, OLESTR("A1"), OLESTR("changed"));
  for (const std::string& name : OtherNamesOf(folder_)) {
    SCOPED_TRACE(name);
    Ref second(Open(name));
    ASSERT_NE(second.get(), nullptr);
    EXPECT_EQ(WorkbookCount(), 1);
    Ref sheet(SheetOf(second));
    Ref range(RangeOf(sheet, OLESTR("A1")));
    // The change was never saved, so reading it here proves that second is the workbook in memory
    // and not a new reading of the file, where A1 is empty.
    EXPECT_EQ(GetText(range, OLESTR("Value")), OLESTR("changed"));
  }
}

// A file of the same name in another folder is another workbook.
TEST_F(WorkbookFileTest, TheSameNameElsewhereIsAnotherWorkbook) {
  fs::create_directory(folder_ / "other");
  fs::copy_file(workbookPath_, folder_ / "other" / "trains.xlsx");
  Ref first(Open(workbookPath_));
  PutText(first, OLESTR("A1"), OLESTR("changed"));
  Ref second(Open(folder_ / "other" / "trains.xlsx"));
  EXPECT_EQ(WorkbookCount(), 2);
  Ref sheet(SheetOf(second));
  Ref range(RangeOf(sheet, OLESTR("A1")));
  // GetText would fail the test on anything but a text, so the empty cell is read with a plain
  // Call. VT_EMPTY shows that the change to first did not reach second.
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(Call(range, OLESTR("Value"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(value.vt, VT_EMPTY);
  VariantClear(&value);
}

// A temporary that a killed save, or anyone, left beside the workbook after it
// was opened, larger than the new file: the save writes a file of its own, so
// the workbook holds what was written and nothing of the leftover.
TEST_F(WorkbookFileTest, AStaleTemporaryLargerThanTheSaveIsNoPartOfIt) {
  {
    Ref workbook(Open(workbookPath_));
    PutText(workbook, OLESTR("B2"), OLESTR("IC 12"));
  }
  const fs::path temporary = platform::spreadsheet::TemporarySavePath(workbookPath_.string());
  const std::uintmax_t stale = std::uintmax_t{1} << 20;
  WriteBytes(temporary, std::string(stale, 'x'));
  EXPECT_EQ(Quit(), S_OK);
  EXPECT_FALSE(fs::exists(temporary));
  // The leftover is 1 << 20, or 1,048,576 bytes. Had the save written over it without cutting it
  // short, the result would be at least that long.
  EXPECT_LT(fs::file_size(workbookPath_), stale);
  std::vector<platform::spreadsheet::PackageEntry> entries;
  EXPECT_EQ(platform::spreadsheet::ReadPackage(workbookPath_.string(), entries), S_OK);
  EXPECT_EQ(ReadBack(workbookPath_, OLESTR("B2")), OLESTR("IC 12"));
}

// The template with two parts of random bytes that nothing names, and a zip
// comment that makes the file exactly bytes long.
void WriteTemplateOfSize(const fs::path& path, std::uintmax_t bytes) {
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::vector<platform::spreadsheet::PackageEntry> entries;
  ASSERT_EQ(platform::spreadsheet::ReadPackage((fs::path(source) / "res" / "Empty.xlsx").string(), entries), S_OK);
  // The fixed seed gives the same bytes, and so the same padding, on each run. Random bytes hardly
  // compress, so the zip grows by about the length of the pads.
  std::mt19937 random(7);
  std::string pads[2];
  for (std::string& pad : pads) {
    pad.resize(platform::spreadsheet::kPartLimit - (20 << 10));
    for (char& c : pad) c = static_cast<char>(random());
  }
  std::vector<platform::spreadsheet::PackageWrite> parts;
  for (const auto& entry : entries) parts.push_back({entry.name, entry.data});
  parts.push_back({"xl/media/pad1.bin", pads[0]});
  parts.push_back({"xl/media/pad2.bin", pads[1]});
  ASSERT_EQ(platform::spreadsheet::WritePackageAtomically(path.string(), parts), S_OK);
  std::string zip = ReadBytes(path);
  // The end of the central directory, 22 bytes without a comment, ends in the comment's length.
  ASSERT_GE(zip.size(), 22u);
  // With no comment yet, the end record is exactly the last 22 bytes, so its signature must stand
  // there; otherwise the two bytes patched below would not be the comment's length.
  ASSERT_EQ(zip.compare(zip.size() - 22, 4, "PK\x05\x06"), 0);
  // Must come before the subtraction, which is unsigned and would wrap if the file were already
  // too long.
  ASSERT_LE(zip.size(), bytes);
  const std::uintmax_t comment = bytes - zip.size();
  // The length field has two bytes, so the comment can add at most 65,535 bytes: the pads must
  // bring the file within that distance of the target.
  ASSERT_LE(comment, 0xFFFFu);
  // Low byte first: a comment of 300 bytes, 0x012C, is stored as 0x2C and then 0x01.
  zip[zip.size() - 2] = static_cast<char>(comment & 0xFF);
  zip[zip.size() - 1] = static_cast<char>(comment >> 8);
  zip.append(comment, ' ');
  WriteBytes(path, zip);
  ASSERT_EQ(fs::file_size(path), bytes);
}

// A file exactly as large as a package may inflate to is read whole; one byte
// more is refused unread.
TEST_F(WorkbookFileTest, ATemplateAtItsSizeLimitOpensAndOneByteMoreIsRefused) {
  WriteTemplateOfSize(workbookPath_, platform::spreadsheet::kPackageLimit);
  std::vector<platform::spreadsheet::PackageEntry> entries;
  ASSERT_EQ(platform::spreadsheet::ReadPackage(workbookPath_.string(), entries), S_OK);
  EXPECT_EQ(entries.size(), 10u);
  {
    Ref workbook(Open(workbookPath_));
    ASSERT_NE(workbook.get(), nullptr);
    PutText(workbook, OLESTR("A1"), OLESTR("at the limit"));
  }
  EXPECT_EQ(Quit(), S_OK);
  EXPECT_EQ(ReadBack(workbookPath_, OLESTR("A1")), OLESTR("at the limit"));

  // ReadBack's application still has the file open, and opening it again there would give that
  // workbook without reading the file. A fresh application has to read the new one.
  application_.Reset(StartApplication());
  WriteTemplateOfSize(workbookPath_, platform::spreadsheet::kPackageLimit + 1);
  EXPECT_EQ(platform::spreadsheet::ReadPackage(workbookPath_.string(), entries), HRESULT_FROM_WIN32(223));
  // entries still held the ten parts of the first read, so this shows that a refusal also empties
  // the list.
  EXPECT_TRUE(entries.empty());
  HRESULT result = S_OK;
  EXPECT_EQ(Open(workbookPath_, &result), nullptr);
  EXPECT_EQ(result, HRESULT_FROM_WIN32(223));  // ERROR_FILE_TOO_LARGE
}

struct SaveObstacle {
  const char* label;
  // Makes the save impossible; returns where the old file is now.
  fs::path (*make)(const fs::path& workbook);
};
void PrintTo(const SaveObstacle& c, std::ostream* os) { *os << c.label; }

const SaveObstacle kObstacles[] = {
    {"folder_in_place_of_the_temporary_file",
     [](const fs::path& workbook) {
       fs::create_directory(platform::spreadsheet::TemporarySavePath(workbook.string()));
       return workbook;
     }},
    {"folder_gone",
     [](const fs::path& workbook) {
       // A sibling of the scratch folder: /tmp/a/trains.xlsx ends up as /tmp/a-moved/trains.xlsx,
       // and the path the workbook was opened by no longer exists.
       fs::path moved = workbook.parent_path().string() + "-moved";
       fs::rename(workbook.parent_path(), moved);
       return moved / workbook.filename();
     }},
};

class SaveFailureTest : public WorkbookFileTest, public ::testing::WithParamInterface<SaveObstacle> {
 protected:
  // The base class lets go of the application first. The moved folder lies outside folder_ and is
  // removed here by name; the other case leaves no such folder, and the error_code overload keeps
  // a file system error from throwing.
  void TearDown() override {
    WorkbookFileTest::TearDown();
    std::error_code ignored;
    fs::remove_all(folder_.string() + "-moved", ignored);
  }
};

TEST_P(SaveFailureTest, QuitFailsAndTheOldFileStays) {
  std::string before = ReadBytes(workbookPath_);
  Ref workbook(Open(workbookPath_));
  PutText(workbook, OLESTR("B2"), OLESTR("not saved"));
  fs::path old = GetParam().make(workbookPath_);
  EXPECT_TRUE(FAILED(Quit()));
  EXPECT_EQ(ReadBytes(old), before);
  // The application has ended all the same.
  VARIANT sheets;
  VariantInit(&sheets);
  // The held reference keeps the object itself alive, but it is cut off from the ended
  // application, even though the save failed.
  EXPECT_EQ(Call(workbook, OLESTR("Sheets"), DISPATCH_PROPERTYGET, {}, &sheets), RPC_E_DISCONNECTED);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, SaveFailureTest, ::testing::ValuesIn(kObstacles),
                         [](const ::testing::TestParamInfo<SaveObstacle>& info) { return info.param.label; });

class TemplateTest : public WorkbookFileTest {
 protected:
  void SetUp() override {
    // The base class goes first, since it copies the template to workbookPath_; run later, that
    // copy would meet the script's file and throw.
    WorkbookFileTest::SetUp();
    Command command;
    command.argv = {std::getenv("KESTRIX_PYTHON"),
                    std::string(std::getenv("KESTRIX_SOURCE_DIR")) + "/tests/spreadsheet/make_template.py",
                    workbookPath_.string()};
    const Outcome made = RunCommand(command);
    ASSERT_EQ(made.exitCode, 0) << made.err;
  }
};

TEST_F(TemplateTest, ReadsWhatAnotherProgramWrote) {
  Ref workbook(Open(workbookPath_));
  Ref other(SheetOf(workbook, 2));
  EXPECT_EQ(GetText(other, OLESTR("Name")), OLESTR("Other"));
  // The expected type for each sort of cell: text, number, boolean, formula and blank. The integer
  // 42 in B2 comes back as a double, VT_R8, and D4, which holds the formula =B2*2, reads as empty.
  struct {
    const OLECHAR* reference;
    VARTYPE type;
  } cells[] = {{OLESTR("A1"), VT_BSTR},
               {OLESTR("B2"), VT_R8},
               {OLESTR("C3"), VT_BOOL},
               {OLESTR("D4"), VT_EMPTY},
               {OLESTR("E5"), VT_EMPTY}};
  for (const auto& cell : cells) {
    Ref range(RangeOf(other, cell.reference));
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(Call(range, OLESTR("Value"), DISPATCH_PROPERTYGET, {}, &value), S_OK);
    EXPECT_EQ(value.vt, cell.type);
    VariantClear(&value);
  }
  Ref first(SheetOf(workbook, 1));
  Ref header(RangeOf(first, OLESTR("A1")));
  Ref font(GetObject(header, OLESTR("Font")));
  EXPECT_EQ(GetText(font, OLESTR("Name")), OLESTR("Verdana"));
  EXPECT_EQ(GetText(header, OLESTR("Value")), OLESTR("Header"));
}

TEST_F(TemplateTest, SaveKeepsWhatTheModelDidNotChange) {
  {
    Ref workbook(Open(workbookPath_));
    PutText(workbook, OLESTR("B2"), OLESTR("new"));
    Ref sheet(SheetOf(workbook));
    Ref range(RangeOf(sheet, OLESTR("B2")));
    Ref font(GetObject(range, OLESTR("Font")));
    ASSERT_EQ(Put(font, OLESTR("Bold"), Long(1)), S_OK);
  }
  ASSERT_EQ(Quit(), S_OK);
  std::vector<std::string> facts = ReadWithOpenpyxl(workbookPath_);
  // Extra lines are allowed, but each of these must be there. B2 of the first sheet is the one
  // cell changed, in text and bold; the other cells, the widths, the row height, the defined name
  // and the title must come through the save as they were.
  EXPECT_THAT(facts, IsSupersetOf({
                         "sheets Sheet1,Other",
                         "cell Sheet1!A1 str \"Header\" Verdana|14.0|None|True|False None",
                         "cell Sheet1!A5 str \"note\" Calibri|11.0|None|False|False None",
                         "cell Sheet1!B2 str \"new\" Calibri|11.0|FF000000|True|False None",
                         "width Sheet1!A 30.0",
                         "cell Other!A1 str \"kept\" Calibri|11.0|None|False|False None",
                         "cell Other!B2 int 42 Calibri|11.0|None|False|False None",
                         "cell Other!C3 bool true Calibri|11.0|None|False|False None",
                         "cell Other!D4 str \"=B2*2\" Calibri|11.0|None|False|False None",
                         "width Other!C 25.0",
                         "height Other!2 30.0",
                         "name Stations Other!$A$1:$A$3",
                         "title Timetable",
                     }));
}

// The shipped template's filter, over the header A1:K1, after texts were put
// into the cells named: the sheet's filter and the workbook's hidden name of it.
struct FilterCase {
  const char* label;
  std::vector<const OLECHAR*> filled;
  const char* filter;
  const char* name;
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.label; }

class FilterGrowthTest : public WorkbookFileTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterGrowthTest, TheFilterCoversTheRowsWrittenInItsColumns) {
  const FilterCase& c = GetParam();
  fs::copy_file(fs::path(std::getenv("KESTRIX_SOURCE_DIR")) / "res" / "Empty.xlsx", workbookPath_,
                fs::copy_options::overwrite_existing);
  {
    Ref workbook(Open(workbookPath_));
    for (const OLECHAR* reference : c.filled) PutText(workbook, reference, OLESTR("x"));
  }
  ASSERT_EQ(Quit(), S_OK);
  EXPECT_THAT(ReadWithOpenpyxl(workbookPath_), ::testing::Contains(std::string("filter Sheet1 ") + c.filter));
  std::vector<platform::spreadsheet::PackageEntry> parts;
  ASSERT_EQ(platform::spreadsheet::ReadPackage(workbookPath_.string(), parts), S_OK);
  // The hidden name is looked for in the raw XML. If the part is not there the string stays empty,
  // and the search below fails the test.
  std::string workbookXml;
  for (const auto& part : parts)
    if (part.name == "xl/workbook.xml") workbookXml = part.data;
  EXPECT_NE(workbookXml.find(std::string("hidden=\"1\">") + c.name + "</definedName>"), std::string::npos)
      << workbookXml;
}

// B3 is the lowest cell in the first case, so the filter ends at row 3. K7 extends it to row 7
// across the empty rows 3 to 6. A1 and K1 lie in the header and add nothing, and L9 is one column
// to the right of K, so the filter stays A1:K1.
INSTANTIATE_TEST_SUITE_P(
    Template, FilterGrowthTest,
    ::testing::Values(
        FilterCase{"RowsBelowTheHeader", {OLESTR("A1"), OLESTR("A2"), OLESTR("B3")}, "A1:K3", "Sheet1!$A$1:$K$3"},
        FilterCase{"LastColumnWithAGap", {OLESTR("A2"), OLESTR("K7")}, "A1:K7", "Sheet1!$A$1:$K$7"},
        FilterCase{"HeaderOnly", {OLESTR("A1"), OLESTR("K1")}, "A1:K1", "Sheet1!$A$1:$K$1"},
        FilterCase{"OutsideItsColumns", {OLESTR("L9")}, "A1:K1", "Sheet1!$A$1:$K$1"}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace kxtest
