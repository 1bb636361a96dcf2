// The statements that hold the runtime thread for a time: the pause and the
// speaker tone. Nothing else runs meanwhile; a negative time waits 0 ms.
#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "exec/handlers.hpp"
#include "image/outside_access.hpp"
#include "os/console.hpp"

namespace tailrun {

namespace {

constexpr double kTicksPerSecond = 18;  // the PC timer's clock ticks
constexpr uint16_t kHighestSilentFrequency = 18;

uint32_t milliseconds(int32_t count) { return count > 0 ? static_cast<uint32_t>(count) : 0; }

}  // namespace

Flow stmt_pause(Runtime& rt) {
  const uint32_t ms = milliseconds(trunc32(eval_number(rt) * 1000));
  require_outside_access(rt, "pause");
  os::sleep_ms(ms);
  return Flow::Next;
}

// Frequencies of 18 Hz or less sound nothing but still wait.
Flow stmt_speaker_tone(Runtime& rt) {
  const auto frequency = static_cast<uint16_t>(eval_trunc(rt));
  const uint32_t ms = milliseconds(trunc32(eval_number(rt) * 1000 / kTicksPerSecond));
  require_outside_access(rt, "speaker tone");
  if (frequency > kHighestSilentFrequency)
    os::beep(frequency, ms);
  else
    os::sleep_ms(ms);
  return Flow::Next;
}

}  // namespace tailrun
