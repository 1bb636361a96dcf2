// The stores of procedure frames: parameter slots, local frames, the
// function-result registers and the variable-argument arrays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calls/return_stack.hpp"
#include "store/var_stores.hpp"

namespace tailrun {

inline constexpr int kSlotsPerFrame = 11;

struct Frames {
  Frames();

  // Changed only by the frame moves of calls/frames.hpp, which keep the two
  // slot positions below in step with it.
  int32_t call_depth = 0;
  // Where the running frame's slots start in the slot stores, and where the
  // next frame's start (a call's arguments go there).
  size_t own_slots = 0;
  size_t next_slots = 0;
  ReturnStack return_stack;
  // Frame f owns slots (f - 1) * 11 to (f - 1) * 11 + 10 of each slot store.
  std::vector<double> numbers;
  std::vector<std::string> strings;
  std::vector<uint8_t> refs;  // 3 bytes a slot: parameter type, then an i16 index
  // How many frames' slots the number and string slot stores hold at least;
  // they only grow.
  size_t slot_frames = 0;
  // Local variables, one set per frame number, shared by every routine that runs
  // at that depth and never cleared.
  std::vector<std::unique_ptr<VarStores>> locals;
  // The frame current_locals gave last, and the call depth it gave it for.
  int32_t remembered_depth = -1;
  VarStores* remembered_locals = nullptr;

  double result_number = 0;
  std::string result_string;
  bool result_is_string = false;

  static constexpr int kVarArgCapacity = 255;
  std::array<double, kVarArgCapacity + 1> vararg_numbers{};  // entries 1 to 255
  std::array<std::string, kVarArgCapacity + 1> vararg_strings;
  int vararg_number_count = 0;
  int vararg_string_count = 0;
};

struct RefSlot {
  uint8_t type = 0;
  int16_t index = 0;
};

}  // namespace tailrun
