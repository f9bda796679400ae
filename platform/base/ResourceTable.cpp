/*
 * Keeps one process-wide table of string and binary resources that code registers under module
 * tokens, and answers the resource and string-loading calls from it. ModuleHandle turns a module
 * name into a lasting token. AddString, AddStrings and AddResource record texts and byte spans
 * under a token without copying them, along with the address of the code that registered them. A
 * lookup with no module tries the resource module set by AfxSetResourceHandle, then the instance
 * module. Every access holds the table's one mutex. RemoveModule drops a module's entries, and a
 * library unload drops every entry lying in it or added by its code, leaving their HRSRC slots
 * empty.
 */
#include "platform/base/ResourceTable.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <variant>

#include "platform/base/CString.h"
#include "platform/base/CodePage.h"
#include "platform/base/LibraryUnload.h"

namespace plat {
namespace {

// A type or name: an integer id or an upper-cased text (texts match ignoring case).
using Key = std::variant<WORD, std::string>;

// Integer ids (IS_INTRESOURCE) stay numbers, and texts are upper-cased by code page 1252, so
// "Dialog" and "DIALOG" make one key. An id never matches a text, since they are different variant
// alternatives.
Key MakeKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  std::string s(name);
  for (char& c : s) c = static_cast<char>(ToUpper1252(static_cast<unsigned char>(c)));
  return s;
}

// A slot whose module is null was taken back, and FromHrsrc answers it as no resource.
struct Entry {
  HINSTANCE module;
  std::span<const BYTE> bytes;
  const void* registrar = nullptr;  // the code that added it: a library's resources go with its unload
};

struct KeptString {
  std::string_view text;
  const void* registrar = nullptr;  // as for Entry: a text a library's static object holds goes with it
};

struct Table {
  std::mutex mutex;
  std::map<std::uint32_t, std::string> moduleNames;
  std::map<std::pair<HINSTANCE, UINT>, KeptString> strings;
  std::map<std::tuple<HINSTANCE, Key, Key>, std::size_t> index;  // -> entries
  std::deque<Entry> entries;  // stable addresses; an HRSRC is 1 + the entry's position
  HINSTANCE instance = nullptr;
  HINSTANCE resource = nullptr;
};

// Allocated once and never destroyed, so calls made while static objects are torn down or
// libraries unload still find it.
Table& TheTable() {
  static auto& table = *new Table;
  return table;
}

HRSRC ToHrsrc(std::size_t i) { return reinterpret_cast<HRSRC>(static_cast<ULONG_PTR>(i + 1)); }

// A handle is the position plus one, so a null HRSRC never names an entry. Handle 3 reads
// entries[2]; null, out of range and blanked slots give null.
const Entry* FromHrsrc(Table& t, HRSRC h) {
  const auto i = reinterpret_cast<ULONG_PTR>(h);
  if (i == 0 || i > t.entries.size()) return nullptr;
  const Entry& e = t.entries[i - 1];
  return e.module ? &e : nullptr;
}

// Resource module first, then the instance module.
template <class Pred>
HINSTANCE Search(Table& t, Pred has) {
  // With no resource module set, the instance module is tried first, and the second test is
  // skipped because it would repeat the first.
  HINSTANCE res = t.resource ? t.resource : t.instance;
  if (res && has(res)) return res;
  if (t.instance && t.instance != res && has(t.instance)) return t.instance;
  return nullptr;
}

}  // namespace

