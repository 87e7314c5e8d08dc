/*
 * Chooses and prepares the folder for debug.txt: --log-dir wins, then the user's state folder when
 * asked for, else the working directory, given as an empty path. open_log resolves the folder,
 * makes it when a path was chosen, opens the log there, and prints one stderr line for whichever
 * step failed. State-folder levels are made one at a time, each new one owner-only; a --log-dir
 * folder is made with create_directories and the system's default permissions.
 */
#include "app/log_location.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/files.h"
#include "sys/log.h"

namespace fs = std::filesystem;

namespace {

// Makes each missing folder of `dir` readable by its owner only, as the state folder's
// convention asks; folders that exist are left as they are.
bool make_private_directories(const fs::path& dir, std::error_code& error) {
  fs::path partial;
  for (const fs::path& part : dir) {
    partial /= part;
    if (fs::is_directory(partial, error)) continue;
    // create_directory returns false with no error when the folder already exists, so only a set
    // error stops the walk.
    if (!fs::create_directory(partial, error) && error) return false;
    // Only folders made here get owner-only permissions.
    fs::permissions(partial, fs::perms::owner_all, error);
    if (error) return false;
  }
  return true;
}

bool make_log_directory(const Options& options, const fs::path& dir) {
  std::error_code error;
  const bool made = options.log_to_state_dir ? make_private_directories(dir, error)
                                             : (fs::create_directories(dir, error), !error);
  if (made) return true;
  std::fprintf(stderr, "kelvaron: cannot make the log folder %s: %s\n", utf8_of_path(dir).c_str(),
               error.message().c_str());
  return false;
}

}  // namespace

fs::path log_directory(const Options& options, std::string* error) {
  if (options.log_dir) return path_from_utf8(*options.log_dir);
  if (!options.log_to_state_dir) return {};
  const fs::path state = user_state_directory();
  if (state.empty()) {
    *error = "no state folder for the log: neither XDG_STATE_HOME nor HOME is an absolute path";
    return {};
  }
  return state / "kelvaron";
}

bool open_log(const Options& options) {
  std::string error;
  const fs::path dir = log_directory(options, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "kelvaron: %s (--log-dir DIR names one)\n", error.c_str());
    return false;
  }
  // An empty path is the working directory, which already exists, so nothing is made.
  if (!dir.empty() && !make_log_directory(options, dir)) return false;
  if (log_open_in(utf8_of_path(dir).c_str()) != 0) return true;
  // errno is saved before utf8_of_path and fprintf run, since they may change it.
  const int reason = errno;
  if (!dir.empty()) {
    std::fprintf(stderr, "kelvaron: cannot create debug.txt in %s: %s\n", utf8_of_path(dir).c_str(),
                 std::strerror(reason));
    return false;
  }
  std::fprintf(stderr, "kelvaron: cannot create debug.txt in %s: %s (--log-dir DIR puts it elsewhere)\n",
               utf8_of_path(current_directory()).c_str(), std::strerror(reason));
  return false;
}
