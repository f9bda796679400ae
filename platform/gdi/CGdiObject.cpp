/*
 * Keeps one temporary wrapper object per handle in a process-wide map and gives a GDI object
 * wrapper its basic handle operations: attach, detach and delete. A second wrapper kept for the
 * same handle releases the first one.
 */
#include "platform/gdi/CGdiObject.h"

#include <map>
#include <memory>

namespace plat {

namespace {

struct Temp {
  std::unique_ptr<CObject> wrapper;
  void (*detach)(CObject*) = nullptr;
  // The detach callback runs on the wrapper before the wrapper is destroyed.
  void release() {
    if (wrapper && detach) detach(wrapper.get());
    wrapper.reset();
  }
};

std::map<HANDLE, Temp>& temps() {
  // The map is allocated once and never destroyed.
  static auto& m = *new std::map<HANDLE, Temp>;
  return m;
}

}  // namespace

void KeepTempGdiObject(HANDLE h, CObject* wrapper, void (*detach)(CObject*)) {
  Temp& t = temps()[h];
  t.release();
  t.wrapper.reset(wrapper);
  t.detach = detach;
}

CObject* FindTempGdiObject(HANDLE h) {
  auto it = temps().find(h);
  return it == temps().end() ? nullptr : it->second.wrapper.get();
}

void DeleteTempGdiObjects() {
  // Move out first: a wrapper's destructor must not see a half-cleared map.
  auto old = std::move(temps());
  // Wrappers kept while the old entries are released go into this fresh map.
  temps().clear();
  for (auto& [h, t] : old) t.release();
}

}  // namespace plat

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) { return plat::TempGdiWrapper<CGdiObject>(h); }

BOOL CGdiObject::Attach(HGDIOBJ h) {
  if (!h) return FALSE;
  m_hObject = h;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // The handle is detached first, so m_hObject is null even when the system delete fails.
  return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) {
  m_hObject = ::GetStockObject(index);
  return m_hObject != nullptr;
}
