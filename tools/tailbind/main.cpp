// tailbind RUNTIME IMAGE -o APP: appends a program image to a copy of the runtime.
// tailbind --extract APP -o IMAGE: gives back the image of a bound executable.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "asm/files.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> inputs;
  std::string output;
  bool extract = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) output = argv[++i];
    else if (a == "--extract") extract = true;
    else inputs.push_back(a);
  }
  if (output.empty() || inputs.size() != (extract ? 1u : 2u)) {
    std::fprintf(stderr, "usage: tailbind RUNTIME IMAGE -o APP\n       tailbind --extract APP -o IMAGE\n");
    return 2;
  }
  try {
    if (extract) {
      bool bound = false;
      const auto image = tailasm::image_of(tailasm::read_file(inputs[0]), bound);
      if (!bound) throw std::runtime_error("'" + inputs[0] + "' is not an executable");
      tailasm::write_file(output, image);
    } else {
      tailasm::write_file(output, tailasm::bind_image(tailasm::read_file(inputs[0]), tailasm::read_file(inputs[1])),
                          true);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tailbind: %s\n", e.what());
    return 1;
  }
  return 0;
}
