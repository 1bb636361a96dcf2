// Reads the program image from the tail of the executable and walks its
// leading blocks: skip blocks, resource blocks, the data section. Leaves the
// code stream at the first statement of the main program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/code_stream.hpp"

namespace tailrun {

inline constexpr int kResourceCapacity = 201;

// Where the loader found things in the image.
struct ImageLayout {
  std::array<int32_t, kResourceCapacity> resources{};  // positions of the length fields
  int32_t resource_count = 0;
  int32_t data_start = 0;
  int64_t code_start = 0;
};

// The image bytes appended to the file at `path`, or nothing when the trailer is
// zero. Raises a RuntimeError when the file cannot be read or the trailer claims
// more bytes than the file holds.
std::optional<std::vector<uint8_t>> read_appended_image(const std::string& path);

// Walks the blocks of the image held by `code` and positions it at the code
// section. Raises a RuntimeError for images the walk cannot make sense of.
ImageLayout walk_image(CodeStream& code);

// True when the code section holds a main program to run.
inline bool has_main_program(const CodeStream& code) { return code.position() < code.size() - 4; }

}  // namespace tailrun
