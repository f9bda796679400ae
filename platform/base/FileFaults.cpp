/*
 * Holds the process-wide fault hook and two byte cuts, for writes and for reservations, in one
 * never-freed object behind one mutex. FileFault copies the hook under the lock and calls it after
 * releasing it, so a hook may itself install another hook without deadlocking. Each cut counts
 * down the bytes still allowed. TakeCut shortens a call's size at the cut and returns the error,
 * clearing that error unless the cut lasts. The ready-made hooks compare paths after Trimmed
 * strips trailing slashes.
 */
#include "platform/base/FileFaults.h"

#include <cerrno>
#include <mutex>
#include <utility>

namespace plat {
namespace {

// A cut of a step's bytes: the bytes still to go, and the failure after them (0: none).
struct Cut {
  std::size_t after = 0;
  // Zero means no cut is active; TakeCut then leaves sizes alone.
  int error = 0;
  // When set, calls after the cut keep failing with a size of 0 instead of going through.
  bool lasts = false;
};

struct Hook {
  std::mutex mutex;
  FileFaultHook hook;
  Cut write;    // of writes in place (FileWriteCutScope)
  Cut reserve;  // of reservations of room (FileReserveCutScope)
};

Hook& TheHook() {
  static auto& hook = *new Hook;
  return hook;
}

std::string Trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Examples: "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileFaultHook SetFileFaultHook(FileFaultHook hook) {
  Hook& h = TheHook();
  std::lock_guard lock(h.mutex);
  return std::exchange(h.hook, std::move(hook));
}

int FileFault(FileStep step, const std::string& path) {
  FileFaultHook hook;
  {
    Hook& h = TheHook();
    std::lock_guard lock(h.mutex);
    hook = h.hook;
  }
  return hook ? hook(step, path) : 0;
}

bool FileFaultHookInstalled() noexcept {
  Hook& h = TheHook();
  std::lock_guard lock(h.mutex);
  return static_cast<bool>(h.hook);
}

namespace {

void SetCut(Cut Hook::*which, std::size_t bytes, int error, bool lasting) {
  Hook& h = TheHook();
  std::lock_guard lock(h.mutex);
  h.*which = {bytes, error, lasting};
}

int TakeCut(Cut Hook::*which, std::size_t& size) {
  Hook& h = TheHook();
  std::lock_guard lock(h.mutex);
  Cut& cut = h.*which;
  if (!cut.error) return 0;
  // Example with after = 10: a call of 4 leaves 6 and passes; a call of 8 is cut to 6 and fails. A
  // call of 0 bytes then passes, because 0 <= 0.
  if (size <= cut.after) {
    cut.after -= size;
    return 0;
  }
  size = cut.after;
  cut.after = 0;
  return cut.lasts ? cut.error : std::exchange(cut.error, 0);
}

}  // namespace

FileWriteCutScope::FileWriteCutScope(std::size_t bytes, int error, bool lasting) {
  SetCut(&Hook::write, bytes, error, lasting);
}

// Ending the scope clears the cut entirely; it does not restore a cut set before this scope.
FileWriteCutScope::~FileWriteCutScope() { SetCut(&Hook::write, 0, 0, false); }

int FileWriteCut(std::size_t& size) { return TakeCut(&Hook::write, size); }

FileReserveCutScope::FileReserveCutScope(std::size_t bytes, int error) {
  SetCut(&Hook::reserve, bytes, error, false);
}

FileReserveCutScope::~FileReserveCutScope() { SetCut(&Hook::reserve, 0, 0, false); }

int FileReserveCut(std::size_t& size) { return TakeCut(&Hook::reserve, size); }

FileFaultHook ReadOnlyFolderFaults(std::string folder) {
  folder = Trimmed(std::move(folder));
  return [folder](FileStep step, const std::string& path) {
    // CreateIn is asked about the folder itself, while Remove is asked about a file, so the file's
    // folder is what gets compared.
    if (step == FileStep::CreateIn && Trimmed(path) == folder) return EACCES;
    if (step == FileStep::Remove && FolderOf(Trimmed(path)) == folder) return EACCES;
    return 0;
  };
}

FileFaultHook ReadOnlyFileFaults(std::string file) {
  file = Trimmed(std::move(file));
  return [file](FileStep step, const std::string& path) {
    return step == FileStep::Modify && Trimmed(path) == file ? EACCES : 0;
  };
}

FileFaultHook FullDiskFaults() {
  return [](FileStep step, const std::string&) { return step == FileStep::Write || step == FileStep::Reserve ? ENOSPC : 0; };
}

}  // namespace plat
