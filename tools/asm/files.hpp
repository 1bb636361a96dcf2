// Reading and writing whole files for the tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tailasm {

std::vector<uint8_t> read_file(const std::string& path);  // throws std::runtime_error
void write_file(const std::string& path, const std::vector<uint8_t>& bytes, bool executable = false);

// The runtime's bytes followed by the image and its 4-byte length.
std::vector<uint8_t> bind_image(std::vector<uint8_t> runtime, const std::vector<uint8_t>& image);

// The image at the tail of a bound executable, or the bytes themselves when they
// do not end with a plausible trailer (a bare image).
std::vector<uint8_t> image_of(const std::vector<uint8_t>& file, bool& was_bound);

}  // namespace tailasm
