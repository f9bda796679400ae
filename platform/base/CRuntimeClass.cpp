/*
 * Keeps the process-wide map from class name to record, guarded by one mutex. Class registrations
 * fill it, and FromName and CreateObject read it. A ClassRegistration adds its name when it is
 * built and removes it when it is destroyed. Records that lie inside an unloading library are also
 * swept out by TakeBackClasses. IsDerivedFrom works without the map: it walks the base-class
 * pointers.
 */
#include "platform/base/CRuntimeClass.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/base/CObject.h"
#include "platform/base/LibraryUnload.h"

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, CRuntimeClass*, std::less<>> byName;
};

Registry& TheRegistry() {
  // The registry is never freed, so registrations destroyed late in shutdown still find it.
  static auto& registry = *new Registry;
  return registry;
}

// A class described in an unloading library can no longer be made by name.
void TakeBackClasses(const plat::LibraryImage& library) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // Removes every entry whose record lies inside the library's image, whoever registered it.
  std::erase_if(r.byName, [&](const auto& kv) { return library.Contains(kv.second); });
}

const bool kTakesBackClasses =
    plat::detail::AddLibraryTakeBack(plat::detail::TakeBackStage::Tables, &TakeBackClasses);

}  // namespace

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // For example, CMemoryException to CException to CObject, whose null base ends the walk with
  // FALSE.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
  if (!className) return nullptr;
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // The transparent std::less<> comparator lets the lookup take a string_view without building a
  // std::string.
  const auto it = r.byName.find(std::string_view(className));
  return it == r.byName.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
  const CRuntimeClass* cls = FromName(className);
  return cls ? cls->CreateObject() : nullptr;
}

namespace plat {

ClassRegistration::ClassRegistration(CRuntimeClass* cls) : cls_(cls) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // The first registration of a name wins; a later duplicate stays unreachable by name.
  r.byName.emplace(cls->m_lpszClassName, cls);
}

ClassRegistration::~ClassRegistration() {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const auto it = r.byName.find(std::string_view(cls_->m_lpszClassName));
  // The entry is erased only while it maps to this very record, so an ignored duplicate's
  // destruction leaves the winner in place.
  if (it != r.byName.end() && it->second == cls_) r.byName.erase(it);
}

}  // namespace plat
