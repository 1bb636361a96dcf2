// tailasm SOURCE.tasm -o IMAGE: assembles a program into a program image.
#include <cstdio>
#include <string>

#include "asm/assembler.hpp"
#include "asm/files.hpp"

// Takes the last non-option argument as the source and the value after -o as the output; if either
// is missing it prints usage and returns 2. Source errors print as file:line:column, other
// failures as a tool message, and both return 1.
int main(int argc, char** argv) {
  std::string source, output;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) output = argv[++i];
    else source = a;
  }
  if (source.empty() || output.empty()) {
    std::fprintf(stderr, "usage: tailasm SOURCE.tasm -o IMAGE\n");
    return 2;
  }
  try {
    const auto text = tailasm::read_file(source);
    const auto image = tailasm::assemble(std::string(text.begin(), text.end()), source);
    tailasm::write_file(output, image);
  } catch (const tailasm::AsmError& e) {
    std::fprintf(stderr, "%s:%d:%d: error: %s\n", source.c_str(), e.line, e.column, e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tailasm: %s\n", e.what());
    return 1;
  }
  return 0;
}
