/*
 * Runs each raw memory access inside os::run_guarded, passing its operands and result through a
 * Block, and turns a fault into a runtime error that names the faulting code and data addresses.
 * Counts of zero or less touch no memory.
 */
#include "native/raw_memory.hpp"

#include <cstdio>
#include <cstring>

#include "base/error.hpp"

namespace tailrun {

namespace {

// The guarded bodies hold nothing that needs a destructor: a fault abandons them.
struct Block {
  void* to;
  const void* from;
  size_t n;
  uint8_t value;
  int result;
};

void guard(void (*body)(void*), Block& block) {
  os::Fault fault;
  if (!os::run_guarded(body, &block, fault)) raise_access_violation(fault);
}

// Positive counts are taken modulo 2^32, so 2^32 + 5 gives 5; zero and negative counts give 0.
size_t byte_count(int64_t n) { return n > 0 ? static_cast<size_t>(static_cast<uint32_t>(n)) : 0; }

void move_bytes(void* p) {
  auto* b = static_cast<Block*>(p);
  std::memmove(b->to, b->from, b->n);
}

void set_bytes(void* p) {
  auto* b = static_cast<Block*>(p);
  std::memset(b->to, b->value, b->n);
}

void compare_bytes(void* p) {
  auto* b = static_cast<Block*>(p);
  b->result = std::memcmp(b->to, b->from, b->n);
}

void measure_text(void* p) {
  auto* b = static_cast<Block*>(p);
  b->n = std::strlen(static_cast<const char*>(b->from));
}

}  // namespace

void raise_wide_address() { raise("Addresses above 4 GB need the 32-bit runtime"); }

void raise_access_violation(const os::Fault& fault) {
  char text[96];
  std::snprintf(text, sizeof text, "Access violation at address %08X. %s of address %08X",
                static_cast<unsigned>(fault.code_address), fault.write ? "Write" : "Read",
                static_cast<unsigned>(fault.data_address));
  raise(text);
}

void copy_memory(int64_t destination, int64_t source, int64_t n) {
  if (n <= 0) return;
  Block b{pointer_at(destination), pointer_at(source), byte_count(n), 0, 0};
  guard(move_bytes, b);
}

void fill_memory(int64_t address, uint8_t value, int64_t n) {
  if (n <= 0) return;
  Block b{pointer_at(address), nullptr, byte_count(n), value, 0};
  guard(set_bytes, b);
}

bool memory_equal(int64_t a, int64_t b, int64_t n) {
  if (n <= 0) return true;
  Block block{pointer_at(a), pointer_at(b), byte_count(n), 0, 0};
  guard(compare_bytes, block);
  // Only equality matters, so the sign of the memcmp result is dropped.
  return block.result == 0;
}

std::string text_at(int64_t address) {
  // Only the low 32 bits decide the null case, so an address of 2^32 also gives an empty string.
  if (static_cast<uint32_t>(address) == 0) return {};
  // The length first, then the bytes into a string made outside the guard.
  Block b{nullptr, pointer_at(address), 0, 0, 0};
  guard(measure_text, b);
  // The string is made between the two guarded steps, so neither guarded body allocates anything a
  // fault would leak.
  std::string text(b.n, '\0');
  b.to = text.data();
  // b.from still points at the text and b.n holds its length, so exactly the measured bytes are
  // copied, without the terminator.
  guard(move_bytes, b);
  return text;
}

}  // namespace tailrun
