// One event handler call: the arguments go into the slots of the frame about
// to be entered, the handler runs through the call protocol, and the caller
// reads back what the handler left in its parameters. Errors in the handler
// are discarded; the position, the call depth and the return stack are then
// put back as they were, so later events run soundly. The slots written are
// restored afterwards, so an event that arrives while a call's arguments are
// being prepared does not overwrite them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calls/frame_stores.hpp"
#include "runtime/runtime.hpp"

namespace tailrun {

class HandlerCall {
 public:
  HandlerCall(Runtime& rt, int32_t handler);
  ~HandlerCall();
  HandlerCall(const HandlerCall&) = delete;
  HandlerCall& operator=(const HandlerCall&) = delete;

  void number(int k, double v);
  void text(int k, std::string v);
  void sender(int k, uint8_t kind, int32_t index);
  // Runs the handler; false when it ended with an error.
  bool run();
  double number_after(int k) const;

 private:
  struct Saved {
    double number = 0;
    std::string text;
    RefSlot ref;
  };
  Runtime& rt_;
  int32_t handler_;
  int32_t frame_;
  std::array<Saved, kSlotsPerFrame> saved_{};
  uint32_t numbers_saved_ = 0;  // one bit per slot
  uint32_t texts_saved_ = 0;
  uint32_t refs_saved_ = 0;
};

}  // namespace tailrun
