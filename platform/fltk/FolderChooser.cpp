#include "platform/fltk/FolderChooser.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Tree.H>
#include <FL/fl_ask.H>

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/fltk/WindowsLook.h"
#include "platform/render/BrowserFolders.h"
#include "platform/shell/Shell.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Path.h"

namespace platform {

namespace fs = std::filesystem;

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

// The folder answered last, where the next browsing starts (UTF-8).
std::string& LastAnswer() {
  static std::string* last = new std::string;
  return *last;
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// A folder's entry that is a folder (or a link to one); its type is mostly
// known from the listing, without another look at the disk.
bool IsListedFolder(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_directory(error);
}

// The listed subfolders of a folder, sorted as Explorer sorts them: by name,
// without regard to letter case. Unreadable folders list nothing.
std::vector<std::string> Subfolders(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::string name = it->path().filename().string();
    if (OfferedInTree(name) && IsListedFolder(*it)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int order = strcasecmp(a.c_str(), b.c_str());
    return order != 0 ? order < 0 : a < b;
  });
  return names;
}

bool HasSubfolder(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error))
    if (OfferedInTree(it->path().filename().string()) && IsListedFolder(*it)) return true;
  return false;
}

// A tree item's user data: whether its children have been listed. An item
// not yet listed that has subfolders holds one unnamed placeholder, so that
// it shows as openable.
void* const kListed = reinterpret_cast<void*>(1);

// The tree lays its items out only as it draws them, so the selected folder is
// scrolled into view right after a drawing.
class FolderTree : public Fl_Tree {
 public:
  using Fl_Tree::Fl_Tree;
  ~FolderTree() override { Fl::remove_timeout(Redraw, this); }
  void ShowSelectedAfterDrawing() { showSelected_ = true; }

  void draw() override {
    Fl_Tree::draw();
    if (alignTop_) {
      alignTop_ = false;
      AlignTopRow();
    }
    if (!showSelected_) return;
    showSelected_ = false;
    if (Fl_Tree_Item* item = first_selected_item()) {
      show_item_middle(item);
      alignTop_ = true;
      // A redraw asked for while drawing is lost: ask for it once this drawing is done.
      Fl::add_timeout(0.0, Redraw, this);
    }
  }

 private:
  static void Redraw(void* tree) { static_cast<FolderTree*>(tree)->redraw(); }

  // Scrolled to the middle, the tree may cut its top row: scrolled up to
  // show it whole, as the shell's tree scrolls by whole rows. Item places
  // are those of the drawing just done.
  void AlignTopRow() {
    const int top = y() + Fl::box_dy(box());
    for (Fl_Tree_Item* item = first_visible_item(); item != nullptr; item = next_item(item, FL_Down, true)) {
      if (item->y() + item->h() <= top) continue;
      if (item->y() < top) {
        vposition(std::max(0, vposition() - (top - item->y())));
        Fl::add_timeout(0.0, Redraw, this);
      }
      return;
    }
  }

  bool showSelected_ = false;
  bool alignTop_ = false;
};

class FolderBrowser : public Fl_Double_Window {
 public:
  static constexpr int kWidth = 340;
  static constexpr int kHeight = 420;

  FolderBrowser(const std::string& title, const std::string& start)
      : Fl_Double_Window(kWidth, kHeight, "Browse For Folder"),
        title_(12, 10, kWidth - 24, 34),
        tree_(12, 50, kWidth - 24, 270),
        fieldLabel_(12, 330, 48, 24, "Folder:"),
        field_(62, 330, kWidth - 74, 24),
        makeFolder_(12, kHeight - 42, 120, 28, "Make New Folder"),
        ok_(kWidth - 172, kHeight - 42, 76, 28, "OK"),
        cancel_(kWidth - 88, kHeight - 42, 76, 28, "Cancel"),
        titleText_(title) {
    end();
    color(look::kFace);
    title_.label(titleText_.c_str());
    title_.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
    fieldLabel_.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);

    tree_.showroot(1);
    tree_.root_label("/");
    tree_.selectmode(FL_TREE_SELECT_SINGLE);
    tree_.sortorder(FL_TREE_SORT_NONE);  // added in Explorer's order already
    tree_.connectorstyle(FL_TREE_CONNECTOR_DOTTED);
    tree_.selection_color(look::kSelection);
    tree_.callback(OnTree, this);
    tree_.when(FL_WHEN_CHANGED);

    // Every key goes into the field as typed: no completion, no filter.
    field_.when(FL_WHEN_ENTER_KEY_ALWAYS);
    field_.callback(OnAnswer, this);
    ok_.callback(OnAnswer, this);
    ok_.shortcut(FL_Enter);
    cancel_.callback(OnCancel, this);
    makeFolder_.callback(OnMakeFolder, this);
    callback(OnCancel, this);  // Escape and the close box

