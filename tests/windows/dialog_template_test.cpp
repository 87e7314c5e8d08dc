// The in-memory template read back word by word, as the dialog manager reads it: a
// misplaced field or a missing alignment shifts everything after it.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/dialog_template.h"
#include "sys/setup_dialog.h"

namespace {
// Walks the built words front to back with a cursor. Reading past the end yields 0xDEAD, so a
// short template fails an expectation instead of indexing out of range.
class Reader {
 public:
  explicit Reader(const std::vector<uint16_t>& words) : w_(words) {}
  uint16_t word() { return at_ < w_.size() ? w_[at_++] : 0xDEAD; }
  // Low word first: words 0x0000 then 0x0002 read as 0x00020000.
  uint32_t dword() {
    const uint32_t low = word();
    return low | (static_cast<uint32_t>(word()) << 16);
  }
  // Dimensions are signed 16-bit dialog units, so the word 0xFFFF reads as -1.
  int16_t dim() { return static_cast<int16_t>(word()); }
  std::string text() {
    std::string s;
    for (uint16_t c = word(); c != 0 && at_ <= w_.size(); c = word()) s += static_cast<char>(c);
    return s;
  }
  // Items start on 4-byte boundaries, which means an even word index, so at most one padding word
  // is skipped.
  void align4() {
    if (at_ % 2 != 0) ++at_;
  }
  size_t at() const { return at_; }

 private:
  const std::vector<uint16_t>& w_;
  size_t at_ = 0;
};
}  // namespace

TEST(DialogTemplate, TheSetupDialogReadsBackAsBuilt) {
  const DialogTemplate& t = kSetupDialogTemplate;
  const std::vector<uint16_t> words = build_dialog_template(t);
  Reader r(words);
  // The extended template header starts with the version word and the 0xFFFF signature, then the
  // help id, extended style and style.
  EXPECT_EQ(r.word(), 1);
  EXPECT_EQ(r.word(), 0xFFFF);
  EXPECT_EQ(r.dword(), 0u);
  EXPECT_EQ(r.dword(), 0x00020000u);  // static edge
  EXPECT_EQ(r.dword(), 0x80c808c8u);
  // This is asserted, not expected, because a wrong count would leave the per-control reads below
  // out of step.
  ASSERT_EQ(r.word(), 9);
  // The dialog's x and y are read only to move past them.
  r.dim();
  r.dim();
  EXPECT_EQ(r.dim(), 183);
  EXPECT_EQ(r.dim(), 148);
  EXPECT_EQ(r.word(), 0);  // menu
  EXPECT_EQ(r.word(), 0);  // class
  EXPECT_EQ(r.text(), "Display Setup");
  EXPECT_EQ(r.word(), 8);
  EXPECT_EQ(r.word(), 400);
  EXPECT_EQ(r.word(), 0);
  EXPECT_EQ(r.text(), "MS Shell Dlg");
  // Each item holds a help id, extended style, style, four dimensions, a 32-bit id, the class as
  // 0xFFFF plus a predefined atom, its text and a zero extra count.
  for (int i = 0; i < t.control_count; ++i) {
    const DialogControl& c = t.controls[i];
    SCOPED_TRACE(c.text);
    r.align4();
    EXPECT_EQ(r.dword(), 0u);
    EXPECT_EQ(r.dword(), 0u);
    const uint32_t style = r.dword();
    EXPECT_EQ(style & 0x50000000u, 0x50000000u);  // a visible child
    EXPECT_EQ((style & 0x00010000u) != 0, c.tab_stop);
    EXPECT_EQ(r.dim(), c.x);
    EXPECT_EQ(r.dim(), c.y);
    EXPECT_EQ(r.dim(), c.width);
    EXPECT_EQ(r.dim(), c.height);
    EXPECT_EQ(static_cast<int32_t>(r.dword()), c.id);
    EXPECT_EQ(r.word(), 0xFFFF);
    const uint16_t atom = r.word();
    EXPECT_EQ(atom, c.kind == ControlKind::kComboBox ? 0x85 : c.kind == ControlKind::kLabel ? 0x82 : 0x80);
    EXPECT_EQ(r.text(), c.text);
    EXPECT_EQ(r.word(), 0);
  }
  // Every word must be consumed; a stray or missing word leaves the cursor short of the end or
  // past it.
  EXPECT_EQ(r.at(), words.size());
}
