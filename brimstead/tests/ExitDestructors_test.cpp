// What the project's libraries leave to run at the process's end. Every object of static storage whose destructor
// runs at exit is registered by a call of __cxa_atexit (a thread-local one's at its thread's end, __cxa_thread_atexit),
// made where the object is first made: at the library's load for an object at namespace scope, at the first call of
// its function for a function-local one. The test reads those calls out of every object file of the libraries (their
// relocations), reached or not, and names the object each registers; every one must be on the list below, which says
// why it may go while other threads run. An object that another thread may still use is never destroyed instead
// (`static auto& x = *new T;` in the platform, `plat::MakeLibraryObject<T>()` in a library a host may unload).
#include <cxxabi.h>
#include <elf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One registration of a destructor to run at exit (or at a thread's end).
struct Registration {
  std::string file;      // the object file
  std::string function;  // the function that registers it
  std::string object;    // the object it destroys (demangled), or empty where the file names none
  bool threadLocal = false;
};

std::string Demangled(const std::string& name) {
  int status = 0;
  char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !text) return name;
  std::string out = text;
  std::free(text);
  return out;
}

// A 64-bit relocatable ELF file's sections, symbols and relocations.
class ObjectFile {
 public:
  explicit ObjectFile(const std::string& path) : path_(path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
    bytes_.resize(size > 0 ? size_t(size) : 0);
    in.seekg(0);
    if (!in.read(bytes_.data(), std::streamsize(bytes_.size()))) bytes_.clear();
  }

  // The registrations the file's code makes; false with `error` where the file is no object file this reads.
  bool Registrations(std::vector<Registration>& out, std::string& error) {
    if (!Parse(error)) return false;
    for (std::uint64_t r = 0; r < count_; ++r) {
      const Elf64_Shdr& relocations = sections_[r];
      // Only code calls a registrar: the relocations of data and debugging sections are passed over.
      if (relocations.sh_type != SHT_RELA || relocations.sh_link != symtab_ || relocations.sh_info >= count_ ||
          !(sections_[relocations.sh_info].sh_flags & SHF_EXECINSTR))
        continue;
      const std::uint64_t n = relocations.sh_size / sizeof(Elf64_Rela);
      const auto* first = At<Elf64_Rela>(relocations.sh_offset, n);
      if (!first || std::none_of(first, first + n, [&](const Elf64_Rela& r) { return Registrar(r) != 0; })) continue;
      std::vector<Elf64_Rela> list(first, first + n);
      std::sort(list.begin(), list.end(), [](const Elf64_Rela& a, const Elf64_Rela& b) { return a.r_offset < b.r_offset; });
      for (size_t k = 0; k < list.size(); ++k)
        if (const auto kind = Registrar(list[k]))
          out.push_back(Registered(relocations.sh_info, list, k, kind == 2));
    }
    return true;
  }

 private:
  template <class T>
  const T* At(std::uint64_t offset, std::uint64_t n) const {
    const std::uint64_t size = n * sizeof(T);
    return offset <= bytes_.size() && size <= bytes_.size() - offset
               ? reinterpret_cast<const T*>(bytes_.data() + offset) : nullptr;
  }

