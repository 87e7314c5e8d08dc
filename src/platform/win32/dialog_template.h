// A dialog template as the system's dialog manager reads it from memory: the extended
// layout (header, caption, font, then each control, every one starting on a 4-byte
// boundary), built from our DialogTemplate. Any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog.h"

// Window and control styles the template uses (the system's values).
namespace dlg_style {
constexpr uint32_t kDialog =
    0x80c808c8;  // popup, caption, system menu, centred, modal frame, set font, fixed system
constexpr uint32_t kDialogEx = 0x00020000;  // static edge
constexpr uint32_t kChild = 0x40000000;
constexpr uint32_t kVisible = 0x10000000;
constexpr uint32_t kGroup = 0x00020000;
constexpr uint32_t kTabStop = 0x00010000;
constexpr uint32_t kVScroll = 0x00200000;
constexpr uint32_t kPushButton = 0x0;
constexpr uint32_t kDefPushButton = 0x1;
constexpr uint32_t kAutoCheckBox = 0x3;
constexpr uint32_t kLeftText = 0x0;
constexpr uint32_t kDropDownList = 0x3;
constexpr uint32_t kAutoHScroll = 0x40;
// Predefined control classes, by atom.
constexpr uint16_t kButtonClass = 0x0080;
constexpr uint16_t kStaticClass = 0x0082;
constexpr uint16_t kComboBoxClass = 0x0085;
}  // namespace dlg_style

// The style a control of this kind gets in the template.
uint32_t dialog_control_style(const DialogControl& c);

// The template, in 16-bit words; the buffer's start counts as 4-byte aligned (hand the
// system the vector's data, which is).
std::vector<uint16_t> build_dialog_template(const DialogTemplate& t);
