// 32-bit Windows enters callbacks with the stack aligned to 4 bytes only, while code
// built with SSE2 keeps 16-byte values on the stack and reads them with instructions
// that fault on a misaligned address. Each kind of entry the programs give Windows is
// called here the way Windows may call it, through a thunk that leaves the stack 0, 4,
// 8 or 12 bytes off 16, and what runs inside must still find its 16-byte locals aligned.
// (64-bit Windows aligns every call to 16 bytes; there is nothing to check there.)
#include <windows.h>

#include <emmintrin.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#if defined(__i386__)
// uint32_t call_with_stack_offset(fn, args, count, offset): calls fn with `count` 32-bit
// arguments copied from `args`, with the stack pointer `offset` bytes below a 16-byte
// boundary at the call (0 is what this compiler's own calls give). Works for callees
// that pop their arguments (stdcall) and for those that leave them (cdecl).
extern "C" uint32_t call_with_stack_offset(const void* fn, const uint32_t* args, uint32_t count,
                                           uint32_t offset);
asm(R"(
  .text
  .globl _call_with_stack_offset
_call_with_stack_offset:
  pushl %ebp
  movl %esp, %ebp
  pushl %esi
  pushl %edi
  movl 12(%ebp), %esi
  movl 16(%ebp), %ecx
  leal 0(,%ecx,4), %eax
  movl %esp, %edi
  subl %eax, %edi
  subl $64, %edi
  andl $-16, %edi
  subl 20(%ebp), %edi
  movl %edi, %esp
  cld
  rep movsl
  call *8(%ebp)
  leal -8(%ebp), %esp
  popl %edi
  popl %esi
  popl %ebp
  ret
)");

namespace {

// What the last callback saw: its 16-byte local's distance from a 16-byte boundary, and
// the sum it computed with aligned SSE2 loads and stores.
uintptr_t g_misalignment = 99;
float g_sum = 0;

// A callback's work: a 16-byte-aligned local, read and written with aligned SSE2
// instructions. The address goes through an empty asm so the compiler cannot take its
// alignment on trust; a misaligned one is reported instead of faulting.
__attribute__((noinline)) void aligned_work(uint32_t seed) {
  alignas(16) float v[4] = {static_cast<float>(seed), 1, 2, 3};
  float* p = v;
  asm volatile("" : "+r"(p));
  g_misalignment = reinterpret_cast<uintptr_t>(p) % 16;
  if (g_misalignment != 0) return;
  const __m128 x = _mm_load_ps(p);
  _mm_store_ps(p, _mm_add_ps(x, x));
  g_sum = p[0] + p[1] + p[2] + p[3];
}

// One of each kind of entry, with its signature: what the programs hand to Windows.
LRESULT CALLBACK window_procedure(HWND, UINT message, WPARAM, LPARAM) {
  aligned_work(message);
  return 0;
}
INT_PTR CALLBACK dialog_procedure(HWND, UINT message, WPARAM, LPARAM) {
  aligned_work(message);
  return TRUE;
}
BOOL WINAPI console_handler(DWORD event) {
  aligned_work(event);
  return TRUE;
}
void CALLBACK wave_out_procedure(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  aligned_work(message);
}
DWORD WINAPI thread_start(LPVOID seed) {
  aligned_work(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(seed)));
  return 0;
}

struct Entry {
  const char* name;
  const void* function;
  uint32_t argument_count;
};
const Entry kEntries[] = {
    {"window procedure", reinterpret_cast<const void*>(&window_procedure), 4},
    {"dialog procedure", reinterpret_cast<const void*>(&dialog_procedure), 4},
    {"console handler", reinterpret_cast<const void*>(&console_handler), 1},
    {"waveOut callback", reinterpret_cast<const void*>(&wave_out_procedure), 5},
    {"thread start", reinterpret_cast<const void*>(&thread_start), 1},
};

TEST(StackAlignment, EveryEntryFindsItsLocalsAlignedFromAnyStack) {
  // The first argument is a handle (null), the second the seed the work starts from.
  const uint32_t arguments[5] = {0, 4, 0, 0, 0};
  for (const Entry& e : kEntries) {
    for (uint32_t offset : {0u, 4u, 8u, 12u}) {
      SCOPED_TRACE(std::string(e.name) + ", stack " + std::to_string(offset) + " bytes off");
      g_misalignment = 99;
      g_sum = 0;
      call_with_stack_offset(e.function, e.argument_count == 1 ? arguments + 1 : arguments,
                             e.argument_count, offset);
      EXPECT_EQ(g_misalignment, 0u);
      EXPECT_EQ(g_sum, 20.0f);  // (4 + 1 + 2 + 3) doubled
    }
  }
}

}  // namespace

#else
TEST(StackAlignment, EveryEntryFindsItsLocalsAlignedFromAnyStack) {
  GTEST_SKIP() << "64-bit Windows calls every entry with a 16-byte-aligned stack";
}
#endif
