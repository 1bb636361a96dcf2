// The assembler: the text form of a program to program image bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "asm/lexer.hpp"

namespace tailasm {

// Assembles a whole source. `source_path` locates resource files and names the
// source in errors. Raises AsmError.
std::vector<uint8_t> assemble(const std::string& source, const std::string& source_path = "");

// Assembles one line placed at image position `origin`, with the given labels
// already known. Used by the disassembler to check what it prints.
std::vector<uint8_t> assemble_line(const std::string& line, int64_t origin,
                                   const std::map<std::string, int64_t>& labels);

}  // namespace tailasm