HINSTANCE ResourceTable::ModuleHandle(std::string_view moduleName) {
  // FNV-1a of the name, kept in 0x10000000..0x7FFF0000 with the low 16 bits clear: a stable, plausible
  // module token. A collision with another name moves to the next free token.
  std::uint32_t h = 2166136261u;
  for (char c : moduleName) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // h % 0x6FFF lies in 0..0x6FFE, so tokens run from 0x10000000 to 0x7FFE0000; a remainder of 3
  // gives 0x10030000.
  std::uint32_t token = 0x10000000u + ((h % 0x6FFFu) << 16);
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  for (;;) {
    auto it = t.moduleNames.find(token);
    if (it == t.moduleNames.end()) {
      t.moduleNames.emplace(token, std::string(moduleName));
      break;
    }
    if (it->second == moduleName) break;
    // A token held by another name steps up by 0x10000, wrapping from 0x7FFF0000 to 0x10000000. A
    // name already recorded finds its own token, so repeated calls agree.
    token = token >= 0x7FFF0000u ? 0x10000000u : token + 0x10000u;
  }
  return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(token));
}

std::string_view ResourceTable::ModuleName(HINSTANCE module) {
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  const auto it = t.moduleNames.find(static_cast<std::uint32_t>(reinterpret_cast<ULONG_PTR>(module)));
  return it == t.moduleNames.end() ? std::string_view() : std::string_view(it->second);
}

namespace {

// Shared by AddString and AddStrings so that a whole table is recorded with the one caller
// address. A second text under the same module and id replaces the first.
void AddStringFrom(const void* registrar, HINSTANCE module, UINT id, std::string_view text) {
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  t.strings[{module, id}] = KeptString{text, registrar};
}

}  // namespace

// noinline keeps __builtin_return_address(0) inside the registering code, which TakeBackResources
// tests against an unloading library's image.
__attribute__((noinline)) void ResourceTable::AddString(HINSTANCE module, UINT id, std::string_view text) {
  AddStringFrom(__builtin_return_address(0), module, id, text);
}

__attribute__((noinline)) void ResourceTable::AddStrings(HINSTANCE module,
                                                         std::initializer_list<StringEntry> table) {
  const void* registrar = __builtin_return_address(0);
  for (const StringEntry& e : table) AddStringFrom(registrar, module, e.id, e.text);
}

__attribute__((noinline)) void ResourceTable::AddResource(HINSTANCE module, LPCSTR type, LPCSTR name,
                                                          std::span<const BYTE> bytes) {
  const void* registrar = __builtin_return_address(0);
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto key = std::make_tuple(module, MakeKey(type), MakeKey(name));
  const auto it = t.index.find(key);
  // The entry is replaced where it stands, so an HRSRC already handed out reads the new bytes.
  if (it != t.index.end()) {
    t.entries[it->second] = Entry{module, bytes, registrar};  // a second registration replaces the first
    return;
  }
  t.entries.push_back(Entry{module, bytes, registrar});
  t.index.emplace(std::move(key), t.entries.size() - 1);
}

namespace {

// The bytes are not copied: those that lie in an unloading library, or that its code added (bytes its static
// objects hold, which go with it), go with it, whatever module they were registered under (a library registers
// for several), and a later load registers them again.
void TakeBackResources(const LibraryImage& library) {
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.strings, [&](const auto& kv) {
    return library.Contains(kv.second.text.data()) || library.Contains(kv.second.registrar);
  });
  for (auto it = t.index.begin(); it != t.index.end();) {
    const Entry& e = t.entries[it->second];
    // The slot is blanked, not erased, so later entries keep their positions and HRSRC values.
    if (library.Contains(e.bytes.data()) || library.Contains(e.registrar)) {
      t.entries[it->second] = Entry{nullptr, {}};
      it = t.index.erase(it);
    } else {
      ++it;
    }
  }
}

// Registers the take-back with the library unload stages during static initialisation; the bool
// only gives the call a place to run.
const bool kTakesBackResources = detail::AddLibraryTakeBack(detail::TakeBackStage::Tables, &TakeBackResources);

}  // namespace

// The module's name and token stay recorded, so ModuleHandle gives the same token afterwards. The
// deque never shrinks.
void ResourceTable::RemoveModule(HINSTANCE module) {
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.strings, [&](const auto& kv) { return kv.first.first == module; });
  for (auto it = t.index.begin(); it != t.index.end();) {
    if (std::get<0>(it->first) == module) {
      t.entries[it->second] = Entry{nullptr, {}};  // the slot stays so that other HRSRC values keep meaning
      it = t.index.erase(it);
    } else {
      ++it;
    }
  }
}