  bool Parse(std::string& error) {
    const auto* header = At<Elf64_Ehdr>(0, 1);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_type != ET_REL) {
      error = path_ + ": no 64-bit relocatable object file";
      return false;
    }
    const auto* first = At<Elf64_Shdr>(header->e_shoff, 1);
    count_ = first ? (header->e_shnum ? header->e_shnum : first->sh_size) : 0;
    sections_ = At<Elf64_Shdr>(header->e_shoff, count_);
    for (std::uint64_t i = 0; sections_ && i < count_; ++i)
      if (sections_[i].sh_type == SHT_SYMTAB && sections_[i].sh_link < count_) {
        symtab_ = i;
        symbolCount_ = sections_[i].sh_size / sizeof(Elf64_Sym);
        symbols_ = At<Elf64_Sym>(sections_[i].sh_offset, symbolCount_);
        const Elf64_Shdr& strings = sections_[sections_[i].sh_link];
        names_ = At<char>(strings.sh_offset, strings.sh_size);
        namesSize_ = names_ ? strings.sh_size : 0;
      }
    if (!symbols_) {
      error = path_ + ": no symbol table";
      return false;
    }
    for (std::uint64_t i = 0; i < count_; ++i)  // section numbers past 0xff00 (a file of many inline functions)
      if (sections_[i].sh_type == SHT_SYMTAB_SHNDX && sections_[i].sh_link == symtab_)
        wideSections_ = At<Elf64_Word>(sections_[i].sh_offset, symbolCount_);
    return true;
  }

  std::string_view NameView(const Elf64_Sym& s) const {
    return s.st_name < namesSize_
               ? std::string_view(names_ + s.st_name, strnlen(names_ + s.st_name, namesSize_ - s.st_name))
               : std::string_view();
  }
  std::string Name(const Elf64_Sym& s) const { return std::string(NameView(s)); }
  std::uint64_t SectionOf(std::uint64_t i) const {
    return symbols_[i].st_shndx == SHN_XINDEX && wideSections_ ? wideSections_[i] : symbols_[i].st_shndx;
  }
  const Elf64_Sym* Symbol(std::uint64_t i) const { return i < symbolCount_ ? &symbols_[i] : nullptr; }

  // 1 where the relocation calls __cxa_atexit (or atexit), 2 where __cxa_thread_atexit; else 0.
  int Registrar(const Elf64_Rela& r) const {
    const Elf64_Sym* s = Symbol(ELF64_R_SYM(r.r_info));
    if (!s) return 0;
    const std::string_view name = NameView(*s);
    if (name == "__cxa_atexit" || name == "atexit") return 1;
    return name == "__cxa_thread_atexit" || name == "__cxa_thread_atexit_impl" ? 2 : 0;
  }

  // The symbol of `section` of the kind asked for (a function, or a data object) whose bytes hold `offset`.
  const Elf64_Sym* Holding(std::uint64_t section, std::int64_t offset, bool function) {
    if (bySection_.empty())
      for (std::uint64_t i = 0; i < symbolCount_; ++i) {
        const int type = ELF64_ST_TYPE(symbols_[i].st_info);
        if (type == STT_FUNC || type == STT_OBJECT || type == STT_TLS) bySection_[SectionOf(i)].push_back(&symbols_[i]);
      }
    const auto found = bySection_.find(section);
    if (found == bySection_.end() || offset < 0) return nullptr;
    for (const Elf64_Sym* s : found->second) {
      if ((ELF64_ST_TYPE(s->st_info) == STT_FUNC) != function) continue;
      if (s->st_value <= std::uint64_t(offset) && std::uint64_t(offset) < s->st_value + std::max<std::uint64_t>(s->st_size, 1))
        return s;
    }
    return nullptr;
  }

  // The data object a relocation refers to: its symbol, or for one made against its section (a file's own local
  // objects), the object at the address (a PC-relative field's addend is the address less the 4 bytes of the field).
  const Elf64_Sym* DataObject(const Elf64_Rela& r) {
    const Elf64_Sym* s = Symbol(ELF64_R_SYM(r.r_info));
    if (!s) return nullptr;
    if (ELF64_ST_TYPE(s->st_info) == STT_SECTION) {
      const std::uint64_t section = SectionOf(ELF64_R_SYM(r.r_info));
      s = Holding(section, r.r_addend + 4, false);
      if (!s) s = Holding(section, r.r_addend, false);
    }
    if (!s || (ELF64_ST_TYPE(s->st_info) != STT_OBJECT && ELF64_ST_TYPE(s->st_info) != STT_TLS)) return nullptr;
    const std::string name = Name(*s);
    return name.rfind("_ZGV", 0) == 0 || name == "__dso_handle" ? nullptr : s;   // a guard, the library's handle
  }

  // The registration by the call at list[k] in `section`: its function, and the object whose address is taken
  // nearest before the call in that function (the call's argument).
  Registration Registered(std::uint64_t section, const std::vector<Elf64_Rela>& list, size_t k, bool threadLocal) {
    const Elf64_Sym* function = Holding(section, std::int64_t(list[k].r_offset), true);
    Registration out{path_, function ? Demangled(Name(*function)) : "?", "", threadLocal};
    for (size_t j = k; j-- > 0 && (!function || list[j].r_offset >= function->st_value);)
      if (const Elf64_Sym* object = DataObject(list[j])) {
        out.object = Demangled(Name(*object));
        break;
      }
    return out;
  }

  std::string path_;
  std::vector<char> bytes_;
  const Elf64_Shdr* sections_ = nullptr;
  std::uint64_t count_ = 0, symtab_ = 0, symbolCount_ = 0, namesSize_ = 0;
  const Elf64_Sym* symbols_ = nullptr;
  const char* names_ = nullptr;
  const Elf64_Word* wideSections_ = nullptr;
  std::map<std::uint64_t, std::vector<const Elf64_Sym*>> bySection_;   // functions and data objects
};

