// The library entry: the application's start-up at load; the module's end: the wizard windows the host left open
// close, then the application exits; and, as the library's code goes, the release of what the module lent the host.
//
// The start-up uses only what exists before any unprioritised static object, whatever the link order: the
// application object (constructed with an explicit priority, ModuleInitOrder.h) and the grid library's process-wide
// state, which is constructed on first use, i.e. by the start-up itself.
//
// The end runs once, on the thread that owns the module's windows, before anything it touches goes:
// - when the host unloads the library, from the library's end function, which the loader runs before it destroys the
//   library's static objects;
// - when the main thread ends the process with the library loaded, at the main thread's end (plat::RunAtProcessEnd),
//   before any static object of the process is destroyed.
// When another thread ends the process (exit off the main thread), the end does not run: the module's windows are the
// main thread's, which may be drawing them at that very moment, and they go with the process. The host is told no
// OnClosed then.
//
// The end frees nothing the host may still reach, and neither does the process's end: the interface objects, the
// current record, the models helper and every process-wide object of the module and of the grid library it links
// (plat::MakeLibraryObject) stay as long as the library is mapped, the first answering as with no wizard open, so
// that a host object that goes later (a plug-in manager of static storage that closes its wizard and unloads the
// module, made before or after the load) and the main thread, while another thread ends the process, find them. They
// are freed only by the library's end function at the host's dlclose, as the library's code goes; at the process's
// end they stay to its last act.
#include "brimstead/BrimsteadApp.h"
#include "brimstead/ModuleInitOrder.h"
#include "platform/base/LibraryObject.h"
#include "platform/base/ProcessEnd.h"

CBrimsteadApp& TheBrimsteadApp();
void EndModuleObjects();
void ReleaseModuleObjects();
void KeepModuleObjectsToTheEnd();

namespace {

constinit bool g_ended = false;   // trivially destructible: read at every moment of the end
// Set as the entry object goes: the module's static objects are being destroyed, which at a dlclose comes after the
// library's end function and at the process's end (the library still loaded) before it.
constinit bool g_staticsGoing = false;
// Set by the library's end function at a dlclose while the process runs.
constinit bool g_unloading = false;

void EndModule() {
  if (g_ended)
    return;
  g_ended = true;
  plat::CancelAtProcessEnd(&EndModule);   // a door other than the main thread's end came first
  // The windows the host left open go while the grid library and the keyboard hook they use are still there.
  EndModuleObjects();
  TheBrimsteadApp().ExitInstance();
}

class CModuleEntry {
public:
  CModuleEntry() {
    TheBrimsteadApp().InitInstance();
    plat::RunAtProcessEnd(&EndModule);
  }
  ~CModuleEntry() {
    g_staticsGoing = true;
    // The end has not run only when another thread ends the process: it is left out (above).
    g_ended = true;
    plat::CancelAtProcessEnd(&EndModule);
  }
  CModuleEntry(const CModuleEntry&) = delete;
  CModuleEntry& operator=(const CModuleEntry&) = delete;
};

CModuleEntry g_moduleEntry;

// Made before every other static object of the module and so destroyed after them all: at a dlclose it frees the
// module's process-wide objects (plat::MakeLibraryObject), which the static objects' ends may still use; at the
// process's end it frees nothing.
struct CLibraryObjectsRelease {
  ~CLibraryObjectsRelease() {
    if (g_unloading)
      plat::ReleaseLibraryObjects();
  }
} g_libraryObjectsRelease __attribute__((init_priority(BRIM_INIT_ORDER_LIBRARY_OBJECTS)));

// The library's end function: the loader runs it at dlclose before the library's static objects are destroyed, and
// at the process's end, after the static objects, for a library still loaded (or at a dlclose that a host's static
// object made before the load does as it goes). At a dlclose while the process runs the library's code goes, and what
// it lent the host goes with it. At the process's end everything stays: another thread may still run the module's
// code; the platform keeps the objects to the process's last act, also should the host unmap the library first.
__attribute__((destructor)) void UnloadBeforeTheStaticObjects() {
  if (g_staticsGoing) {
    KeepModuleObjectsToTheEnd();
    return;
  }
  EndModule();
  ReleaseModuleObjects();
  g_unloading = true;
}

}  // namespace
