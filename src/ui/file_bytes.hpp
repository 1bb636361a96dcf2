// Whole files read and written through the system's own calls: pictures and
// icons are small, and the C++ file streams would bring their locale
// machinery into the executable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tailrun::ui {

// The file's bytes; raises `Cannot open file "path"` when it cannot be
// opened, and gives nothing when it is larger than `limit` or cannot be read.
std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path, uint64_t limit);
// Creates or replaces the file with `bytes`; raises `Cannot create file
// "path"` or "Stream write error".
void write_file_bytes(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace tailrun::ui
