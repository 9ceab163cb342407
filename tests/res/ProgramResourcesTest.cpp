// The program's resources as the resource compiler puts them into this
// executable, read back through the system's own calls and compared with the
// tables and files they are compiled from.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "res/Resource.h"
#include "tests/support/Files.h"
#include "tests/support/PlatformState.h"

namespace {

struct Frame {
  const char* caption;
  short x, y, cx, cy;
  DWORD style, exStyle;
  WORD pointSize;
  const char* fontFace;
};

struct Control {
  const char* className;
  int id;
  const char* text;
  short x, y, cx, cy;
  DWORD style, exStyle;
};

#define KX_QUOTE "\""

constexpr Frame kFrame = {
#define KX_DIALOG_FRAME(caption, x, y, cx, cy, style, exStyle, pointSize, fontFace) \
  caption, x, y, cx, cy, style, exStyle, pointSize, fontFace
#define KX_DIALOG_CONTROL(className, id, text, x, y, cx, cy, style, exStyle)
#include "res/Dialog102.def"
#undef KX_DIALOG_FRAME
#undef KX_DIALOG_CONTROL
};

constexpr Control kControls[] = {
#define KX_DIALOG_FRAME(caption, x, y, cx, cy, style, exStyle, pointSize, fontFace)
#define KX_DIALOG_CONTROL(className, id, text, x, y, cx, cy, style, exStyle) \
  {className, id, text, x, y, cx, cy, style, exStyle},
#include "res/Dialog102.def"
#undef KX_DIALOG_FRAME
#undef KX_DIALOG_CONTROL
};

struct VersionString {
  const char* key;
  const char* value;
};

#define KX_EXECUTABLE_SUFFIX ".exe"

constexpr VersionString kVersionStrings[] = {
#define KX_VERSION_STRING(key, value) {key, value},
#include "res/VersionStrings.def"
#undef KX_VERSION_STRING
};

// The bytes of this executable's resource of that type and id, empty if none.
std::string ResourceBytes(LPCSTR type, int id) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), type);
  if (found == nullptr) return {};
  const void* data = LockResource(LoadResource(nullptr, found));
  return std::string(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

std::string SourceFile(const char* path) {
  const char* source = std::getenv("KESTRIX_SOURCE_DIR");
  return kxtest::ReadBytes(std::string(source ? source : ".") + "/" + path);
}

std::wstring Widen(const char* ascii) {
  std::wstring wide;
  while (*ascii != 0) wide.push_back(wchar_t(*ascii++));
  return wide;
}

// The fields of a resource in order, little-endian; a read past its end gives
// zeros and marks the reader as overrun.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}

  unsigned Unsigned(int size) {
    unsigned value = 0;
    if (at_ + size > bytes_.size()) {
      overrun_ = true;
      return 0;
    }
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes_[at_ + i]);
    at_ += size;
    return value;
  }
  BYTE Byte() { return BYTE(Unsigned(1)); }
  WORD Word() { return WORD(Unsigned(2)); }
  DWORD Dword() { return Unsigned(4); }
  short Short() { return short(Word()); }

  std::wstring Text() {  // NUL-terminated UTF-16
    std::wstring text;
    for (WORD c = Word(); c != 0 && !overrun_; c = Word()) text.push_back(wchar_t(c));
    return text;
  }
  // A name or, after 0xFFFF, an ordinal, given as "#ordinal".
  std::wstring NameOrOrdinal() {
    WORD first = Word();
    if (first == 0xFFFF) return L"#" + std::to_wstring(Word());
    return first == 0 ? std::wstring() : wchar_t(first) + Text();
  }
  void AlignToDword() { at_ = (at_ + 3) & ~std::size_t{3}; }

  bool Overrun() const { return overrun_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
  bool overrun_ = false;
};

