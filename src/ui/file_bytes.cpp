/*
 * Reads a whole file into memory in one call after checking its size, and writes a whole buffer
 * over a file. Opening failures raise; a read that is too large or comes up short gives nothing
 * instead.
 */
#include "ui/file_bytes.hpp"

#include <windows.h>

#include "base/error.hpp"

namespace tailrun::ui {

std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path, uint64_t limit) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) raise("Cannot open file \"" + path + "\"");
  LARGE_INTEGER size{};
  // A failed size query or a size over `limit` leaves the vector empty and skips the read.
  const bool sized = GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) <= limit;
  std::vector<uint8_t> bytes(sized ? static_cast<size_t>(size.QuadPart) : 0);
  DWORD got = 0;
  const bool read = sized &&
                    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                    got == bytes.size();
  CloseHandle(file);
  if (!read) return std::nullopt;
  return bytes;
}

void write_file_bytes(const std::string& path, std::span<const uint8_t> bytes) {
  // CREATE_ALWAYS truncates an existing file; no other opener may share it while writing.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) raise("Cannot create file \"" + path + "\"");
  DWORD written = 0;
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  // Closed before raising so the handle never leaks.
  CloseHandle(file);
  if (!ok) raise("Stream write error");
}

}  // namespace tailrun::ui
