// Shows a DialogState as a real modal dialog, from the in-memory template. The
// procedure works on the DialogState; around each message the host copies the
// controls' state into it and the procedure's changes back to the controls.
#include <windows.h>

#include <cstdio>

#include "platform/dialog.h"
#include "platform/video.h"
#include "platform/win32/backend.h"
#include "platform/win32/dialog_template.h"

namespace {
struct Session {
  DialogState* state;
  DialogProc proc;
};

// What the user changed in the controls, into the state.
void read_controls(HWND dialog, DialogState& state) {
  const DialogTemplate& t = state.dialog_template();
  for (int i = 0; i < t.control_count; ++i) {
    const DialogControl& c = t.controls[i];
    if (c.kind == ControlKind::kCheckBox) {
      state.set_check(c.id, IsDlgButtonChecked(dialog, c.id) == BST_CHECKED ? 1 : 0);
    } else if (c.kind == ControlKind::kComboBox) {
      const LRESULT sel = SendDlgItemMessageA(dialog, c.id, CB_GETCURSEL, 0, 0);
      state.set_selection(c.id, sel == CB_ERR ? dlg::kNoSelection : static_cast<int>(sel));
    }
  }
}

void write_combo(HWND dialog, const DialogState& state, int id) {
  const auto& items = state.items(id);
  const LRESULT count = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
  if (count != static_cast<LRESULT>(items.size())) {
    SendDlgItemMessageA(dialog, id, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
      SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
  }
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(state.get_selection(id)), 0);
}

// What the procedure changed in the state, onto the controls.
void write_controls(HWND dialog, const DialogState& state) {
  const DialogTemplate& t = state.dialog_template();
  for (int i = 0; i < t.control_count; ++i) {
    const DialogControl& c = t.controls[i];
    if (c.kind == ControlKind::kCheckBox) {
      CheckDlgButton(dialog, c.id, state.get_check(c.id) != 0 ? BST_CHECKED : BST_UNCHECKED);
    } else if (c.kind == ControlKind::kComboBox) {
      write_combo(dialog, state, c.id);
    }
  }
}

INT_PTR CALLBACK host_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lparam);
    auto* s = reinterpret_cast<Session*>(lparam);
    s->proc(*s->state, dlg::kInitDialog, 0, 0);
    write_controls(dialog, *s->state);
    return TRUE;
  }
  auto* s = reinterpret_cast<Session*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (s == nullptr || message != WM_COMMAND) return FALSE;
  // Escape and the close box arrive here as the Cancel command, Enter as OK.
  read_controls(dialog, *s->state);
  s->proc(*s->state, dlg::kCommand, static_cast<uintptr_t>(wparam), static_cast<intptr_t>(lparam));
  if (s->state->ended()) {
    EndDialog(dialog, s->state->result());
  } else {
    write_controls(dialog, *s->state);
  }
  return TRUE;
}
}  // namespace

int run_dialog(const DialogTemplate& t, DialogProc proc) {
  if (!desktop_visible()) {
    platform_set_error(
        "cannot show the setup dialog: this program runs where no desktop is shown (a service, or started "
        "over a remote shell); --no-setup runs without the dialog");
    return -1;
  }
  const std::vector<uint16_t> words = build_dialog_template(t);
  DialogState state(t);
  Session session{&state, proc};
  const INT_PTR result =
      DialogBoxIndirectParamW(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                              nullptr, host_proc, reinterpret_cast<LPARAM>(&session));
  if (result == -1) {
    char text[128];
    std::snprintf(text, sizeof text, "cannot show the setup dialog (error %lu)", GetLastError());
    platform_set_error(text);
    return -1;
  }
  return static_cast<int>(result);
}
