// The renderer with real windows, drawn with FLTK 1.3 on the X display named
// by DISPLAY. Each shown dialog is a fixed-size top-level window of its client
// size at its window rectangle's place (which follows the user's moves), its
// controls at their window-model rectangles, drawn in the manner of
// the classic Windows controls with the 8-point dialog font's stand-in
// (platform/fltk/WindowsLook.h). What the user does on the innermost shown
// dialog becomes its next InputEvent; the folder browser is the shell's
// new-style browser drawn with FLTK widgets (platform/fltk/FolderChooser.h). While it exists, a
// visible spreadsheet application shows its own window
// (platform/fltk/SheetWindowViews.h), and the dialogs are busy while it works.
// Every window's X class (WM_CLASS) is the program file's name, "kestrix" and
// "Kestrix" for the installed program, where Windows has none to show.
//
// Differs from Windows: the folder browser is modal to every window of the
// program (the shell's browser without an owner leaves the dialog enabled).
// A combo box's list is a pop-up menu of all its items, not a list box of the
// dropped-down height with a scroll bar, and its edit field scrolls even
// without CBS_AUTOHSCROLL. A window without a sizing border cannot be
// maximised (Windows maximises one with WS_MAXIMIZEBOX all the same).
// Mnemonics ('&' in texts) are drawn without underline and give no Alt keys.
// FLTK maps a window wholly on the screen with room for a least frame (a
// title bar of 20 pixels, borders of 1): a dialog placed partly off the
// screen shows pulled back onto it, and its window rectangle follows.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/win32/Renderer.h"
#include "platform/win32/Types.h"

namespace platform {

class FltkRenderer : public Renderer {
 public:
  // Opens the X display named by DISPLAY, the one time the process opens it,
  // and hands it to FLTK. Null when there is none; then *why (if given) says
  // so in one line: no DISPLAY set, or the display that could not be opened.
  // Only one renderer may be opened in a process.
  static std::unique_ptr<FltkRenderer> Open(std::string* why = nullptr);
  ~FltkRenderer() override;
  FltkRenderer(const FltkRenderer&) = delete;
  FltkRenderer& operator=(const FltkRenderer&) = delete;

  void ShowDialog(HWND dialog) override;
  void HideDialog(HWND dialog) override;
  void UpdateDialog(HWND dialog) override;
  InputEvent WaitForInput(HWND dialog) override;
  std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, UINT flags) override;
  // The first screen of the display (X's primary) and its work area, as the
  // window manager gives it (_NET_WORKAREA).
  ScreenAreas Screen() override;

  // Where the shown dialog's client area lies on the screen (nullopt when the
  // dialog is not shown). Everything drawn so far has reached the display.
  std::optional<RECT> ClientAreaOnScreen(HWND dialog);

 private:
  FltkRenderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