// The returned pointer points into the map node and is read after the lock is released. It holds
// only until that id is registered again or taken back.
const std::string_view* ResourceTable::FindString(HINSTANCE module, UINT id) {
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  if (!module) module = Search(t, [&](HINSTANCE m) { return t.strings.count({m, id}) != 0; });
  const auto it = t.strings.find({module, id});
  return it == t.strings.end() ? nullptr : &it->second.text;
}

HINSTANCE ResourceTable::FindResourceModule(LPCSTR type, LPCSTR name) {
  if (!type || !name) return nullptr;
  const Key tk = MakeKey(type), nk = MakeKey(name);
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  return Search(t, [&](HINSTANCE m) { return t.index.count(std::make_tuple(m, tk, nk)) != 0; });
}

void SetInstanceHandle(HINSTANCE instance) {
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  t.instance = instance;
}

}  // namespace plat

HINSTANCE AfxGetInstanceHandle() {
  auto& t = plat::TheTable();
  std::lock_guard lock(t.mutex);
  return t.instance;
}

HINSTANCE AfxGetResourceHandle() {
  auto& t = plat::TheTable();
  std::lock_guard lock(t.mutex);
  return t.resource ? t.resource : t.instance;
}

void AfxSetResourceHandle(HINSTANCE resource) {
  auto& t = plat::TheTable();
  std::lock_guard lock(t.mutex);
  t.resource = resource;
}

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) { return plat::ResourceTable::FindResourceModule(type, name); }

// At most maxChars - 1 characters are copied, always followed by a NUL: "Hello" with maxChars 4
// gives "Hel" and returns 3.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int maxChars) {
  if (!buffer || maxChars <= 0) return 0;
  const std::string_view* text = plat::ResourceTable::FindString(module, id);
  if (!text) {
    buffer[0] = '\0';
    return 0;
  }
  const std::size_t n = std::min(text->size(), static_cast<std::size_t>(maxChars - 1));
  text->copy(buffer, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// A null module is resolved before the lock is taken here, since FindResourceModule locks the same
// mutex.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!name || !type) return nullptr;
  if (!module) module = plat::ResourceTable::FindResourceModule(type, name);
  if (!module) return nullptr;
  auto& t = plat::TheTable();
  std::lock_guard lock(t.mutex);
  const auto it = t.index.find(std::make_tuple(module, plat::MakeKey(type), plat::MakeKey(name)));
  return it == t.index.end() ? nullptr : plat::ToHrsrc(it->second);
}

// The handle alone finds the entry, and the registered span itself is handed back.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  auto& t = plat::TheTable();
  std::lock_guard lock(t.mutex);
  const plat::Entry* e = plat::FromHrsrc(t, resource);
  return e ? const_cast<BYTE*>(e->bytes.data()) : nullptr;
}

LPVOID LockResource(HGLOBAL loaded) { return loaded; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  auto& t = plat::TheTable();
  std::lock_guard lock(t.mutex);
  const plat::Entry* e = plat::FromHrsrc(t, resource);
  return e ? static_cast<DWORD>(e->bytes.size()) : 0;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

// Searches as with a null module, and leaves the string as it was when no text is found.
BOOL CString::LoadString(UINT id) {
  const std::string_view* text = plat::ResourceTable::FindString(nullptr, id);
  if (!text) return FALSE;
  s_.assign(*text);
  return TRUE;
}

void AfxFormatString1(CString& out, UINT id, const char* text1) {
  CString templ;
  templ.LoadString(id);
  AfxFormatStrings(out, templ, &text1, 1);
}

void AfxFormatString2(CString& out, UINT id, const char* text1, const char* text2) {
  CString templ;
  templ.LoadString(id);
  const char* texts[] = {text1, text2};
  AfxFormatStrings(out, templ, texts, 2);
}
