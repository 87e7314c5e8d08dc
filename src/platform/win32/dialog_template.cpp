#include "platform/win32/dialog_template.h"

#include <cstring>

namespace {
class Writer {
 public:
  void word(uint16_t w) { words_.push_back(w); }
  void dword(uint32_t d) {
    word(static_cast<uint16_t>(d & 0xFFFF));
    word(static_cast<uint16_t>(d >> 16));
  }
  void dim(int v) { word(static_cast<uint16_t>(static_cast<int16_t>(v))); }
  // The texts are ASCII; each character becomes one UTF-16 unit, then a terminator.
  void text(const char* s) {
    for (const char* p = s != nullptr ? s : ""; *p != '\0'; ++p) word(static_cast<unsigned char>(*p));
    word(0);
  }
  void align4() {
    if (words_.size() % 2 != 0) word(0);
  }
  std::vector<uint16_t> take() { return std::move(words_); }

 private:
  std::vector<uint16_t> words_;
};

uint16_t class_atom(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel: return dlg_style::kStaticClass;
    case ControlKind::kComboBox: return dlg_style::kComboBoxClass;
    default: return dlg_style::kButtonClass;
  }
}
}  // namespace

uint32_t dialog_control_style(const DialogControl& c) {
  using namespace dlg_style;
  uint32_t style = kChild | kVisible;
  if (c.group) style |= kGroup;
  if (c.tab_stop) style |= kTabStop;
  switch (c.kind) {
    case ControlKind::kDefaultButton: return style | kDefPushButton;
    case ControlKind::kButton: return style | kPushButton;
    case ControlKind::kLabel: return style | kLeftText;
    case ControlKind::kComboBox: return style | kDropDownList | kVScroll | kAutoHScroll;
    case ControlKind::kCheckBox: return style | kAutoCheckBox;
  }
  return style;
}

std::vector<uint16_t> build_dialog_template(const DialogTemplate& t) {
  constexpr uint16_t kFontWeight = 400;
  Writer w;
  w.word(1);       // version of the extended layout
  w.word(0xFFFF);  // its signature
  w.dword(0);      // help id
  w.dword(dlg_style::kDialogEx);
  w.dword(dlg_style::kDialog);
  w.word(static_cast<uint16_t>(t.control_count));
  w.dim(0);  // x and y: the dialog is centred
  w.dim(0);
  w.dim(t.width);
  w.dim(t.height);
  w.word(0);  // no menu
  w.word(0);  // the default dialog class
  w.text(t.caption);
  w.word(static_cast<uint16_t>(t.font_points));
  w.word(kFontWeight);
  w.word(0);  // not italic; the default character set
  w.text(t.font);
  for (int i = 0; i < t.control_count; ++i) {
    const DialogControl& c = t.controls[i];
    w.align4();
    w.dword(0);  // help id
    w.dword(0);  // extended style
    w.dword(dialog_control_style(c));
    w.dim(c.x);
    w.dim(c.y);
    w.dim(c.width);
    w.dim(c.height);
    w.dword(static_cast<uint32_t>(c.id));  // labels: -1, "no id"
    w.word(0xFFFF);
    w.word(class_atom(c.kind));
    w.text(c.text);
    w.word(0);  // no creation data
  }
  return w.take();
}
