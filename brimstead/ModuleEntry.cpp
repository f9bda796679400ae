// The library entry: the application's start-up at load; the module's end: the wizard windows the host left open
// close, then the application exits; and, as the library's code goes, the release of what the module lent the host.
//
// The start-up uses only what exists before any unprioritised static object, whatever the link order: the
// application object (constructed with an explicit priority, ModuleInitOrder.h) and the grid library's process-wide
// state, which is constructed on first use, i.e. by the start-up itself.
//
// The end runs once, before any static object of the module goes, so that it finds alive every object it touches,
// whenever each was first used (the grid library's, made as the wizards first showed their grids, included):
// - when the host unloads the library, from the library's end function, which the loader runs before it destroys the
//   library's static objects;
// - when the process ends with the library loaded, at the main thread's end (plat::RunAtProcessEnd), before any
//   static object of the process is destroyed;
// - when another thread ends the process, at this entry object's turn among the static objects: the platform's
//   objects never go, so they are still there then.
//
// The end frees nothing the host may still reach: the interface objects and the current record stay as long as the
// library is mapped, answering as with no wizard open, so that a host object that goes later (a plug-in manager of
// static storage that closes its wizard and unloads the module, made before or after the load) finds them. They are
// freed only by the library's end function, as the library's code goes (at the host's dlclose, or as the process's
// last act).
#include "brimstead/BrimsteadApp.h"
#include "platform/base/ProcessEnd.h"

CBrimsteadApp& TheBrimsteadApp();
void EndModuleObjects();
void ReleaseModuleObjects();

namespace {

constinit bool g_ended = false;   // trivially destructible: read at every moment of the end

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
  ~CModuleEntry() { EndModule(); }
  CModuleEntry(const CModuleEntry&) = delete;
  CModuleEntry& operator=(const CModuleEntry&) = delete;
};

CModuleEntry g_moduleEntry;

// The library's end function: the loader runs it at dlclose before the library's static objects are destroyed, and
// at the process's very end, after every static object, for a library still loaded. Either way the library's code
// goes: what it lent the host goes with it.
__attribute__((destructor)) void UnloadBeforeTheStaticObjects() {
  EndModule();
  ReleaseModuleObjects();
}

}  // namespace
