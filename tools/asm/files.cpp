/*
 * Moves whole files in and out of byte vectors and builds or takes apart a bound executable.
 * bind_image appends the image and then its length as four bytes in host order, and image_of reads
 * that trailer back from the end to slice the image out.
 */
#include "asm/files.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace tailasm {

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read '" + path + "'");
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes, bool executable) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write '" + path + "'");
  out.close();
#ifndef _WIN32
  if (executable) chmod(path.c_str(), 0755);
#else
  (void)executable;
#endif
}

std::vector<uint8_t> bind_image(std::vector<uint8_t> runtime, const std::vector<uint8_t>& image) {
  runtime.insert(runtime.end(), image.begin(), image.end());
  const uint32_t length = static_cast<uint32_t>(image.size());
  uint8_t trailer[4];
  std::memcpy(trailer, &length, 4);
  runtime.insert(runtime.end(), trailer, trailer + 4);
  return runtime;
}

std::vector<uint8_t> image_of(const std::vector<uint8_t>& file, bool& was_bound) {
  was_bound = false;
  // Files under four bytes, or not starting with MZ or 0x7f 'E' 'L', come back whole as a bare
  // image.
  const bool executable = file.size() >= 4 && ((file[0] == 'M' && file[1] == 'Z') ||
                                               (file[0] == 0x7f && file[1] == 'E' && file[2] == 'L'));
  if (!executable) return file;
  uint32_t length;
  std::memcpy(&length, file.data() + file.size() - 4, 4);
  // The length must fit before the trailer: a 100-byte file holding 30 gives the image as bytes 66
  // to 95.
  if (length > file.size() - 4) throw std::runtime_error("the trailer is longer than the file");
  was_bound = true;
  return std::vector<uint8_t>(file.end() - 4 - length, file.end() - 4);
}

}  // namespace tailasm
