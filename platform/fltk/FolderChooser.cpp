#include "platform/fltk/FolderChooser.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/shell/Shell.h"
#include "platform/win32/CodePage.h"

namespace platform {

std::optional<std::string> ChooseFolder(const std::string& ansiTitle, UINT flags) {
  constexpr UINT kSupported = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  if (flags & ~kSupported) {
    std::fprintf(stderr, "FltkRenderer: folder browser flags 0x%X are not supported\n", flags & ~kSupported);
    std::abort();
  }
  const char* home = std::getenv("HOME");
  const std::string title = AnsiToUtf8(ansiTitle);
  Fl_File_Chooser chooser(home != nullptr && home[0] != '\0' ? home : "/", "*",
                          Fl_File_Chooser::DIRECTORY, title.c_str());
  chooser.preview(0);
  chooser.show();
  while (chooser.shown()) Fl::wait();
  const char* picked = chooser.value();
  if (picked == nullptr || picked[0] == '\0') return std::nullopt;
  std::string text = std::filesystem::path(picked).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return Utf8ToAnsi(text);
}

}  // namespace platform
