#include "platform/fltk/FolderChooser.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/shell/Shell.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Path.h"

namespace platform {
namespace {

// A folder that the Windows side cannot name is no answer: the user is told
// why and chooses again.
bool RefuseUnnameable(const std::string& path) {
  const char* problem = WindowsNameProblem(path);
  if (problem == nullptr) return false;
  fl_beep();
  fl_alert("The folder %s cannot be chosen: its path %s.", path.c_str(), problem);
  return true;
}

}  // namespace

std::optional<std::string> ChooseFolder(const std::string& ansiTitle, UINT flags) {
  constexpr UINT kSupported = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  if (flags & ~kSupported) {
    std::fprintf(stderr, "FltkRenderer: folder browser flags 0x%X are not supported\n", flags & ~kSupported);
    std::abort();
  }
  const char* home = std::getenv("HOME");
  const std::string title = AnsiToUtf8(ansiTitle);
  Fl_File_Chooser chooser(home != nullptr && home[0] != '\0' ? home : "/", "*",
                          Fl_File_Chooser::DIRECTORY | Fl_File_Chooser::CREATE, title.c_str());
  chooser.preview(0);
  for (;;) {
    chooser.show();
    while (chooser.shown()) Fl::wait();
    const char* picked = chooser.value();
    if (picked == nullptr || picked[0] == '\0') return std::nullopt;
    // A name typed into the edit field is taken in the folder the chooser shows.
    std::filesystem::path path(picked);
    if (path.is_relative() && chooser.directory() != nullptr) path = std::filesystem::path(chooser.directory()) / path;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      std::string text = path.lexically_normal().string();
      while (text.size() > 1 && text.back() == '/') text.pop_back();
      if (RefuseUnnameable(text)) continue;
      return Utf8ToAnsi(text);
    }
    fl_beep();  // no such folder: the user chooses again
  }
}

}  // namespace platform
