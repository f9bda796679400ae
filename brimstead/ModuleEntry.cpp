// The library entry: the application's start-up at load, and the module's unload: the release of what the module
// made for the host (the wizard windows it left open first), followed by the application's exit.
//
// The start-up uses only what exists before any unprioritised static object, whatever the link order: the
// application object (constructed with an explicit priority, ModuleInitOrder.h) and the grid library's process-wide
// state, which is constructed on first use, i.e. by the start-up itself.
//
// The unload runs once, before any static object of the module goes, so that it finds alive every object it touches,
// whenever each was first used (the grid library's, made as the wizards first showed their grids, included):
// - when the host unloads the library, from the library's end function, which the loader runs before it destroys the
//   library's static objects;
// - when the process ends with the library loaded, at the main thread's end (plat::RunAtProcessEnd), before any
//   static object of the process is destroyed;
// - when another thread ends the process, at this entry object's turn among the static objects: the platform's
//   objects never go, so they are still there then.
#include "brimstead/BrimsteadApp.h"
#include "platform/base/ProcessEnd.h"

CBrimsteadApp& TheBrimsteadApp();
void ReleaseModuleObjects();

namespace {

constinit bool g_unloaded = false;   // trivially destructible: read at every moment of the end

void UnloadModule() {
  if (g_unloaded)
    return;
  g_unloaded = true;
  plat::CancelAtProcessEnd(&UnloadModule);   // the library's code is about to go
  // The windows the host left open go while the grid library and the keyboard hook they use are still there.
  ReleaseModuleObjects();
  TheBrimsteadApp().ExitInstance();
}

class CModuleEntry {
public:
  CModuleEntry() {
    TheBrimsteadApp().InitInstance();
    plat::RunAtProcessEnd(&UnloadModule);
  }
  ~CModuleEntry() { UnloadModule(); }
  CModuleEntry(const CModuleEntry&) = delete;
  CModuleEntry& operator=(const CModuleEntry&) = delete;
};

CModuleEntry g_moduleEntry;

// The library's end function: the loader runs it at dlclose before the library's static objects are destroyed.
__attribute__((destructor)) void UnloadBeforeTheStaticObjects() { UnloadModule(); }

}  // namespace
