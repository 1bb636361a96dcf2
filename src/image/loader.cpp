#include "image/loader.hpp"

#include <cstdio>
#include <memory>

#include "base/error.hpp"

namespace tailrun {

namespace {

[[noreturn]] void corrupt(const std::string& why) { raise("Corrupt program image: " + why); }

// Reads a block's 32-bit length field; the image must not end inside it.
int32_t read_length(CodeStream& code, const char* block) {
  int32_t n = 0;
  if (!code.read(n)) corrupt(std::string("the image ends inside the length of a ") + block);
  return n;
}

// Moves past a block's content, which must lie inside the image.
void skip_content(CodeStream& code, int64_t n, const char* block) {
  if (n < 0 || n > code.size() - code.position())
    corrupt(std::string("a ") + block + " runs past the end of the image");
  code.move(n);
}

}  // namespace

// C stdio rather than file streams: the runtime then links no stream or
// locale machinery, which every compiled program would carry.
std::optional<std::vector<uint8_t>> read_appended_image(const std::string& path) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) raise("Cannot open file \"" + path + "\"");
  const auto read_at = [&](int64_t position, void* out, size_t n) {
    return std::fseek(file.get(), static_cast<long>(position), SEEK_SET) == 0 &&
           std::fread(out, 1, n, file.get()) == n;
  };
  const bool sized = std::fseek(file.get(), 0, SEEK_END) == 0;
  const int64_t file_size = sized ? std::ftell(file.get()) : -1;
  uint8_t trailer[4];
  if (file_size < 4 || !read_at(file_size - 4, trailer, 4))
    raise("Cannot read the program image of \"" + path + "\"");
  const uint32_t length =
      trailer[0] | trailer[1] << 8 | trailer[2] << 16 | uint32_t(trailer[3]) << 24;
  if (length == 0) return std::nullopt;
  if (int64_t(length) > file_size - 4) corrupt("the trailer is longer than the file");

  std::vector<uint8_t> image(length);
  if (!read_at(file_size - 4 - int64_t(length), image.data(), length))
    raise("Cannot read the program image of \"" + path + "\"");
  return image;
}

ImageLayout walk_image(CodeStream& code) {
  ImageLayout layout;
  code.set_position(0);
  uint8_t tag = 0;
  if (!code.read(tag)) corrupt("the image is empty");

  while (tag == 10) {  // skip block: the length counts itself
    int32_t n = read_length(code, "skip block");
    skip_content(code, int64_t(n) - 4, "skip block");
    if (!code.read(tag)) corrupt("the image ends after a skip block");
  }
  while (tag == 18) {  // resource block: the length does not count itself
    if (layout.resource_count == kResourceCapacity) corrupt("more than 201 resource blocks");
    layout.resources[layout.resource_count++] = static_cast<int32_t>(code.position());
    int32_t n = read_length(code, "resource block");
    skip_content(code, n, "resource block");
    if (!code.read(tag)) corrupt("the image ends after a resource block");
  }

  // The data section's tag byte is not examined; its length counts itself.
  int32_t n = read_length(code, "data section");
  if (n < 4) corrupt("the data section's length is below 4");
  layout.data_start = static_cast<int32_t>(code.position());
  skip_content(code, int64_t(n) - 4, "data section");
  layout.code_start = code.position();
  return layout;
}

}  // namespace tailrun
