#include "platform/gdi/SheetWindow.h"

#include <cwchar>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace platform::gdi {

namespace {

using spreadsheet::SheetLayout;
using Line = spreadsheet::SheetPicture::Line;

constexpr wchar_t kClassName[] = L"KestrixSheetWindow";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

constexpr COLORREF kGridLine = RGB(0xDA, 0xDC, 0xE0);
constexpr COLORREF kHeaderFace = RGB(0xF0, 0xF0, 0xF0);
constexpr COLORREF kHeaderLine = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kHeaderText = RGB(0x44, 0x44, 0x44);
constexpr COLORREF kSelectedHeaderFace = RGB(0xD2, 0xD2, 0xD2);
constexpr COLORREF kSelectionFrame = RGB(0x21, 0x73, 0x46);  // the application's green
constexpr COLORREF kStatusFace = RGB(0xF0, 0xF0, 0xF0);
constexpr COLORREF kStatusText = RGB(0x20, 0x20, 0x20);
constexpr char kHeaderFontName[] = "Tahoma";
constexpr int kHeaderFontSize = 13;  // pixels

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  const RECT area{left, top, right, bottom};
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}
// One pixel wide, both ends included.
void HorizontalLine(HDC dc, int x, int y, int x1, COLORREF colour) { Fill(dc, x, y, x1 + 1, y + 1, colour); }
void VerticalLine(HDC dc, int x, int y, int y1, COLORREF colour) { Fill(dc, x, y, x + 1, y1 + 1, colour); }
void Frame(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  const RECT area{left, top, right, bottom};
  FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Drawing clipped to a rectangle until the scope ends.
class Clip {
 public:
  Clip(HDC dc, int left, int top, int right, int bottom) : dc_(dc), saved_(SaveDC(dc)) {
    IntersectClipRect(dc, left, top, right, bottom);
  }
  ~Clip() { RestoreDC(dc_, saved_); }
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

 private:
  HDC dc_;
  int saved_;
};

// The fonts of one painting, each made once, deleted with it.
class Fonts {
 public:
  ~Fonts() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
  }
  HFONT Get(const std::string& name, int size, bool bold, bool italic) {
    HFONT& font = fonts_[std::make_tuple(name, size, bold, italic)];
    if (font == nullptr)
      font = CreateFontW(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         Wide(name).c_str());
    return font;
  }

 private:
  std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts_;
};

void Text(HDC dc, const std::wstring& text, int left, int top, int right, int bottom, UINT align, COLORREF colour) {
  SetTextColor(dc, colour);
  RECT area{left, top, right, bottom};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

UINT AlignOf(spreadsheet::TextAlign align) {
  switch (align) {
    case spreadsheet::TextAlign::kCenter:
      return DT_CENTER;
    case spreadsheet::TextAlign::kRight:
      return DT_RIGHT;
    case spreadsheet::TextAlign::kLeft:
      break;
  }
  return DT_LEFT;
}

BOOL CALLBACK TakeFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
  auto* first = reinterpret_cast<std::optional<std::string>*>(found);
  // An id is kept as the text "#id", which the resource calls take too.
  *first = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : std::string(name);
  return FALSE;
}

// The program file's own icon, as Explorer shows the file: its first icon
// group, at the system's size for big or for small icons. None (the
// system's default) where the file has no icon.
HICON ProgramIcon(int widthMetric, int heightMetric) {
  const HMODULE program = GetModuleHandleA(nullptr);
  std::optional<std::string> first;
  EnumResourceNamesA(program, RT_GROUP_ICON, TakeFirstName, reinterpret_cast<LONG_PTR>(&first));
  if (!first) return nullptr;
  return static_cast<HICON>(LoadImageA(program, first->c_str(), IMAGE_ICON, GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR | LR_SHARED));
}

bool RegisterWindowClass(WNDPROC WindowProcedure) {
  static const bool registered = [WindowProcedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // The application is the program's own: its window carries the program's icon.
    windowClass.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
    windowClass.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered;
}

}  // namespace

std::unique_ptr<SheetWindow> SheetWindow::Create(const RECT& place) {
  if (!RegisterWindowClass(&SheetWindow::WindowProcedure)) return nullptr;
  std::unique_ptr<SheetWindow> sheet(new SheetWindow());
  sheet->title_ = sheet->picture_.Title();
  sheet->window_ = CreateWindowExW(0, kClassName, Wide(sheet->title_).c_str(), kStyle, place.left, place.top,
                                   place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), sheet.get());
  if (sheet->window_ == nullptr) return nullptr;
  ShowWindow(sheet->window_, SW_SHOWNOACTIVATE);
  return sheet;
}

