// The clock as programs read it (timer, date, time, randomize). Fuzz builds
// stop it while outside access is off, so that two runs of one image give the
// same output and can be compared; the product always reads the system clock.
#pragma once

#include <cstdint>

#include "os/os.hpp"
#include "runtime/runtime.hpp"

namespace tailrun {

inline bool clock_stopped([[maybe_unused]] const Runtime& rt) {
#ifdef TAILRUN_FUZZING
  return rt.outside_access_off;
#else
  return false;
#endif
}

inline uint32_t program_tick_count_ms(const Runtime& rt) {
  return clock_stopped(rt) ? 0 : os::tick_count_ms();
}

inline os::CivilTime program_local_time(const Runtime& rt) {
  return clock_stopped(rt) ? os::CivilTime{2000, 1, 1, 0, 0, 0, 0} : os::local_time_now();
}

inline int32_t program_utc_milliseconds_of_day(const Runtime& rt) {
  return clock_stopped(rt) ? 0 : os::utc_milliseconds_of_day();
}

}  // namespace tailrun
