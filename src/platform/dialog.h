// Modal dialogs: a template (controls, ids, positions in dialog units) as data, the
// controls' state, and a procedure driven by messages. The procedure is plain logic,
// so it runs without a window in tests; dialog_host shows the same dialog for real.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Message and notification numbers of the dialog protocol.
namespace dlg {
constexpr unsigned kInitDialog = 0x0110;  // sent once before the dialog shows
constexpr unsigned kCommand = 0x0111;     // low word: control id; high word: notification
constexpr unsigned kSelChange = 1;        // combo-box selection changed (notification)
constexpr unsigned kClicked = 0;          // button or check box clicked (notification)
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kNoSelection = -1;

constexpr uintptr_t make_command(int id, unsigned notification) {
  return (static_cast<uintptr_t>(notification) << 16) | (static_cast<uintptr_t>(id) & 0xFFFF);
}
constexpr int command_id(uintptr_t w) { return static_cast<int>(w & 0xFFFF); }
constexpr unsigned command_notification(uintptr_t w) { return static_cast<unsigned>((w >> 16) & 0xFFFF); }
}  // namespace dlg

enum class ControlKind { kDefaultButton, kButton, kLabel, kComboBox, kCheckBox };

struct DialogControl {
  ControlKind kind;
  int id;                   // -1 for labels
  const char* text;         // caption; empty for combo boxes
  int x, y, width, height;  // dialog units
  bool group;               // starts a group
  bool tab_stop;
};

struct DialogTemplate {
  int resource_id;
  const char* caption;
  int width, height;  // dialog units
  const char* font;
  int font_points;
  const DialogControl* controls;
  int control_count;
};

// The live state of one dialog's controls.
class DialogState {
 public:
  explicit DialogState(const DialogTemplate& t);

  const DialogTemplate& dialog_template() const { return template_; }

  // Check boxes.
  int get_check(int id) const;
  void set_check(int id, int checked);
  // Combo boxes.
  void add_string(int id, const char* text);
  void set_selection(int id, int index);  // out of range: no selection
  int get_selection(int id) const;        // kNoSelection when none
  const std::vector<std::string>& items(int id) const;

  void end(int result);
  bool ended() const { return ended_; }
  int result() const { return result_; }

 private:
  struct Control {
    int id = 0;
    int check = 0;
    int selection = dlg::kNoSelection;
    std::vector<std::string> items;
  };
  Control* find(int id);
  const Control* find(int id) const;

  DialogTemplate template_;
  std::vector<Control> controls_;
  bool ended_ = false;
  int result_ = 0;
};

// The dialog procedure: returns nonzero when it handled the message.
using DialogProc = intptr_t (*)(DialogState& dialog, unsigned message, uintptr_t wparam, intptr_t lparam);

// Shows the dialog modally in a small window of its own and returns the result the
// procedure ended it with. The close box and Escape send the Cancel command, Enter
// the OK command. Returns -1 with platform_last_error() set when it cannot be shown.
int run_dialog(const DialogTemplate& t, DialogProc proc);
