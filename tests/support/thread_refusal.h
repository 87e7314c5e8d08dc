// A process in which the system refuses new threads, to see what code does then.
#pragma once
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

// Caps this process's address space a few megabytes above what it maps now: no new
// thread's stack fits, small allocations still do. Only for a death test's child in
// the threadsafe style (a fresh process, holding no stacks of ended threads to reuse):
// the cap stays for the rest of the process. When a probe thread is still given, the
// premise fails: the child says so and exits with 3.
inline void refuse_new_threads() {
  unsigned long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t cap =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{4} << 20);
  const rlimit limit{cap, cap};
  try {
    if (setrlimit(RLIMIT_AS, &limit) == 0) std::thread([] {}).join();
  } catch (const std::system_error&) {
    return;  // refused, as wanted
  }
  std::fputs("the system still gives threads\n", stderr);
  std::_Exit(3);
}
#endif
