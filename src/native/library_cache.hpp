// The LibraryCache: every library a program has named, in the order of first
// use, with the handle its load gave (a failed load is cached too, as a null
// handle, so it is not tried again). Names compare without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os/native.hpp"

namespace tailrun {

class LibraryCache {
 public:
  struct Entry {
    std::string name;
    os::LibraryHandle handle = nullptr;
  };

  // The entry named `name`, or null when the library is not cached.
  const Entry* find(std::string_view name) const;

  // The cached handle of `name`; the first time, loads `load_name` and caches
  // the result under `name`, even when the load failed.
  os::LibraryHandle open(const std::string& name, const std::string& load_name);

  // Removes the entry; the library itself stays loaded.
  void forget(std::string_view name);

  // Frees every library still cached and empties the cache.
  void release_all();

 private:
  std::vector<Entry> entries_;
};

// ASCII upper case, as library names are compared.
std::string upper_case(std::string_view text);

}  // namespace tailrun
