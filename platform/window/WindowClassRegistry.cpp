/*
 * Keeps the process's window classes in one list held by a singleton, and serves registration,
 * lookup, unregistration and library-unload cleanup from it. Names compare ignoring ASCII case,
 * and integer-atom names become "#n" text or are matched by atom. Register refuses a duplicate
 * within one instance or among global classes, and Unregister refuses a class whose windows count
 * is above zero. A take-back hook added during static initialization drops the application classes
 * tied to an unloading library.
 */
#include "platform/window/WindowClassRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/base/LibraryUnload.h"

namespace plat {

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast to unsigned char keeps std::tolower defined for bytes above 0x7F.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string NameFromParam(LPCSTR name) {
  if (!name) return {};
  if (IS_INTRESOURCE(name)) {
    char buf[16];
    // Atom 49152 gives "#49152"; atoms stay below 0x10000, so the buffer is large enough.
    std::snprintf(buf, sizeof buf, "#%u", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    return buf;
  }
  return name;
}

WindowClassRegistry& WindowClassRegistry::Instance() {
  // The registry is never deleted, so no destructor runs for it at exit.
  static auto& registry = *new WindowClassRegistry;
  return registry;
}

ATOM WindowClassRegistry::Register(const WNDCLASSEX& wc, bool system, const void* registrar) {
  if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) return 0;
  std::string name = NameFromParam(wc.lpszClassName);
  if (name.empty()) return 0;
  bool global = (wc.style & CS_GLOBALCLASS) != 0;
  for (const auto& c : classes_) {
    // System classes never block a registration, so a module may reuse a system class's name.
    if (!SameName(c->name, name) || c->system) continue;
    if (c->instance == wc.hInstance || (global && (c->style & CS_GLOBALCLASS))) return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = name;
  // Atoms count up from 0xC000 and are not reused after an unregistration.
  cls->atom = nextAtom_++;
  cls->style = wc.style;
  cls->proc = wc.lpfnWndProc;
  cls->classExtra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
  cls->windowExtra = wc.cbWndExtra;
  cls->instance = wc.hInstance;
  cls->icon = wc.hIcon;
  cls->iconSmall = wc.hIconSm;
  cls->cursor = wc.hCursor;
  cls->background = wc.hbrBackground;
  // Integer menu resource IDs are not kept; only a string menu name is.
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) cls->menuName = wc.lpszMenuName;
  cls->system = system;
  cls->registrar = registrar;
  classes_.push_back(std::move(cls));
  return classes_.back()->atom;
}

std::shared_ptr<WindowClass> WindowClassRegistry::Find(LPCSTR nameParam, HINSTANCE instance) const {
  if (!nameParam) return nullptr;
  std::shared_ptr<WindowClass> global, system;
  if (IS_INTRESOURCE(nameParam)) {
    // By atom, the instance and system flag are ignored, and the first class with that atom wins.
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameParam));
    for (const auto& c : classes_)
      if (c->atom == atom) return c;
    return nullptr;
  }
  std::string name = nameParam;
  for (const auto& c : classes_) {
    if (!SameName(c->name, name)) continue;
    if (c->system) {
      system = c;
    } else if (c->instance == instance) {
      return c;
    } else if (c->style & CS_GLOBALCLASS) {
      global = c;
    } else if (!instance) {
      // A null instance means "the process": any application class of that name will do.
      if (!global) global = c;
    }
  }
  // For example, instance A with no own "Button" gets a global "button" before a system "BUTTON".
  return global ? global : system;
}

bool WindowClassRegistry::Unregister(LPCSTR nameParam, HINSTANCE instance) {
  if (!nameParam) return false;
  const bool byAtom = IS_INTRESOURCE(nameParam);
  const ATOM atom = byAtom ? static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameParam)) : 0;
  std::string name = byAtom ? std::string() : std::string(nameParam);
  for (auto it = classes_.begin(); it != classes_.end(); ++it) {
    const auto& c = *it;
    // System classes can never be unregistered.
    if (c->system || (byAtom ? c->atom != atom : !SameName(c->name, name))) continue;
    if (c->instance != instance && !(c->style & CS_GLOBALCLASS)) continue;
    // A matching class still in use ends the search; later matches are not tried.
    if (c->windows > 0) return false;
    // Returning right after erase avoids using the invalidated iterator.
    classes_.erase(it);
    return true;
  }
  return false;
}

void WindowClassRegistry::TakeBack(const LibraryImage& library) {
  std::erase_if(classes_, [&](const auto& c) {
    // A library with a null instance matches no class through the instance test.
    return !c->system && (library.Contains(reinterpret_cast<const void*>(c->proc)) || library.Contains(c->registrar) ||
                          (library.Instance() && c->instance == library.Instance()));
  });
}

namespace {
// The flag only forces the hook to be added at static initialization, in the Tables stage.
const bool kTakesBackClasses = detail::AddLibraryTakeBack(detail::TakeBackStage::Tables, [](const LibraryImage& library) {
  WindowClassRegistry::Instance().TakeBack(library);
});
}  // namespace

void WindowClassRegistry::RemoveApplicationClasses() {
  std::erase_if(classes_, [](const auto& c) { return !c->system; });
}

}  // namespace plat
