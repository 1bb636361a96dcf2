// The disassembler: program image bytes to the text form. Every line it prints
// is checked by assembling it again; what would not come back byte for byte is
// printed as raw bytes instead, so the output always reassembles to the input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tailasm {

std::string disassemble(const std::vector<uint8_t>& image);

}  // namespace tailasm
