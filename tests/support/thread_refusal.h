// A process in which the system refuses new threads, to see what code does then.
#pragma once
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <system_error>
#include <thread>

// Caps this process's address space a few megabytes above what it maps now: no new
// thread's stack fits, small allocations still do. Only for a death test's child in
// the threadsafe style (a fresh process, holding no stacks of ended threads to reuse):
// the cap stays for the rest of the process. True when a probe thread was refused.
inline bool refuse_new_threads() {
  unsigned long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t cap =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{4} << 20);
  const rlimit limit{cap, cap};
  if (setrlimit(RLIMIT_AS, &limit) != 0) return false;
  try {
    std::thread([] {}).join();
    return false;
  } catch (const std::system_error&) {
    return true;
  }
}
#endif
