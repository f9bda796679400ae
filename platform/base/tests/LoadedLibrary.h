// A shared library loaded as a host loads a module (dlopen), and unloaded so that the next load lands elsewhere:
// the range it was mapped at stays reserved, without access, until this object goes, so that a pointer left
// behind into it faults instead of reaching whatever the next load puts there.
#pragma once

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) return;
    link_map* map = nullptr;
    if (dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0) return;
    struct Search {
      ElfW(Addr) base;
      std::size_t end = 0;
    } search{map->l_addr};
    dl_iterate_phdr([](dl_phdr_info* object, size_t, void* data) {
      auto& s = *static_cast<Search*>(data);
      if (object->dlpi_addr != s.base) return 0;
      for (int i = 0; i < object->dlpi_phnum; ++i)
        if (object->dlpi_phdr[i].p_type == PT_LOAD)
          s.end = std::max<std::size_t>(s.end, object->dlpi_phdr[i].p_vaddr + object->dlpi_phdr[i].p_memsz);
      return 1;
    }, &search);
    base_ = search.base;
    size_ = search.end;
  }
  ~LoadedLibrary() {
    if (handle_) dlclose(handle_);
    if (reserved_) munmap(reserved_, size_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  std::uintptr_t Base() const { return base_; }
  bool Holds(const void* address) const {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    return a >= base_ && a - base_ < size_;
  }
  template <class Fn>
  Fn Symbol(const char* name) const {
    return reinterpret_cast<Fn>(dlsym(handle_, name));
  }
  // dlclose's answer; the range is then reserved (Reserved() says whether that worked).
  int Unload() {
    const int closed = dlclose(handle_);
    handle_ = nullptr;
    void* at = mmap(reinterpret_cast<void*>(base_), size_, PROT_NONE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    reserved_ = at == MAP_FAILED ? nullptr : at;
    return closed;
  }
  bool Reserved() const { return reserved_ != nullptr; }

 private:
  void* handle_;
  std::uintptr_t base_ = 0;
  std::size_t size_ = 0;
  void* reserved_ = nullptr;
};
