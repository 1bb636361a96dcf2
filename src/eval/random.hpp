// The random-number generator: one 32-bit linear congruential generator,
// S := S * 134775813 + 1 (mod 2^32), shared by the random function and the
// seeding statement. Its state starts at 0.
#pragma once

#include <cstdint>

#include "runtime/runtime.hpp"

namespace tailrun {

inline uint32_t advance_random(Runtime& rt) {
  rt.random_state = rt.random_state * 134775813u + 1u;
  return rt.random_state;
}

// A draw in [0, 1): the new state over 2^32.
inline double random_fraction(Runtime& rt) { return advance_random(rt) / 4294967296.0; }

// A draw with limit n: the upper 32 bits of the 64-bit product of the new
// state and n taken as unsigned, so an integer in [0, n) for n > 0.
inline uint32_t random_below(Runtime& rt, int32_t n) {
  const uint64_t product = uint64_t{advance_random(rt)} * static_cast<uint32_t>(n);
  return static_cast<uint32_t>(product >> 32);
}

// Seeds from the clock: the milliseconds of the current UTC time of day.
void seed_random_from_clock(Runtime& rt);

}  // namespace tailrun
