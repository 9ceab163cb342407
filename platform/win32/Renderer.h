// The display back-end that a modal dialog loop drives. The loop shows its
// dialog once it is initialised, where its window rectangle says, asks for
// the next user input for it (blocking), and tells the renderer when window
// state may have changed and when the dialog ends. Two implementations:
// platform/headless (a scripted user) and platform/fltk (real windows, over
// platform/render, the toolkit-free part that any drawing renderer shares).
// Choose one with SetRenderer before the program's entry runs; the entry
// opens one by name (platform/entry/Renderers.h).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/win32/Types.h"

namespace platform {

struct InputEvent {
  enum class Kind {
    Click,       // a button: id
    SelectItem,  // a combo box list pick: id, index
    EditText,    // a combo box's edit field now holds text: id, text
    Command,     // a raw WM_COMMAND to the dialog: wParam, lParam
    Enter,       // the Enter key: the default push button, else IDOK
    Escape,      // the Escape key: IDCANCEL
    Close,       // the window's close box: IDCANCEL
    Paint,       // the dialog needs painting: WM_PAINT
    Minimize,    // the window was minimised (then painted)
    Restore,     // the window was restored (then painted)
    Move,        // the window was moved: its top-left corner now at `at`
  };
  Kind kind;
  int id = 0;
  int index = -1;
  std::string text;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  POINT at{};  // screen pixels
};

// An input of that kind on the control id (0: on the dialog itself), with that text.
inline InputEvent MakeInput(InputEvent::Kind kind, int id = 0, std::string text = std::string()) {
  InputEvent input;
  input.kind = kind;
  input.id = id;
  input.text = std::move(text);
  return input;
}

// A screen, in screen pixels: all of it, and its work area, the part that the
// desktop's panels and docks leave free.
struct ScreenAreas {
  RECT screen;
  RECT work;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // The dialog and its controls exist and OnInitDialog has run: show it. It is
  // now the innermost modal dialog, the only one that takes input.
  virtual void ShowDialog(HWND dialog) = 0;
  // The dialog was ended: take it off the display. Called once per shown
  // dialog, while its windows still exist.
  virtual void HideDialog(HWND dialog) = 0;
  // Window state of the shown dialog may have changed (texts, lists, status
  // bar, icons, what was painted): bring the display up to date.
  virtual void UpdateDialog(HWND dialog) = 0;
  // Blocks until the user acts on the dialog, the innermost modal one.
  virtual InputEvent WaitForInput(HWND dialog) = 0;
  // Runs a folder browser with that title and BIF_* flags; the chosen path,
  // or nullopt when the user cancelled. On Windows it answers the program's
  // SHBrowseForFolderA in the system's place (platform/shell/windows/Shell.h).
  virtual std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, UINT flags) = 0;
  // The screen that the dialogs are shown on (the primary one, where there
  // are several): the stand-in's monitor (platform/win32/Monitor.h). On
  // Windows the system's monitors answer instead.
  virtual ScreenAreas Screen() = 0;
};

// The process-wide renderer. Not owned; it must outlive every dialog.
void SetRenderer(Renderer* renderer);
// Aborts with a message when no renderer was set.
Renderer& GetRenderer();
// The renderer set, or nullptr. On Windows none is the usual case: the
// system shows the dialogs and takes the user's input itself.
Renderer* FindRenderer();

}  // namespace platform
