// Virtual-key codes: the numbering the input state's slots are defined by.
#pragma once

namespace vk {
constexpr int kLButton = 0x01;
constexpr int kRButton = 0x02;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPrior = 0x21;  // Page Up
constexpr int kNext = 0x22;   // Page Down
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int k0 = 0x30;  // digits 0x30..0x39
constexpr int kA = 0x41;  // letters 0x41..0x5A
constexpr int kF1 = 0x70;
constexpr int kF12 = 0x7B;
constexpr int kLShift = 0xA0;
constexpr int kRShift = 0xA1;
constexpr int kLControl = 0xA2;
constexpr int kRControl = 0xA3;
}  // namespace vk