SheetWindow* SheetWindow::FromHandle(HWND window) {
  wchar_t name[std::size(kClassName) + 1] = {};
  if (window == nullptr || GetClassNameW(window, name, static_cast<int>(std::size(name))) == 0 ||
      std::wcscmp(name, kClassName) != 0)
    return nullptr;
  return reinterpret_cast<SheetWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

SheetWindow::~SheetWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

void SheetWindow::Take(const spreadsheet::ApplicationStatus& status) {
  RECT client{};
  GetClientRect(window_, &client);
  picture_.Take(status, client.right, client.bottom);
  if (picture_.Title() != title_) {
    title_ = picture_.Title();
    SetWindowTextW(window_, Wide(title_).c_str());
  }
  InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK SheetWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
      break;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client{};
      GetClientRect(window, &client);
      // Drawn off the screen first, so that the window never shows a half-drawn picture.
      HDC memory = CreateCompatibleDC(dc);
      HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
      HGDIOBJ before = SelectObject(memory, bitmap);
      if (const SheetWindow* sheet = FromHandle(window)) sheet->Paint(memory, client.right, client.bottom);
      BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
      SelectObject(memory, before);
      DeleteObject(bitmap);
      DeleteDC(memory);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT paints every pixel
    case WM_CLOSE:
      return 0;  // the window goes when the application quits
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
      break;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void SheetWindow::Paint(HDC dc, int width, int height) const {
  Fonts fonts;
  const Clip whole(dc, 0, 0, width, height);  // and the fonts deselected before they go
  SetBkMode(dc, TRANSPARENT);
  Fill(dc, 0, 0, width, height, RGB(0xFF, 0xFF, 0xFF));
  const std::vector<Line>& rows = picture_.Rows();
  const std::vector<Line>& columns = picture_.Columns();
  const std::optional<spreadsheet::CellPosition>& selection = picture_.Selection();
  const int gridBottom = height - SheetLayout::kStatusHeight;

  // The cells, their grid lines and the edges of the frozen panes, darker than the grid.
  {
    const Clip grid(dc, SheetLayout::kRowHeaderWidth, SheetLayout::kColumnHeaderHeight, width, gridBottom);
    for (const Line& row : rows)
      HorizontalLine(dc, SheetLayout::kRowHeaderWidth, row.at + row.size - 1, width, kGridLine);
    for (const Line& column : columns)
      VerticalLine(dc, column.at + column.size - 1, SheetLayout::kColumnHeaderHeight, gridBottom, kGridLine);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        const spreadsheet::CellPicture& cell = picture_.CellAt(r, c);
        if (cell.text.empty()) continue;
        const int x = columns[c].at, y = rows[r].at, right = x + columns[c].size - 1, bottom = y + rows[r].size - 1;
        const Clip inside(dc, x, y, right, bottom);
        SelectObject(dc, fonts.Get(cell.fontName, cell.size, cell.bold, cell.italic));
        Text(dc, Wide(cell.text), x + SheetLayout::kCellMargin, y, right + 1 - SheetLayout::kCellMargin, bottom,
             AlignOf(cell.align), cell.color);
      }
    }
    if (const std::optional<int> edge = picture_.FrozenRowsEdge())
      HorizontalLine(dc, SheetLayout::kRowHeaderWidth, *edge, width, kHeaderLine);
    if (const std::optional<int> edge = picture_.FrozenColumnsEdge())
      VerticalLine(dc, *edge, SheetLayout::kColumnHeaderHeight, gridBottom, kHeaderLine);
  }

  // The column letters.
  SelectObject(dc, fonts.Get(kHeaderFontName, kHeaderFontSize, false, false));
  Fill(dc, 0, 0, width, SheetLayout::kColumnHeaderHeight, kHeaderFace);
  for (const Line& column : columns) {
    if (selection && selection->column == column.number)
      Fill(dc, column.at, 0, column.at + column.size, SheetLayout::kColumnHeaderHeight, kSelectedHeaderFace);
    VerticalLine(dc, column.at + column.size - 1, 0, SheetLayout::kColumnHeaderHeight - 1, kHeaderLine);
    // Centred in the part that shows.
    const Clip header(dc, column.at, 0, column.at + column.shown - 1, SheetLayout::kColumnHeaderHeight);
    Text(dc, Wide(spreadsheet::ColumnLetters(column.number)), column.at, 0, column.at + column.shown,
         SheetLayout::kColumnHeaderHeight, DT_CENTER, kHeaderText);
  }
  HorizontalLine(dc, 0, SheetLayout::kColumnHeaderHeight - 1, width, kHeaderLine);

  // The row numbers.
  {
    const Clip header(dc, 0, SheetLayout::kColumnHeaderHeight, SheetLayout::kRowHeaderWidth, gridBottom);
    Fill(dc, 0, SheetLayout::kColumnHeaderHeight, SheetLayout::kRowHeaderWidth, gridBottom, kHeaderFace);
    for (const Line& row : rows) {
      if (selection && selection->row == row.number)
        Fill(dc, 0, row.at, SheetLayout::kRowHeaderWidth, row.at + row.size, kSelectedHeaderFace);
      HorizontalLine(dc, 0, row.at + row.size - 1, SheetLayout::kRowHeaderWidth - 1, kHeaderLine);
      Text(dc, std::to_wstring(row.number), 0, row.at, SheetLayout::kRowHeaderWidth - SheetLayout::kCellMargin,
           row.at + row.size, DT_RIGHT, kHeaderText);
    }
  }
  VerticalLine(dc, SheetLayout::kRowHeaderWidth - 1, 0, gridBottom, kHeaderLine);

  // The selected cell, framed two pixels wide over its grid lines.
  if (selection) {
    if (const std::optional<spreadsheet::SheetPicture::Box> box = picture_.CellBox(*selection)) {
      const Clip grid(dc, SheetLayout::kRowHeaderWidth, SheetLayout::kColumnHeaderHeight, width, gridBottom);
      Frame(dc, box->x - 1, box->y - 1, box->x + box->w, box->y + box->h, kSelectionFrame);
      Frame(dc, box->x, box->y, box->x + box->w - 1, box->y + box->h - 1, kSelectionFrame);
    }
  }

  // Past the last column shown, no grid.
  Fill(dc, picture_.GridRight(), 0, width, gridBottom, kHeaderFace);

  // The status strip.
  Fill(dc, 0, gridBottom, width, height, kStatusFace);
  HorizontalLine(dc, 0, gridBottom, width, kHeaderLine);
  Text(dc, Wide(picture_.StatusText()), 8, gridBottom + 1, width - 8, height, DT_LEFT, kStatusText);
}

}  // namespace platform::gdi
