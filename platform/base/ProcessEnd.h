// Work that runs at the process's end before any object with static storage duration is destroyed.
//
// A library that the host loads hands its unload here (the windows it made, its application's exit), so that the
// unload finds every object it touches alive, the host's, the platform's and the library's own, whatever the order
// in which they were first used. std::exit (and so a return from main) first destroys the thread-local objects of the
// thread that calls it, and only then the static objects, the latest made first: the work runs as the main thread's
// thread-local objects go. The platform's thread-local objects that free something when they go are
// ProcessEndThreadLocal: whichever goes first runs the work before it goes itself, so the work finds them all.
//
// Only the main thread's end runs the work, on the main thread, whichever thread added it. A process that another
// thread ends (std::exit off the main thread) runs no work here: its libraries unload at their static objects' turn.
#pragma once

namespace plat {

// Adds the work, run once at the main thread's end, the latest added first.
void RunAtProcessEnd(void (*work)());
// Takes the work back (the library unloads before the process ends); nothing when it was not added.
void CancelAtProcessEnd(void (*work)());

namespace detail {
// Runs the work added, when called on the main thread.
void RunProcessEndWork();
}  // namespace detail

// A thread-local object that the process-end work still finds: on the main thread it runs the work before it goes.
template <class T>
struct ProcessEndThreadLocal {
  T value;
  ~ProcessEndThreadLocal() { detail::RunProcessEndWork(); }
};

}  // namespace plat
