#include "platform/fltk/ComboWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>
#include <strings.h>

#include <algorithm>
#include <vector>

#include "platform/fltk/WindowsLook.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/ComboBox.h"
#include "platform/win32/Messages.h"

namespace platform {

namespace {

// A list item as a menu label: '&' and '@' would otherwise be read as a
// shortcut mark and a symbol.
std::string MenuLabel(const std::string& ansiItem) {
  std::string label;
  for (char c : AnsiToUtf8(ansiItem)) {
    if (c == '&' || c == '@') label += c;
    label += c;
  }
  return label;
}

}  // namespace

class ComboWidget::Field : public Fl_Input {
 public:
  Field(ComboWidget* combo) : Fl_Input(0, 0, 0, 0), combo_(combo) {
    box(FL_FLAT_BOX);
    color(look::kWindow);
    selection_color(look::kSelection);
    textfont(look::kFont);
    textsize(look::kFontSize);
    when(FL_WHEN_CHANGED);
  }

  int handle(int event) override {
    if (event == FL_KEYBOARD) {
      const int key = Fl::event_key();
      if (key == FL_F + 4 || (key == FL_Down && Fl::event_alt())) {
        combo_->DropDown();
        return 1;
      }
      if (key == FL_Up || key == FL_Down) {
        combo_->Step(key == FL_Up ? -1 : 1);
        return 1;
      }
    }
    return Fl_Input::handle(event);
  }

 private:
  ComboWidget* combo_;
};

class ComboWidget::Arrow : public Fl_Widget {
 public:
  Arrow(ComboWidget* combo) : Fl_Widget(0, 0, 0, 0), combo_(combo) { clear_visible_focus(); }

  void draw() override {
    fl_color(look::kFace);
    fl_rectf(x(), y(), w(), h());
    if (combo_->dropped_) {
      fl_color(look::kShadow3d);
      fl_rect(x(), y(), w(), h());
    } else {
      look::DrawRaisedEdge(x(), y(), w(), h());
    }
    const int shift = combo_->dropped_ ? 1 : 0;
    const int cx = x() + w() / 2 + shift, cy = y() + h() / 2 + shift;
    fl_color(active_r() ? look::kText : look::kGrayText);
    fl_polygon(cx - 4, cy - 2, cx + 4, cy - 2, cx, cy + 2);
  }

  int handle(int event) override {
    if (event == FL_PUSH) {
      combo_->DropDown();
      return 1;
    }
    return Fl_Widget::handle(event);
  }

 private:
  ComboWidget* combo_;
};

ComboWidget::ComboWidget(const ControlView& view, InputSink sink) : Fl_Group(0, 0, 0, 0), sink_(std::move(sink)) {
  field_ = new Field(this);
  arrow_ = new Arrow(this);
  // A child, so that the list drops down from the combo box's place in its window.
  listStyle_ = new Fl_Menu_Button(0, 0, 0, 0);
  listStyle_->hide();
  end();
  resizable(nullptr);
  field_->callback(
      [](Fl_Widget*, void* data) {
        auto* self = static_cast<ComboWidget*>(data);
        InputEvent event = MakeInput(InputEvent::Kind::EditText, self->view_.id);
        event.text = Utf8ToAnsi(self->field_->value());
        self->sink_(std::move(event));
      },
      this);

  listStyle_->box(FL_BORDER_BOX);
  listStyle_->down_box(FL_FLAT_BOX);
  listStyle_->color(look::kWindow);
  listStyle_->selection_color(look::kSelection);
  listStyle_->textfont(look::kFont);
  listStyle_->textsize(look::kFontSize);
  Apply(view);
}

void ComboWidget::Apply(const ControlView& view) {
  view_ = view;
  const std::string text = AnsiToUtf8(view.text);
  if (text != field_->value()) field_->value(text.c_str());
  if (view.style & WS_TABSTOP)
    field_->set_visible_focus();
  else
    field_->clear_visible_focus();
  redraw();
}

bool ComboWidget::IsTabStop() const { return (view_.style & WS_TABSTOP) != 0; }

void ComboWidget::resize(int X, int Y, int W, int H) {
  // Only the closed field is a widget; the list is a pop-up.
  H = std::min(H, kComboFieldHeight);
  Fl_Widget::resize(X, Y, W, H);
  const int arrowWidth = std::min(look::kComboArrowWidth, std::max(0, W - 4));
  arrow_->resize(X + W - 2 - arrowWidth, Y + 2, arrowWidth, H - 4);
  field_->resize(X + 3, Y + 3, std::max(0, W - 6 - arrowWidth), H - 6);
}

void ComboWidget::draw() {
  fl_color(look::kWindow);
  fl_rectf(x() + 2, y() + 2, w() - 4, h() - 4);
  look::DrawSunkenEdge(x(), y(), w(), h());
  draw_child(*field_);
  draw_child(*arrow_);
}

void ComboWidget::DropDown() {
  if (view_.items.empty() || dropped_) return;
  std::vector<std::string> labels;
  for (const std::string& item : view_.items) labels.push_back(MenuLabel(item));
  std::vector<Fl_Menu_Item> menu(labels.size() + 1);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    menu[i].text = labels[i].c_str();
    menu[i].labelfont_ = look::kFont;
    menu[i].labelsize_ = look::kFontSize;
    menu[i].labelcolor_ = look::kText;
  }
  dropped_ = true;
  arrow_->redraw();
  field_->take_focus();
  const Fl_Menu_Item* picked = menu[0].pulldown(x(), y(), w(), h(), nullptr, listStyle_);
  dropped_ = false;
  arrow_->redraw();
  if (picked != nullptr) Select(static_cast<int>(picked - menu.data()));
}

void ComboWidget::Step(int delta) {
  const int count = static_cast<int>(view_.items.size());
  if (count == 0) return;
  int current = view_.selection;
  if (current < 0) {
    for (int i = 0; i < count && current < 0; ++i) {
      if (strcasecmp(view_.items[i].c_str(), view_.text.c_str()) == 0) current = i;
    }
  }
  const int next = current < 0 ? 0 : std::clamp(current + delta, 0, count - 1);
  if (next != current) Select(next);
}

void ComboWidget::Select(int index) {
  view_.selection = index;
  InputEvent event = MakeInput(InputEvent::Kind::SelectItem, view_.id);
  event.index = index;
  sink_(std::move(event));
}

}  // namespace platform
