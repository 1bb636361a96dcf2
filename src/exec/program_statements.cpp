// The statements that start other programs, play sounds and reach the
// processor ports.
#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "exec/handlers.hpp"
#include "image/outside_access.hpp"
#include "image/resources.hpp"
#include "os/system.hpp"

namespace tailrun {

namespace {

constexpr int kShowNormal = 1;
constexpr uint32_t kSoundFromFile = 0x20000;
constexpr uint32_t kSoundFromMemory = 4;

}  // namespace

// Returns once the started program has ended; a program that cannot start is ignored.
Flow stmt_run_and_wait(Runtime& rt) {
  const std::string command = eval_text(rt);
  require_outside_access(rt, "run program");
  os::run_program_and_wait(command);
  return Flow::Next;
}

Flow stmt_run(Runtime& rt) {
  const std::string command = eval_text(rt);
  require_outside_access(rt, "run program");
  os::start_program(command, kShowNormal);
  return Flow::Next;
}

// An empty file name stops the sound that is playing.
Flow stmt_play_sound(Runtime& rt) {
  const std::string name = eval_text(rt);
  const auto flags = static_cast<uint32_t>(eval_trunc(rt));
  require_outside_access(rt, "play sound");
  os::play_sound_file(name, flags | kSoundFromFile);
  return Flow::Next;
}

// The resource's bytes are copied before the flags are evaluated. A number
// that names no resource plays nothing.
Flow stmt_play_resource(Runtime& rt) {
  const uint16_t number = rt.code.u16();
  const int32_t position = resource_position(rt, number);
  std::string bytes;
  if (position != 0) {
    CodeStream& code = rt.code;
    const int64_t resume = code.position();
    code.set_position(position);
    bytes = code.read_text(code.i32());
    code.set_position(resume);
  }
  const auto flags = static_cast<uint32_t>(eval_trunc(rt));
  require_outside_access(rt, "play sound");
  if (position != 0) os::play_sound_memory(bytes, (flags | kSoundFromMemory) & 0xFFFF);
  return Flow::Next;
}

// No program may reach the processor's ports on current systems: the values
// are evaluated and go nowhere.
Flow stmt_port_output(Runtime& rt) {
  eval_trunc(rt);
  eval_trunc(rt);
  return Flow::Next;
}

}  // namespace tailrun
