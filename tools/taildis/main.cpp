// taildis FILE [-o TEXT]: prints a program image, bare or bound to a runtime,
// in the text form that tailasm reads back to the same bytes.
#include <cstdio>
#include <string>

#include "asm/disassembler.hpp"
#include "asm/files.hpp"

int main(int argc, char** argv) {
  std::string input, output;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) output = argv[++i];
    else input = a;
  }
  if (input.empty()) {
    std::fprintf(stderr, "usage: taildis IMAGE-OR-EXECUTABLE [-o TEXT]\n");
    return 2;
  }
  try {
    bool bound = false;
    const auto image = tailasm::image_of(tailasm::read_file(input), bound);
    const std::string text = tailasm::disassemble(image);
    if (output.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
    else tailasm::write_file(output, std::vector<uint8_t>(text.begin(), text.end()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "taildis: %s\n", e.what());
    return 1;
  }
  return 0;
}
