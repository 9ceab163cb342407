#include "platform/fltk/FltkRenderer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "platform/fltk/DialogWindow.h"
#include "platform/fltk/FolderChooser.h"
#include "platform/fltk/SheetWindowViews.h"
#include "platform/fltk/WindowsLook.h"

namespace platform {

struct FltkRenderer::Impl {
  std::map<HWND, std::unique_ptr<DialogWindow>> windows;
  // What the user did, oldest first, with the dialog it was done on.
  std::deque<std::pair<HWND, InputEvent>> inputs;
  SheetWindowViews sheetViews;
  spreadsheet::ApplicationViews* viewsBefore = nullptr;

  DialogWindow* Find(HWND dialog) {
    auto it = windows.find(dialog);
    return it == windows.end() ? nullptr : it->second.get();
  }

  // Draws what is pending and waits until the X server has it.
  static void Flush() {
    Fl::flush();
    XSync(fl_display, False);
  }
};

std::unique_ptr<FltkRenderer> FltkRenderer::Open(std::string* why) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0') {
    if (why != nullptr) *why = "no X display: DISPLAY is not set";
    return nullptr;
  }
  if (fl_display == nullptr) {
    // Opened here alone: FLTK takes this connection instead of opening its own,
    // so a display that refuses is a result, never FLTK's fatal error.
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
      if (why != nullptr) *why = std::string("cannot open the X display \"") + name + "\"";
      return nullptr;
    }
    fl_open_display(display);
  }
  return std::unique_ptr<FltkRenderer>(new FltkRenderer());
}

FltkRenderer::FltkRenderer() : impl_(std::make_unique<Impl>()) {
  // The windows' X class is the program file's name, as Xt and FLTK's own
  // show(argc, argv) name it: the desktop entry finds its windows by it.
  std::error_code error;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).filename().string();
  if (!error && !program.empty()) Fl_Window::default_xclass(program.c_str());
  // The folder browser and menus follow the dialog's colours and font.
  Fl::background(240, 240, 240);
  Fl::background2(255, 255, 255);
  Fl::set_color(FL_SELECTION_COLOR, look::kSelection);
  FL_NORMAL_SIZE = look::kFontSize + 1;
  impl_->viewsBefore = spreadsheet::SetApplicationViews(&impl_->sheetViews);
}

FltkRenderer::~FltkRenderer() {
  if (spreadsheet::GetApplicationViews() == &impl_->sheetViews) spreadsheet::SetApplicationViews(impl_->viewsBefore);
  for (auto& [dialog, window] : impl_->windows) {
    (void)dialog;
    window->Withdraw();
  }
  impl_->windows.clear();
}

void FltkRenderer::ShowDialog(HWND dialog) {
  auto& window = impl_->windows[dialog];
  if (!window) {
    window = std::make_unique<DialogWindow>(
        dialog, [this, dialog](InputEvent event) { impl_->inputs.emplace_back(dialog, std::move(event)); });
  }
  window->Sync();
  window->ShowInPlace();
  Impl::Flush();
}

void FltkRenderer::HideDialog(HWND dialog) {
  auto& inputs = impl_->inputs;
  inputs.erase(
      std::remove_if(inputs.begin(), inputs.end(), [dialog](const auto& input) { return input.first == dialog; }),
      inputs.end());
  auto it = impl_->windows.find(dialog);
  if (it == impl_->windows.end()) return;
  it->second->Withdraw();
  impl_->windows.erase(it);
  Impl::Flush();
}

void FltkRenderer::UpdateDialog(HWND dialog) {
  if (DialogWindow* window = impl_->Find(dialog)) {
    window->Sync();
    Impl::Flush();
  }
}

InputEvent FltkRenderer::WaitForInput(HWND dialog) {
  if (impl_->Find(dialog) == nullptr) {
    std::fprintf(stderr, "FltkRenderer: input awaited for a dialog that is not shown\n");
    std::abort();
  }
  auto& inputs = impl_->inputs;
  for (;;) {
    auto it = std::find_if(inputs.begin(), inputs.end(), [dialog](const auto& input) { return input.first == dialog; });
    if (it != inputs.end()) {
      InputEvent event = std::move(it->second);
      inputs.erase(it);
      return event;
    }
    Fl::wait();
  }
}

std::optional<std::string> FltkRenderer::BrowseForFolder(HWND owner, const std::string& title, UINT flags) {
  std::optional<RECT> over;
  if (const DialogWindow* window = impl_->Find(owner))
    over = RECT{window->x(), window->y(), window->x() + window->w(), window->y() + window->h()};
  return ChooseFolder(title, flags, over);
}

ScreenAreas FltkRenderer::Screen() {
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  const RECT screen{x, y, x + w, y + h};
  Fl::screen_work_area(x, y, w, h, 0);
  return ScreenAreas{screen, RECT{x, y, x + w, y + h}};
}

std::optional<RECT> FltkRenderer::ClientAreaOnScreen(HWND dialog) {
  DialogWindow* window = impl_->Find(dialog);
  if (window == nullptr || !window->shown()) return std::nullopt;
  Impl::Flush();
  return RECT{window->x(), window->y(), window->x() + window->w(), window->y() + window->h()};
}

}  // namespace platform
