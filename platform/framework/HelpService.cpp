#include "platform/framework/HelpService.h"

#include "platform/base/LibraryUnload.h"

namespace plat {

namespace {
HelpService* g_help = nullptr;

// A service whose code lies in an unloading library leaves the built-in one answering.
const bool kTakesBackHelp = detail::AddLibraryTakeBack(detail::TakeBackStage::Tables, [](const LibraryImage& library) {
  if (library.HoldsObject(g_help)) g_help = nullptr;
});
}  // namespace

int HelpService::Show(HWND owner, const std::string& file, UINT command, DWORD_PTR data) {
  calls.push_back({owner, file, command, data});
  return answer;
}

HelpService& HelpService::Current() {
  static auto& fallback = *new HelpService;
  return g_help ? *g_help : fallback;
}

void HelpService::Install(HelpService* service) { g_help = service; }

}  // namespace plat
