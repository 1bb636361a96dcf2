// Raw memory by address: copy, fill, compare and the text at an address. The
// addresses are the program's own and are used as given; an access the system
// refuses becomes the runtime error "Access violation ..." instead of ending
// the process.
#pragma once

#include <cstdint>
#include <string>

#include "os/native.hpp"

namespace tailrun {

[[noreturn]] void raise_wide_address();

// A pointer as programs see addresses: a signed 32-bit number. A build with
// wider pointers hands out only the addresses that fit.
inline int32_t address_of(const void* p) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(p);
  if constexpr (sizeof address > 4) {
    if (address > 0xFFFFFFFFu) raise_wide_address();
  }
  return static_cast<int32_t>(address);
}

// An address from a program: its 32 bits, unsigned.
inline void* pointer_at(int64_t address) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(address)));
}

// "Access violation at address X. Read of address Y", both in hexadecimal.
[[noreturn]] void raise_access_violation(const os::Fault& fault);

// Copies n bytes as if through a buffer, so overlapping ranges come out right.
// Nothing happens when n <= 0.
void copy_memory(int64_t destination, int64_t source, int64_t n);
// Sets n bytes to `value`; nothing when n <= 0.
void fill_memory(int64_t address, uint8_t value, int64_t n);
// True when the n bytes at a equal those at b (always when n <= 0).
bool memory_equal(int64_t a, int64_t b, int64_t n);
// The bytes from `address` up to the first zero byte; "" for address 0.
std::string text_at(int64_t address);

}  // namespace tailrun