    Reveal(start);
    field_.take_focus();
  }

  // The answer once the window has closed: the picked folder, or nothing.
  const std::optional<std::string>& Answer() const { return answer_; }

 private:
  static std::string PathOf(const Fl_Tree_Item* item) {
    std::vector<std::string> names;
    for (; item != nullptr && item->parent() != nullptr; item = item->parent()) names.push_back(item->label());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + *it;
    return path.empty() ? "/" : path;
  }

  void List(Fl_Tree_Item* item) {
    if (item->user_data() == kListed) return;
    item->user_data(kListed);
    tree_.clear_children(item);
    const fs::path folder = PathOf(item);
    for (const std::string& name : Subfolders(folder)) {
      Fl_Tree_Item* child = tree_.add(item, name.c_str());
      if (child == nullptr) continue;
      child->user_data(nullptr);
      if (HasSubfolder(folder / name)) {
        tree_.add(child, "");
        child->close();
      }
    }
  }

  Fl_Tree_Item* ChildNamed(Fl_Tree_Item* item, const std::string& name) {
    for (int i = 0; i < item->children(); ++i)
      if (item->child(i)->label() != nullptr && name == item->child(i)->label()) return item->child(i);
    return nullptr;
  }

  // Opens the tree down to the folder, selects it and shows its path.
  void Reveal(const std::string& folder) {
    Fl_Tree_Item* item = tree_.root();
    for (const fs::path& part : fs::path(folder).relative_path()) {
      List(item);
      tree_.open(item, 0);
      Fl_Tree_Item* child = ChildNamed(item, part.string());
      if (child == nullptr) break;
      item = child;
    }
    List(item);
    tree_.select_only(item, 0);
    tree_.set_item_focus(item);
    tree_.ShowSelectedAfterDrawing();
    tree_.redraw();
    shown_ = PathOf(item);
    field_.value(shown_.c_str());
    field_.position(field_.size(), 0);  // all selected: typing replaces it
  }

  static void OnTree(Fl_Widget*, void* data) {
    auto* self = static_cast<FolderBrowser*>(data);
    Fl_Tree_Item* item = self->tree_.callback_item();
    if (item == nullptr) return;
    switch (self->tree_.callback_reason()) {
      case FL_TREE_REASON_OPENED:
        self->List(item);
        self->tree_.redraw();
        break;
      case FL_TREE_REASON_SELECTED:
        self->shown_ = PathOf(item);
        self->field_.value(self->shown_.c_str());
        break;
      default:
        break;
    }
  }

  static void OnAnswer(Fl_Widget*, void* data) {
    auto* self = static_cast<FolderBrowser*>(data);
    std::optional<std::string> folder = AcceptedFolder(self->field_.value(), self->shown_);
    if (!folder) {
      fl_beep();  // no such folder: the user chooses again
      return;
    }
    if (RefuseUnnameable(*folder)) return;
    self->answer_ = folder;
    self->hide();
  }

  static void OnCancel(Fl_Widget*, void* data) {
    auto* self = static_cast<FolderBrowser*>(data);
    self->answer_.reset();
    self->hide();
  }

  static void OnMakeFolder(Fl_Widget*, void* data) {
    auto* self = static_cast<FolderBrowser*>(data);
    const fs::path parent = self->shown_;
    std::string name = "New Folder";
    std::error_code error;
    // A name whose state cannot be read ends the search: the folder is then not made.
    for (int n = 2; fs::exists(parent / name, error); ++n) name = "New Folder (" + std::to_string(n) + ")";
    if (!fs::create_directory(parent / name, error)) {
      fl_beep();  // the folder cannot take a new one
      return;
    }
    // List the parent again, now with the new folder.
    Fl_Tree_Item* item = self->tree_.first_selected_item();
    if (item != nullptr) item->user_data(nullptr);
    self->Reveal((parent / name).string());
  }

  Fl_Box title_;
  FolderTree tree_;
  Fl_Box fieldLabel_;
  Fl_Input field_;
  Fl_Button makeFolder_;
  Fl_Button ok_;  // the default button: Enter anywhere presses it
  Fl_Button cancel_;
  std::string titleText_;
  std::string shown_;  // the folder selected in the tree
  std::optional<std::string> answer_;
};

}  // namespace

std::optional<std::string> ChooseFolder(const std::string& ansiTitle, UINT flags, const std::optional<RECT>& over) {
  constexpr UINT kSupported = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  if (flags & ~kSupported) {
    std::fprintf(stderr, "FltkRenderer: folder browser flags 0x%X are not supported\n", flags & ~kSupported);
    std::abort();
  }
  std::string start = LastAnswer();
  std::error_code error;
  if (start.empty() || !IsFolder(start)) start = fs::current_path(error).string();
  if (error || start.empty()) start = "/";

  FolderBrowser browser(AnsiToUtf8(ansiTitle), start);
  // Centred over the owner (else the screen), within the work area of its screen.
  int x = 0, y = 0, w = 0, h = 0;
  if (over) {
    const int cx = (over->left + over->right) / 2, cy = (over->top + over->bottom) / 2;
    Fl::screen_work_area(x, y, w, h, cx, cy);
    browser.position(std::clamp(cx - browser.w() / 2, x, std::max(x, x + w - browser.w())),
                     std::clamp(cy - browser.h() / 2, y, std::max(y, y + h - browser.h())));
  } else {
    Fl::screen_work_area(x, y, w, h);
    browser.position(x + (w - browser.w()) / 2, y + (h - browser.h()) / 2);
  }
  browser.set_modal();
  browser.show();
  while (browser.shown()) Fl::wait();
  if (!browser.Answer()) return std::nullopt;
  LastAnswer() = *browser.Answer();
  return Utf8ToAnsi(*browser.Answer());
}

}  // namespace platform
