// Windows: CreateProcessW, an anonymous pipe on the program's standard input and a named
// pipe for its second input. Windows programs have no descriptor 3, so the program opens
// the second input by name, as a client of a pipe we make before starting it: one
// instance, local clients only, with the default security (only this user may open it).
// Our sound sink also writes to a named file, so it gets a pipe of its own, and a thread
// of ours carries what it writes over to the program's pipe once the program has opened
// it. Neither side waits for the other that way: the program opens its standard input
// first, may read a frame from it before it opens the second input, and our sink may
// write before the program has opened anything.
// What goes to the standard input is written by a thread of ours, as on POSIX systems
// (see the notes there, and platform/pending_writes.h).
#include <windows.h>

#include <system_error>
#include <thread>

#include "platform/pending_writes.h"
#include "platform/piped_program.h"
#include "platform/win32/command_line.h"

struct PipedProgram {
  HANDLE process = nullptr;
  HANDLE input = nullptr;   // write end of its standard input
  HANDLE second = nullptr;  // the named pipe it reads its second input from (server end)
  HANDLE sink = nullptr;    // the named pipe our sink writes into (server end)
  HANDLE stop = nullptr;    // set when finishing: nothing more will connect
  std::string sink_name;
  PendingWrites writes;  // to its standard input
  std::thread relay;
};

namespace {

// Room for a few frames, and for the sound of a few seconds, in the pipes.
constexpr DWORD kPipeBytes = 1 << 20;
constexpr DWORD kRelayBytes = 1 << 16;

int g_started = 0;  // programs started so far: the number in the next pipes' names

std::string pipe_name(int number, const char* suffix) {
  return "\\\\.\\pipe\\kelvaron-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(number) +
         suffix;
}

std::string message_of(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = n > 0 ? command_line_utf8(text) : "error " + std::to_string(code);
  LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == '.')) out.pop_back();
  return out;
}

void close_handle(HANDLE* h) {
  if (*h != nullptr && *h != INVALID_HANDLE_VALUE) CloseHandle(*h);
  *h = nullptr;
}

// One instance, for this machine only, carrying bytes one way (`access`); its I/O
// overlapped so that waiting for its client can also end on other events. A name
// someone else has taken already fails.
HANDLE make_named_pipe(const std::string& name, DWORD access) {
  return CreateNamedPipeW(command_line_wide(name).c_str(),
                          access | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                          PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                          kPipeBytes, kPipeBytes, 0, nullptr);
}

// Waits for an overlapped operation begun on `h`, or for one of `others` (then cancels
// it): true when the operation completed, with the bytes it moved.
bool finish_io(HANDLE h, OVERLAPPED* o, BOOL begun, const HANDLE* others, DWORD count, DWORD* moved) {
  if (!begun) {
    const DWORD error = GetLastError();
    if (error == ERROR_PIPE_CONNECTED) return true;  // a connect its client had made already
    if (error != ERROR_IO_PENDING) return false;
  }
  HANDLE events[3] = {o->hEvent, nullptr, nullptr};
  for (DWORD i = 0; i < count && i < 2; ++i) events[i + 1] = others[i];
  const DWORD woke = WaitForMultipleObjects(count + 1, events, FALSE, INFINITE);
  if (woke != WAIT_OBJECT_0) {
    CancelIoEx(h, o);
    GetOverlappedResult(h, o, moved, TRUE);
    return false;
  }
  return GetOverlappedResult(h, o, moved, FALSE) != 0;
}

// An OVERLAPPED for a new operation that signals `event`, cleared of the last one's.
OVERLAPPED overlapped(HANDLE event) {
  ResetEvent(event);
  OVERLAPPED o{};
  o.hEvent = event;
  return o;
}

bool connect(HANDLE pipe, HANDLE event, const HANDLE* others, DWORD count) {
  OVERLAPPED o = overlapped(event);
  DWORD ignored = 0;
  return finish_io(pipe, &o, ConnectNamedPipe(pipe, &o), others, count, &ignored);
}

// Carries what our sink writes over to the program, from the moment both have opened
// their pipes until our sink closes its own. Ending the program's pipe is its end of
// input; a program that goes away, or never opens its pipe, fails the sink's writes.
void relay(PipedProgram* p) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE stop_or_gone[2] = {p->stop, p->process};
  std::vector<unsigned char> buffer(kRelayBytes);
  bool open = event != nullptr && connect(p->sink, event, stop_or_gone, 1) &&
              connect(p->second, event, stop_or_gone, 2);
  while (open) {
    OVERLAPPED o = overlapped(event);
    DWORD n = 0;
    // Ends when our sink has closed its end (all is carried over), or the program is gone.
    if (!finish_io(p->sink, &o, ReadFile(p->sink, buffer.data(), kRelayBytes, nullptr, &o), &p->process, 1,
                   &n))
      break;
    for (DWORD done = 0; open && done < n;) {
      OVERLAPPED w = overlapped(event);
      DWORD wrote = 0;
      open = finish_io(p->second, &w, WriteFile(p->second, buffer.data() + done, n - done, nullptr, &w),
                       &p->process, 1, &wrote) &&
             wrote > 0;
      done += wrote;
    }
  }
  // Its end of input; and our sink, still writing, is told the program is gone.
  FlushFileBuffers(p->second);
  close_handle(&p->second);
  close_handle(&p->sink);
  if (event != nullptr) CloseHandle(event);
}

bool write_all(HANDLE h, const unsigned char* b, size_t count) {
  while (count > 0) {
    DWORD n = 0;
    const DWORD chunk = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
    if (!WriteFile(h, b, chunk, &n, nullptr) || n == 0) return false;
    b += n;
    count -= n;
  }
  return true;
}