// The objects that may go at exit, and why: each is one whose end takes nothing from a thread still running, the main
// thread among them when another thread ends the process (as it goes on drawing a window, a wizard's grids, ...).
// Library null: any library's; an object name ending in '*' stands for every name it begins. Process-wide objects of
// the libraries the module links are never destroyed at exit: they are kept as library objects
// (platform/base/LibraryObject.h), freed only by the module's unload.
struct Allowed {
  const char* library;
  const char* object;
  const char* why;
};

constexpr char kThreadOwn[] =
    "a thread's own (ProcessEndThreadLocal), which no other thread reaches; on the main thread it runs the "
    "process-end work before it goes";

const Allowed kAllowed[] = {
    {"platform", "CWnd::wndTop", "a window-order sentinel: its end changes nothing, and its handle stays for a reader"},
    {"platform", "CWnd::wndBottom", "as CWnd::wndTop"},
    {"platform", "CWnd::wndTopMost", "as CWnd::wndTop"},
    {"platform", "CWnd::wndNoTopMost", "as CWnd::wndTop"},
    {"platform", "(no object) in plat::(anonymous namespace)::fontconfigReady()::{lambda()#1}::operator()() const",
     "fontconfig's configuration (FcFini), released for leak checkers under the lock every match takes, and no match "
     "follows (faces are then found at their packages' places): a thread still drawing finds none half-released"},
    {"platform", "plat::(anonymous namespace)::WatchTheMainThreadsEnd()::watch", kThreadOwn},
    {"platform", "plat::LocalTm(long)::last", kThreadOwn},
    {"platform", "plat::localeconv()::texts", kThreadOwn},
    {"platform", "plat::(anonymous namespace)::combineRects(*", kThreadOwn},
    {"brimstead", "(anonymous namespace)::g_emptyArray",
     "the empty array the module has always kept as its first static object: nothing reads it, and its end frees "
     "nothing"},
    {"brimstead_entry", "(anonymous namespace)::g_moduleEntry",
     "the module's entry object: its end only marks the module's static objects as going (the module's end ran before "
     "at the main thread's end, and is left out when another thread ends the process)"},
    {"brimstead_entry", "(anonymous namespace)::g_libraryObjectsRelease",
     "frees the module's process-wide objects at a dlclose only (after the library's end function); at the process's "
     "end it frees nothing"},
};

TEST(ExitDestructors, EveryObjectTheLibrariesDestroyAtExitIsOnTheListWithItsReason) {
  std::ifstream list(BRIM_LIBRARY_OBJECTS);
  ASSERT_TRUE(list) << BRIM_LIBRARY_OBJECTS;
  std::map<std::string, std::vector<std::string>> files;   // per library
  std::string library;
  for (std::string line; std::getline(list, line);) {
    if (line.rfind("library ", 0) == 0) library = line.substr(8);
    else if (!line.empty()) files[library].push_back(line);
  }
  EXPECT_GE(files.size(), 18u);
  std::set<const Allowed*> used;
  for (const auto& [name, paths] : files) {
    EXPECT_FALSE(paths.empty()) << name;
    for (const std::string& path : paths) {
      std::vector<Registration> found;
      std::string error;
      EXPECT_TRUE(ObjectFile(path).Registrations(found, error)) << error;
      for (const Registration& r : found) {
        const std::string what = r.object.empty() ? "(no object) in " + r.function : r.object;
        const auto allowed = std::find_if(std::begin(kAllowed), std::end(kAllowed), [&](const Allowed& a) {
          const std::string_view object = a.object;
          return (!a.library || name == a.library) &&
                 (object.ends_with('*') ? what.starts_with(object.substr(0, object.size() - 1)) : what == object);
        });
        if (allowed == std::end(kAllowed))
          ADD_FAILURE() << name << ": " << what << (r.threadLocal ? " (thread-local)" : "") << " is destroyed at "
                        << (r.threadLocal ? "its thread's end" : "exit") << ", registered in " << r.function << ", "
                        << path;
        else
          used.insert(&*allowed);
      }
    }
  }
  for (const Allowed& a : kAllowed)
    EXPECT_TRUE(used.count(&a)) << (a.library ? a.library : "any library") << ": " << a.object
                                << " is on the list but no library registers it";
}

}  // namespace
