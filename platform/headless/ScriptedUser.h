// A renderer without a display: a scripted user acts inside the innermost
// modal loop. Actions run in the order given; each WaitForInput takes the next
// one. A folder-browser answer must be the action right after the one that
// opens the browser. When the script has run out, the user presses Escape
// (IDCANCEL), so every run ends; a browser opened then is cancelled.
//
// Actions that cannot be acted out (no such control or list item, a browser
// answer where no browser is open, a browser with no answer next) are
// reported on stderr, recorded in Failures() and skipped; the browser is then
// cancelled. So is an answer that the browser would not offer: a folder that
// the Windows side cannot name (platform::WindowsNameProblem).
//
// The dialogs stand on a screen of 1920 x 1080 pixels, all of it work area,
// unless SetScreen gives another.
//
// While it exists it also decides what a visible spreadsheet application
// shows: the progress line of platform/headless/ProgressLine.h.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/ProgressLine.h"
#include "platform/spreadsheet/ApplicationView.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Renderer.h"

namespace platform {

class ScriptedUser : public Renderer {
 public:
  // Called each time a dialog is shown, after OnInitDialog and its first
  // paint, with the dialog's window.
  using Observer = std::function<void(HWND dialog)>;

  // Installs the progress line as the application views; the destructor
  // puts back the views that were set before.
  ScriptedUser();
  ~ScriptedUser() override;
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;

  ScriptedUser& PressButton(int id);
  ScriptedUser& PickItem(int comboId, std::string text);  // selects, sends CBN_SELCHANGE
  ScriptedUser& TypeText(int comboId, std::string text);  // the edit field's new text
  ScriptedUser& SendCommand(WPARAM wParam, LPARAM lParam);
  ScriptedUser& AnswerFolderBrowser(std::string path);
  ScriptedUser& CancelFolderBrowser();
  ScriptedUser& PressExit(int id = IDCANCEL);
  ScriptedUser& PressEnter();
  ScriptedUser& PressEscape();
  ScriptedUser& CloseWindow();  // the close box
  ScriptedUser& Minimize();
  ScriptedUser& Restore();
  ScriptedUser& MoveDialog(int x, int y);  // its top-left corner to that point of the screen

  void SetScreen(const ScreenAreas& screen) { screen_ = screen; }

  void OnDialogShown(Observer observer);

  struct BrowserRequest {
    std::string title;
    UINT flags;
  };
  // Every folder browser opened, in order.
  const std::vector<BrowserRequest>& BrowserRequests() const { return browserRequests_; }
  const std::vector<std::string>& Failures() const { return failures_; }
  int DialogsShown() const { return dialogsShown_; }
  bool ScriptDone() const { return actions_.empty(); }

  void ShowDialog(HWND dialog) override;
  void HideDialog(HWND dialog) override;
  void UpdateDialog(HWND dialog) override;
  InputEvent WaitForInput(HWND dialog) override;
  std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, UINT flags) override;
  ScreenAreas Screen() override { return screen_; }

 private:
  struct Action {
    enum class Kind { Input, BrowserAnswer, BrowserCancel } kind;
    InputEvent input;
    std::string path;
  };
  ScriptedUser& Add(Action action);
  ScriptedUser& AddInput(InputEvent input);
  void Fail(std::string message);

  std::deque<Action> actions_;
  std::vector<Observer> observers_;
  std::vector<std::string> failures_;
  std::vector<BrowserRequest> browserRequests_;
  HWND pendingShown_ = nullptr;
  int dialogsShown_ = 0;
  ScreenAreas screen_{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
  ProgressLineViews progressLine_;
  spreadsheet::ApplicationViews* previousViews_ = nullptr;
};

}  // namespace platform
