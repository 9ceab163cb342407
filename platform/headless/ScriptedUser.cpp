#include "platform/headless/ScriptedUser.h"

#include <algorithm>
#include <cstdio>

#include "platform/win32/ComboBox.h"
#include "platform/win32/Path.h"
#include "platform/win32/Window.h"

namespace platform {

ScriptedUser::ScriptedUser() : previousViews_(spreadsheet::SetApplicationViews(&progressLine_)) {}

ScriptedUser::~ScriptedUser() {
  // Only while these views are still the ones set: a test may have reset them.
  if (spreadsheet::GetApplicationViews() == &progressLine_) spreadsheet::SetApplicationViews(previousViews_);
}

ScriptedUser& ScriptedUser::Add(Action action) {
  actions_.push_back(std::move(action));
  return *this;
}

ScriptedUser& ScriptedUser::AddInput(InputEvent input) {
  return Add(Action{Action::Kind::Input, std::move(input), std::string()});
}

ScriptedUser& ScriptedUser::PressButton(int id) { return AddInput(MakeInput(InputEvent::Kind::Click, id)); }

ScriptedUser& ScriptedUser::PickItem(int comboId, std::string text) {
  return AddInput(MakeInput(InputEvent::Kind::SelectItem, comboId, std::move(text)));
}

ScriptedUser& ScriptedUser::TypeText(int comboId, std::string text) {
  return AddInput(MakeInput(InputEvent::Kind::EditText, comboId, std::move(text)));
}

ScriptedUser& ScriptedUser::SendCommand(WPARAM wParam, LPARAM lParam) {
  InputEvent input = MakeInput(InputEvent::Kind::Command);
  input.wParam = wParam;
  input.lParam = lParam;
  return AddInput(std::move(input));
}

ScriptedUser& ScriptedUser::AnswerFolderBrowser(std::string path) {
  return Add(Action{Action::Kind::BrowserAnswer, MakeInput(InputEvent::Kind::Escape), std::move(path)});
}

ScriptedUser& ScriptedUser::CancelFolderBrowser() {
  return Add(Action{Action::Kind::BrowserCancel, MakeInput(InputEvent::Kind::Escape), std::string()});
}

ScriptedUser& ScriptedUser::PressExit(int id) { return PressButton(id); }

ScriptedUser& ScriptedUser::PressEnter() { return AddInput(MakeInput(InputEvent::Kind::Enter)); }

ScriptedUser& ScriptedUser::PressEscape() { return AddInput(MakeInput(InputEvent::Kind::Escape)); }

ScriptedUser& ScriptedUser::CloseWindow() { return AddInput(MakeInput(InputEvent::Kind::Close)); }

ScriptedUser& ScriptedUser::Minimize() { return AddInput(MakeInput(InputEvent::Kind::Minimize)); }

ScriptedUser& ScriptedUser::Restore() { return AddInput(MakeInput(InputEvent::Kind::Restore)); }

ScriptedUser& ScriptedUser::MoveDialog(int x, int y) {
  InputEvent input = MakeInput(InputEvent::Kind::Move);
  input.at = POINT{x, y};
  return AddInput(std::move(input));
}

void ScriptedUser::OnDialogShown(Observer observer) { observers_.push_back(std::move(observer)); }

void ScriptedUser::Fail(std::string message) {
  std::fprintf(stderr, "scripted user: %s\n", message.c_str());
  failures_.push_back(std::move(message));
}

void ScriptedUser::ShowDialog(HWND dialog) {
  pendingShown_ = dialog;
  ++dialogsShown_;
}

void ScriptedUser::HideDialog(HWND dialog) {
  if (pendingShown_ == dialog) pendingShown_ = nullptr;
}

void ScriptedUser::UpdateDialog(HWND) {}

InputEvent ScriptedUser::WaitForInput(HWND dialog) {
  if (pendingShown_ == dialog) {
    pendingShown_ = nullptr;
    for (const Observer& observer : observers_) observer(dialog);
  }
  while (!actions_.empty()) {
    Action action = std::move(actions_.front());
    actions_.pop_front();
    if (action.kind != Action::Kind::Input) {
      Fail("a folder-browser answer came when no folder browser was open");
      continue;
    }
    InputEvent& input = action.input;
    bool needsControl = input.kind == InputEvent::Kind::Click || input.kind == InputEvent::Kind::SelectItem ||
                        input.kind == InputEvent::Kind::EditText;
    HWND control = needsControl ? GetDlgItem(dialog, input.id) : nullptr;
    if (needsControl && control == nullptr) {
      Fail("the dialog has no control " + std::to_string(input.id));
      continue;
    }
    if (input.kind == InputEvent::Kind::SelectItem) {
      std::vector<std::string> items = GetComboItems(control);
      auto it = std::find(items.begin(), items.end(), input.text);
      if (it == items.end()) {
        Fail("combo box " + std::to_string(input.id) + " has no item \"" + input.text + "\"");
        continue;
      }
      input.index = static_cast<int>(it - items.begin());
    }
    return input;
  }
  return MakeInput(InputEvent::Kind::Escape);
}

std::optional<std::string> ScriptedUser::BrowseForFolder(HWND, const std::string& title, UINT flags) {
  browserRequests_.push_back(BrowserRequest{title, flags});
  if (actions_.empty()) return std::nullopt;
  Action& next = actions_.front();
  if (next.kind == Action::Kind::Input) {
    Fail("a folder browser opened, but the script's next action does not answer it");
    return std::nullopt;
  }
  std::optional<std::string> answer;
  if (next.kind == Action::Kind::BrowserAnswer) answer = std::move(next.path);
  actions_.pop_front();
  // The browser offers only folders that the Windows side can name.
  if (answer) {
    if (const char* problem = WindowsNameProblem(*answer)) {
      Fail("the folder browser does not offer \"" + *answer + "\": it " + problem);
      return std::nullopt;
    }
  }
  return answer;
}

}  // namespace platform
