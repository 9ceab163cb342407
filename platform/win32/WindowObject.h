// The window object behind an HWND, for the window classes' own code in this
// folder. Program code uses the calls of Window.h; renderers and tests read a
// control's state through the accessors in its class's header.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace platform::detail {

// What a part of the window model keeps for one window, destroyed with it: a
// class's own state (a combo box's list, a status bar's parts), a paint's record.
// Differs from Windows: a class's per-window data is an object of a type of
// the class's own, not the extra bytes (cbWndExtra) the class registered.
struct WindowData {
  virtual ~WindowData() = default;
};

// A built-in window class, as RegisterClass would take it: its name, its
// procedure and how its per-window data is made (nullptr: it keeps none).
struct WindowClass {
  const char* name;
  WNDPROC proc;
  std::unique_ptr<WindowData> (*makeData)();
};
template <class T>
std::unique_ptr<WindowData> MakeWindowData() {
  return std::make_unique<T>();
}

// The classes with a procedure of their own, each defined in its class's file.
extern const WindowClass kDialogClass;     // "#32770", DialogTemplate.cpp
extern const WindowClass kComboBoxClass;   // ComboBox.cpp
extern const WindowClass kStatusBarClass;  // StatusBar.cpp

struct WindowObject {
  HWND handle = nullptr;
  std::string className;
  int id = 0;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};                 // in the parent's client coordinates
  HWND parent = nullptr;       // child windows
  HWND owner = nullptr;        // top-level windows
  std::vector<HWND> children;  // creation order
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  std::unique_ptr<WindowData> classData;  // made by the class before WM_CREATE
  std::unique_ptr<WindowData> paint;      // the latest paint's record (Paint.cpp)
};

// The window table. A new object gets a handle of its own, greater than
// every handle given before; the table owns it until it is removed.
HWND AddWindowObject(std::unique_ptr<WindowObject> object);
void RemoveWindowObject(HWND hWnd);
bool HasWindowObject(HWND hWnd);
// The live window of that handle, or nullptr (and ERROR_INVALID_WINDOW_HANDLE).
WindowObject* FindWindowObject(HWND hWnd);
// The window's client rectangle: its own size, at 0, 0.
RECT ClientRect(const WindowObject& w);
// The windows without a parent, in creation order.
std::vector<HWND> TopLevelWindows();

// The class data of the window when it is a T: nullptr for no window or a
// window of another class.
template <class T>
T* ClassData(WindowObject* w) {
  return w ? dynamic_cast<T*>(w->classData.get()) : nullptr;
}
template <class T>
T* FindClassData(HWND hWnd) {
  return ClassData<T>(FindWindowObject(hWnd));
}

// Copies text into a caller's buffer of size characters, NUL included, as
// WM_GETTEXT does; returns the characters copied.
int CopyTextOut(const std::string& text, LPSTR buffer, std::size_t size);

}  // namespace platform::detail
