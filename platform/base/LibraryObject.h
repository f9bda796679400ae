// Process-wide objects of a library's code that the process's end never destroys, and that go with the library's
// code when the host unloads it.
//
// An object of static storage with a destructor goes as the exit handlers run, on whatever thread calls exit, while
// the process's other threads still run: the main thread drawing a window reaches it after it went. An object made
// here is kept by the platform instead (`static auto& x = plat::MakeLibraryObject<T>(...);`): the process's end
// leaves it, reachable, to the last. Its library's end function frees it as the library unloads (dlclose), by
// ReleaseLibraryObjects: so a library loaded again does not find, nor leak, the objects of its last load. The
// library is known by the release function's address, which the template instantiates in the library whose code
// makes the object: an object made by the main program's code is never freed.
//
// The cost is one entry in a table at the object's first use; nothing at any later use.
#pragma once

#include <utility>

namespace plat {

// Keeps `object` until ReleaseLibraryObjects of the library that holds `release`, which then runs release(object); a
// null release keeps it to the process's end.
void KeepLibraryObject(void* object, void (*release)(void*));

// Keeps an object the caller made with new (a class whose constructor only it may call), as above; its destructor
// must be public. The reference stays valid to the process's end, or to the library's unload.
template <class T>
T& KeepLibraryObject(T* object) {
  KeepLibraryObject(const_cast<void*>(static_cast<const void*>(object)), [](void* kept) { delete static_cast<T*>(kept); });
  return *object;
}

// Makes a T and keeps it (`static auto& x = plat::MakeLibraryObject<T>(...);`).
template <class T, class... Args>
T& MakeLibraryObject(Args&&... args) {
  return KeepLibraryObject(new T(std::forward<Args>(args)...));
}

// A T made and kept as a library loads, at the place init_priority gives it among the library's static objects (which
// the attribute takes only for objects of class type): `plat::LibraryObjectAtLoad<T> x __attribute__((init_priority(N)));`.
// Trivially destructible: the process's end leaves it.
template <class T>
struct LibraryObjectAtLoad {
  T& object = MakeLibraryObject<T>();
};

// Called by a library's end function as the host unloads it: frees what the calling library's code kept, the latest
// made first. Only the caller's own library (found from its return address); from the main program or the platform
// library, nothing.
void ReleaseLibraryObjects();

// Called by a library's end function at the process's end instead: what the calling library kept stays, to the
// process's last act, also should the library be unmapped before (a host's object that unloads it as the exit
// handlers run); no later unload frees it.
void KeepLibraryObjectsToTheEnd();

}  // namespace plat
