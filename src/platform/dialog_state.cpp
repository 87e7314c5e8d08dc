/*
 * Keeps the check state, items and selection of each template control whose id is zero or more,
 * found by linear search. A call with an unknown id does nothing or returns the empty default.
 */
#include "platform/dialog.h"

DialogState::DialogState(const DialogTemplate& t) : template_(t) {
  for (int i = 0; i < t.control_count; ++i) {
    if (t.controls[i].id >= 0) controls_.push_back(Control{t.controls[i].id, 0, dlg::kNoSelection, {}});
  }
}

DialogState::Control* DialogState::find(int id) {
  for (Control& c : controls_) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

const DialogState::Control* DialogState::find(int id) const {
  return const_cast<DialogState*>(this)->find(id);
}

int DialogState::get_check(int id) const {
  const Control* c = find(id);
  return c != nullptr ? c->check : 0;
}

void DialogState::set_check(int id, int checked) {
  // Any nonzero value is stored as 1.
  if (Control* c = find(id)) c->check = checked != 0 ? 1 : 0;
}

void DialogState::add_string(int id, const char* text) {
  if (Control* c = find(id)) c->items.emplace_back(text);
}

void DialogState::set_selection(int id, int index) {
  Control* c = find(id);
  if (c == nullptr) return;
  // The index is checked against the items added so far, so strings must be added before
  // selecting. Index 2 with two items clears the selection.
  const bool valid = index >= 0 && index < static_cast<int>(c->items.size());
  c->selection = valid ? index : dlg::kNoSelection;
}

int DialogState::get_selection(int id) const {
  const Control* c = find(id);
  return c != nullptr ? c->selection : dlg::kNoSelection;
}

const std::vector<std::string>& DialogState::items(int id) const {
  // A static empty list, so the returned reference stays valid for unknown ids.
  static const std::vector<std::string> kNone;
  const Control* c = find(id);
  return c != nullptr ? c->items : kNone;
}

void DialogState::end(int result) {
  ended_ = true;
  result_ = result;
}
