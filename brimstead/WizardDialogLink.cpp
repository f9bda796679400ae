#include "brimstead/WizardDialogLink.h"

namespace {
WizardDialogFactory g_factory = nullptr;
constinit bool g_ended = false;   // trivially destructible: read at every moment of the end
}  // namespace

WizardDialogFactory GetWizardDialogFactory() { return g_ended ? nullptr : g_factory; }
void RegisterWizardDialogFactory(WizardDialogFactory factory) { g_factory = factory; }
void EndWizardDialogs() { g_ended = true; }
bool WizardDialogsEnded() { return g_ended; }
