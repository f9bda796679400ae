// What a library put into the platform's process-wide tables, taken back as it unloads.
//
// A library that the host loads and unloads (dlopen, dlclose) registers window classes, hooks, timers with
// procedures, resources, runtime classes, clipboard data objects and more: entries that hold the addresses of its
// code and data. Once it is unmapped, such an entry calls into nothing, and a later load at another address finds
// the old entry and keeps it. The library's unload calls ReleaseLibraryRegistrations() while its code is still
// mapped: every table of the platform drops each entry whose procedure, object or bytes lie in the calling
// library (windows whose procedure or class-library object lies there are destroyed first), and the window
// classes registered under the library's instance or by its code go with them. Registration itself stays as it is: the walk costs
// nothing until the unload.
//
// Only the calling library is taken back: the address is its own return address, never one the caller names. The
// main program and the platform library never unload, so a call from them takes nothing back.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/wintypes.h"

namespace plat {

// The loaded segments of one shared library, and the instance handle its registrations were made under.
class LibraryImage {
 public:
  // The shared library that holds `address`; empty for the main program, the platform library and an address
  // in no loaded object.
  static LibraryImage Holding(const void* address, HINSTANCE instance);

  bool Empty() const { return spans_.empty(); }
  bool Contains(const void* address) const;
  // An object whose first word (its virtual table) lies in the library: the library's code answers its calls.
  bool HoldsObject(const void* object) const;
  HINSTANCE Instance() const { return instance_; }

 private:
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans_;  // [begin, end) of each loaded segment
  HINSTANCE instance_ = nullptr;
};

// Takes back everything the calling library registered (see above); `instance` is the handle its window classes
// were registered under (null: none). Safe to call more than once.
void ReleaseLibraryRegistrations(HINSTANCE instance);

namespace detail {
// Each table of the platform adds its taking back once, at the platform's load. Stage WindowsFirst runs before
// Tables, so that the classes of the windows destroyed are free to go.
enum class TakeBackStage { WindowsFirst, Tables };
bool AddLibraryTakeBack(TakeBackStage stage, void (*takeBack)(const LibraryImage&));
}  // namespace detail

}  // namespace plat
