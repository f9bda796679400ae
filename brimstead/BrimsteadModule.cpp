// The module's static objects and exported factories. Only the factories are visible outside the library.
#include "brimstead/BrimsteadApp.h"
#include "brimstead/BrimsteadAPI.h"
#include "brimstead/BrimsteadExports.h"
#include "brimstead/BypassWizardAPI.h"
#include "brimstead/DiffViaModelWizardAPI.h"
#include "brimstead/ModelExtractorWizardAPI.h"
#include "brimstead/ModuleInitOrder.h"
#include "platform/base/CDWordArray.h"
#include "platform/base/LibraryObject.h"

namespace {
// The module has always kept an empty array of 32-bit values as its first static object; nothing fills it.
CDWordArray g_emptyArray __attribute__((init_priority(BRIM_INIT_ORDER_ARRAY)));
// The one application object: never destroyed at the process's end, when the main thread may still run the module
// (another thread ending the process); freed at the library's unload.
plat::LibraryObjectAtLoad<CBrimsteadApp> theApp __attribute__((init_priority(BRIM_INIT_ORDER_APP)));
}  // namespace

CBrimsteadApp& TheBrimsteadApp() { return theApp.object; }

void EndModuleObjects() {
  // No wizard opens from now on. The wizards the host left open close (the host told OnClosed); the four interface
  // objects and the current record stay, since the host may still hold them (and pointers into the record) while the
  // library is mapped: they answer as with no wizard open.
  EndWizardDialogs();
  CWizardAPIInstance<CBrimsteadAPI>::End();
  CWizardAPIInstance<CBypassWizardAPI>::End();
  CWizardAPIInstance<CDiffViaModelWizardAPI>::End();
  CWizardAPIInstance<CModelExtractorWizardAPI>::End();
}

void ReleaseModuleObjects() {
  // What the module made for the host cannot be used once its code is gone: the four interface objects and the
  // current record are freed rather than left behind unreachable.
  CBrimsteadAPI::Destroy();
  CBypassWizardAPI::Destroy();
  CDiffViaModelWizardAPI::Destroy();
  CModelExtractorWizardAPI::Destroy();
  SetCurrentAnalysisData(nullptr);
}

void KeepModuleObjectsToTheEnd() {
  // At the process's end nothing of the module goes: the platform keeps what it made, the interface objects and the
  // current record with it, reachable to the process's last act also should the host unmap the library first.
  plat::KeepLibraryObject(CWizardAPIInstance<CBrimsteadAPI>::Get(), nullptr);
  plat::KeepLibraryObject(CWizardAPIInstance<CBypassWizardAPI>::Get(), nullptr);
  plat::KeepLibraryObject(CWizardAPIInstance<CDiffViaModelWizardAPI>::Get(), nullptr);
  plat::KeepLibraryObject(CWizardAPIInstance<CModelExtractorWizardAPI>::Get(), nullptr);
  plat::KeepLibraryObject(GetAnalysisData(), nullptr);
  plat::KeepLibraryObjectsToTheEnd();
}

CBrimsteadAPITable* CreateBrimstead() { return CBrimsteadAPI::Create(); }
CBypassWizardAPITable* CreateBypassWizard() { return CBypassWizardAPI::Create(); }
CDiffViaModelWizardAPITable* CreateViaModelWizard() { return CDiffViaModelWizardAPI::Create(); }
CModelExtractorWizardAPITable* CreateModelExtractorWizard() { return CModelExtractorWizardAPI::Create(); }