// A control's class as the template names it, so that two spellings of one
// class compare equal: a predefined class's atom stands for its name, and
// letter case is dropped, as the system drops it when it finds a class.
std::wstring ClassName(std::wstring name) {
  static const wchar_t* const kAtoms[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox"};
  for (std::size_t i = 0; i < std::size(kAtoms); ++i)
    if (name == L"#" + std::to_wstring(0x80 + i)) name = kAtoms[i];
  for (wchar_t& c : name)
    if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
  return name;
}

using DialogResourceTest = kxtest::PlatformStateTest;

TEST_F(DialogResourceTest, ExtendedTemplateHoldsTheFrameAndEveryControlInTableOrder) {
  std::string bytes = ResourceBytes(RT_DIALOG, IDD_KESTRIX_DIALOG);
  ASSERT_FALSE(bytes.empty());
  Reader in(bytes);
  EXPECT_EQ(in.Word(), 1);       // dlgVer
  EXPECT_EQ(in.Word(), 0xFFFF);  // signature: DLGTEMPLATEEX
  EXPECT_EQ(in.Dword(), 0u);     // helpID
  EXPECT_EQ(in.Dword(), kFrame.exStyle);
  EXPECT_EQ(in.Dword(), kFrame.style);
  EXPECT_EQ(in.Word(), std::size(kControls));
  EXPECT_EQ(in.Short(), kFrame.x);
  EXPECT_EQ(in.Short(), kFrame.y);
  EXPECT_EQ(in.Short(), kFrame.cx);
  EXPECT_EQ(in.Short(), kFrame.cy);
  EXPECT_EQ(in.NameOrOrdinal(), L"");  // no menu
  EXPECT_EQ(in.NameOrOrdinal(), L"");  // the dialog class
  EXPECT_EQ(in.Text(), Widen(kFrame.caption));
  ASSERT_TRUE(kFrame.style & DS_SETFONT);
  EXPECT_EQ(in.Word(), kFrame.pointSize);
  EXPECT_EQ(in.Word(), FW_DONTCARE);
  EXPECT_EQ(in.Byte(), FALSE);  // italic
  EXPECT_EQ(in.Byte(), DEFAULT_CHARSET);
  EXPECT_EQ(in.Text(), Widen(kFrame.fontFace));

  for (const Control& control : kControls) {
    SCOPED_TRACE(control.text);
    SCOPED_TRACE(control.id);
    in.AlignToDword();
    EXPECT_EQ(in.Dword(), 0u);  // helpID
    EXPECT_EQ(in.Dword(), control.exStyle);
    EXPECT_EQ(in.Dword(), control.style);
    EXPECT_EQ(in.Short(), control.x);
    EXPECT_EQ(in.Short(), control.y);
    EXPECT_EQ(in.Short(), control.cx);
    EXPECT_EQ(in.Short(), control.cy);
    EXPECT_EQ(in.Dword(), DWORD(control.id));
    EXPECT_EQ(ClassName(in.NameOrOrdinal()), ClassName(Widen(control.className)));
    EXPECT_EQ(in.NameOrOrdinal(), Widen(control.text));
    EXPECT_EQ(in.Word(), 0);  // no creation data
  }
  EXPECT_FALSE(in.Overrun());
  EXPECT_TRUE(in.AtEnd());
}

using VersionResourceTest = kxtest::PlatformStateTest;

TEST_F(VersionResourceTest, FileGivesTheProjectVersionAndTheTablesStrings) {
  char path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  ASSERT_GT(size, 0u);
  std::string block(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));

  char projectVersion[32];
  std::snprintf(projectVersion, sizeof projectVersion, "%d.%d.%d.%d", KESTRIX_VERSION_MAJOR, KESTRIX_VERSION_MINOR,
                KESTRIX_VERSION_PATCH, KESTRIX_VERSION_TWEAK);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  for (auto [ms, ls] : {std::pair{fixed->dwFileVersionMS, fixed->dwFileVersionLS},
                        std::pair{fixed->dwProductVersionMS, fixed->dwProductVersionLS}}) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", HIWORD(ms), LOWORD(ms), HIWORD(ls), LOWORD(ls));
    EXPECT_STREQ(text, projectVersion);
  }
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
  EXPECT_EQ(fixed->dwFileOS, DWORD(VOS_NT_WINDOWS32));

  for (const VersionString& string : kVersionStrings) {
    SCOPED_TRACE(string.key);
    char* value = nullptr;
    std::string query = std::string("\\StringFileInfo\\040904b0\\") + string.key;
    ASSERT_TRUE(VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length));
    EXPECT_STREQ(value, string.value);
  }
  char* fileVersion = nullptr;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileVersion",
                             reinterpret_cast<void**>(&fileVersion), &length));
  EXPECT_STREQ(fileVersion, projectVersion);

  WORD* translation = nullptr;
  ASSERT_TRUE(
      VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);  // U.S. English
  EXPECT_EQ(translation[1], 1200);    // UTF-16
}

using IconResourceTest = kxtest::PlatformStateTest;

TEST_F(IconResourceTest, GroupHoldsEveryImageOfTheIconFile) {
  EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME)), nullptr);
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME + 1)), nullptr);

  std::string file = SourceFile("res/Kestrix.ico");
  std::string group = ResourceBytes(RT_GROUP_ICON, IDR_MAINFRAME);
  Reader ico(file), directory(group);
  for (Reader* header : {&ico, &directory}) {
    EXPECT_EQ(header->Word(), 0);  // reserved
    EXPECT_EQ(header->Word(), 1);  // icons
  }
  const WORD count = ico.Word();
  ASSERT_GT(count, 0);
  ASSERT_EQ(directory.Word(), count);
  for (WORD i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    // Width, height, colours, reserved, planes, bits per pixel, bytes: the
    // same in both; then the file gives the image's offset, the group its id.
    std::string fileEntry, groupEntry;
    for (int b = 0; b < 8; ++b) {
      fileEntry.push_back(char(ico.Byte()));
      groupEntry.push_back(char(directory.Byte()));
    }
    const DWORD bytes = ico.Dword();
    EXPECT_EQ(directory.Dword(), bytes);
    EXPECT_EQ(groupEntry, fileEntry);
    const DWORD offset = ico.Dword();
    const WORD id = directory.Word();
    ASSERT_LE(offset + bytes, file.size());
    EXPECT_EQ(ResourceBytes(RT_ICON, id), file.substr(offset, bytes));
  }
  EXPECT_FALSE(ico.Overrun());
  EXPECT_FALSE(directory.Overrun());
  EXPECT_TRUE(directory.AtEnd());
}

using ManifestResourceTest = kxtest::PlatformStateTest;

TEST_F(ManifestResourceTest, IsTheManifestFileAndMakesTheAnsiCodePageUtf8) {
  std::string manifest = ResourceBytes(RT_MANIFEST, 1);
  ASSERT_FALSE(manifest.empty());
  EXPECT_EQ(manifest, SourceFile("res/Kestrix.manifest"));
  EXPECT_EQ(GetACP(), UINT(CP_UTF8));
}

}  // namespace