// The program's standard input: the read end inheritable, ours not.
bool make_input_pipe(HANDLE* read_end, HANDLE* write_end) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (!CreatePipe(read_end, write_end, &inherit, kPipeBytes)) return false;
  SetHandleInformation(*write_end, HANDLE_FLAG_INHERIT, 0);
  return true;
}

// An inheritable copy of one of our standard handles, for the program; null where we
// have none.
HANDLE inheritable_copy(DWORD which) {
  HANDLE ours = GetStdHandle(which);
  HANDLE copy = nullptr;
  if (ours == nullptr || ours == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), ours, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return copy;
}

// Starts `program` with `argv` as its command line, the read end of `input` as its
// standard input and copies of our own output and errors as its. It inherits only those.
bool spawn(PipedProgram* p, const std::wstring& program, const std::vector<std::string>& argv, HANDLE input,
           DWORD* error) {
  std::wstring line = command_line_wide(command_line_join(argv));
  STARTUPINFOEXW start{};
  start.StartupInfo.cb = sizeof(start);
  start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  start.StartupInfo.hStdInput = input;
  start.StartupInfo.hStdOutput = inheritable_copy(STD_OUTPUT_HANDLE);
  start.StartupInfo.hStdError = inheritable_copy(STD_ERROR_HANDLE);
  HANDLE inherited[3] = {input};
  DWORD count = 1;
  for (HANDLE h : {start.StartupInfo.hStdOutput, start.StartupInfo.hStdError}) {
    if (h != nullptr) inherited[count++] = h;
  }
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<unsigned char> attributes(size);
  start.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  const bool listed = InitializeProcThreadAttributeList(start.lpAttributeList, 1, 0, &size);
  bool ok = listed && UpdateProcThreadAttribute(start.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                inherited, count * sizeof(HANDLE), nullptr, nullptr);
  // A process group of its own: Ctrl-C in the console reaches only us, and we end the
  // program by closing its input, so what it has made is completed. Without a console
  // of ours it gets none (no window of its own).
  DWORD flags = EXTENDED_STARTUPINFO_PRESENT | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT;
  if (GetConsoleWindow() == nullptr) flags |= CREATE_NO_WINDOW;
  PROCESS_INFORMATION started{};
  ok = ok && CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                            &start.StartupInfo, &started);
  *error = ok ? 0 : GetLastError();
  if (listed) DeleteProcThreadAttributeList(start.lpAttributeList);
  close_handle(&start.StartupInfo.hStdOutput);
  close_handle(&start.StartupInfo.hStdError);
  if (!ok) return false;
  CloseHandle(started.hThread);
  p->process = started.hProcess;
  return true;
}

void release(PipedProgram* p) {
  close_handle(&p->input);
  close_handle(&p->second);
  close_handle(&p->sink);
  close_handle(&p->stop);
  close_handle(&p->process);
  delete p;
}

}  // namespace

std::string piped_program_next_second_argument() { return pipe_name(g_started, ""); }

PipedProgram* piped_program_start(const std::vector<std::string>& argv, int pending, std::string* error,
                                  bool* missing) {
  *missing = false;
  const int number = g_started++;
  if (argv.empty()) return *error = "no program given", nullptr;
  const std::wstring program = command_line_find_program(argv[0]);
  if (program.empty()) {
    *missing = true;
    *error = "no program " + argv[0] + " found";
    return nullptr;
  }
  auto* p = new PipedProgram{};
  p->sink_name = pipe_name(number, "-sink");
  p->second = make_named_pipe(pipe_name(number, ""), PIPE_ACCESS_OUTBOUND);
  p->sink = make_named_pipe(p->sink_name, PIPE_ACCESS_INBOUND);
  p->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE input_read = nullptr;
  if (p->second == INVALID_HANDLE_VALUE || p->sink == INVALID_HANDLE_VALUE || p->stop == nullptr ||
      !make_input_pipe(&input_read, &p->input)) {
    *error = "cannot make its pipes: " + message_of(GetLastError());
    release(p);
    return nullptr;
  }
  DWORD spawn_error = 0;
  const bool ok = spawn(p, program, argv, input_read, &spawn_error);
  CloseHandle(input_read);
  if (!ok) {
    *missing = spawn_error == ERROR_FILE_NOT_FOUND || spawn_error == ERROR_PATH_NOT_FOUND;
    *error = message_of(spawn_error);
    release(p);
    return nullptr;
  }
  try {
    pending_writes_start(&p->writes, pending,
                         [p](const unsigned char* b, size_t n) { return write_all(p->input, b, n); });
    p->relay = std::thread(relay, p);
  } catch (const std::system_error& e) {
    // Nothing could be fed without them: the program sees its inputs end, and ends.
    *error = std::string("cannot start the writing thread: ") + e.what();
    pending_writes_finish(&p->writes);
    close_handle(&p->input);
    close_handle(&p->second);
    WaitForSingleObject(p->process, INFINITE);
    release(p);
    return nullptr;
  }
  return p;
}

std::string piped_program_second_input(const PipedProgram* p) { return p->sink_name; }

bool piped_program_write(PipedProgram* p, const void* bytes, size_t count) {
  return pending_writes_add(&p->writes, bytes, count);
}

PipedProgramEnd piped_program_finish(PipedProgram* p) {
  const bool written = pending_writes_finish(&p->writes);
  close_handle(&p->input);
  // Our sink has closed its end; a pipe nobody opened has no more to wait for.
  SetEvent(p->stop);
  p->relay.join();
  WaitForSingleObject(p->process, INFINITE);
  DWORD code = 0;
  PipedProgramEnd end;
  end.write_failed = !written;
  if (GetExitCodeProcess(p->process, &code)) end.status = static_cast<int>(code);
  release(p);
  return end;
}
