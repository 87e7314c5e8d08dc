// POSIX pipes and posix_spawnp. What goes to the program's standard input is written by
// a thread of ours (platform/pending_writes.h): a program that opens its inputs one after
// the other may wait for the second before it reads the first (ffmpeg reads about a
// quarter second of sound before its first frame), so the caller must be able to go on
// and feed the second input while writes to the first are pending.
#include "platform/piped_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/pending_writes.h"

extern char** environ;

struct PipedProgram {
  pid_t pid = -1;
  int input = -1;        // write end of its standard input
  int second = -1;       // write end of its descriptor 3
  PendingWrites writes;  // to its standard input
};

namespace {

// Room for a few frames in each pipe, so neither side waits for every write.
constexpr int kPipeBytes = 1 << 20;

void close_fd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

bool write_all(int fd, const unsigned char* b, size_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, b, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    b += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool spawn(PipedProgram* p, const std::vector<std::string>& argv, int in_read, int second_read, int* error) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_read, 0);
  posix_spawn_file_actions_adddup2(&actions, second_read, 3);
  // A process group of its own: Ctrl-C in the terminal reaches only us, and we end the
  // program by closing its input, so what it has made is completed.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  // Our ends of the pipes are close-on-exec, so the program sees only its own.
  *error = posix_spawnp(&p->pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return *error == 0;
}

}  // namespace

PipedProgram* piped_program_start(const std::vector<std::string>& argv, int pending, std::string* error,
                                  bool* missing) {
  *missing = false;
  int in[2], second[2];
  if (argv.empty() || pipe2(in, O_CLOEXEC) != 0) return *error = std::strerror(errno), nullptr;
  if (pipe2(second, O_CLOEXEC) != 0) {
    *error = std::strerror(errno);
    close(in[0]), close(in[1]);
    return nullptr;
  }
  fcntl(in[1], F_SETPIPE_SZ, kPipeBytes);
  fcntl(second[1], F_SETPIPE_SZ, kPipeBytes);
  // A program that goes away must not kill us with SIGPIPE: the write reports it.
  signal(SIGPIPE, SIG_IGN);
  auto* p = new PipedProgram{};
  int spawn_error = 0;
  const bool started = spawn(p, argv, in[0], second[0], &spawn_error);
  close(in[0]);
  close(second[0]);
  if (!started) {
    *missing = spawn_error == ENOENT;
    *error = std::strerror(spawn_error);
    close(in[1]), close(second[1]);
    delete p;
    return nullptr;
  }
  p->input = in[1];
  p->second = second[1];
  try {
    pending_writes_start(&p->writes, pending,
                         [p](const unsigned char* b, size_t n) { return write_all(p->input, b, n); });
  } catch (const std::system_error& e) {
    // Nothing could be fed without the writer: the program sees its inputs end, and ends.
    *error = std::string("cannot start the writing thread: ") + e.what();
    close_fd(&p->input), close_fd(&p->second);
    waitpid(p->pid, nullptr, 0);
    delete p;
    return nullptr;
  }
  return p;
}

std::string piped_program_next_second_argument() { return "pipe:3"; }

std::string piped_program_second_input(const PipedProgram* p) {
  return "/dev/fd/" + std::to_string(p->second);
}

bool piped_program_write(PipedProgram* p, const void* bytes, size_t count) {
  return pending_writes_add(&p->writes, bytes, count);
}

PipedProgramEnd piped_program_finish(PipedProgram* p) {
  const bool written = pending_writes_finish(&p->writes);
  close_fd(&p->input);
  close_fd(&p->second);
  int raw = 0;
  while (waitpid(p->pid, &raw, 0) < 0 && errno == EINTR) {
  }
  PipedProgramEnd end;
  end.write_failed = !written;
  delete p;
  if (WIFEXITED(raw)) end.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) end.signal = WTERMSIG(raw);
  return end;
}
