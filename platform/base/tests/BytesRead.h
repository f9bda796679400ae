// The bytes this process has read from files so far (rchar of /proc/self/io: every read and pread, whatever it read
// from): what a step read is the difference across it.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

inline std::size_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::size_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}
