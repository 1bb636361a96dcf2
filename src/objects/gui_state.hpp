// The runtime-wide state of the window kinds: LastIcon, where an icon query
// leaves the icon it answered for a later icon operand, and the binding of
// the application's hint event. On platforms without windows it is empty.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/runtime.hpp"
#if defined(_WIN32)
#include "ui/application.hpp"
#include "ui/icon.hpp"
#endif

namespace tailrun {

#if defined(_WIN32)

// Runs the bound handler when the application's hint changes.
class HintDispatcher final : public ui::HintEvents {
 public:
  explicit HintDispatcher(Runtime& rt) : rt_(rt) {}
  ~HintDispatcher() override;
  HintDispatcher(const HintDispatcher&) = delete;
  HintDispatcher& operator=(const HintDispatcher&) = delete;

  int32_t position = 0;  // ApplicationHintPosition
  // Points the application's hint event here (p > 0) or clears it.
  void bind(int32_t p);

 private:
  void on_hint(const std::string& hint) override;
  Runtime& rt_;
};

struct GuiState {
  explicit GuiState(Runtime& rt) : hint(rt) {}
  // A private copy of the last icon queried: it never aliases the icon of a
  // form or of the application, so using it or changing those later cannot
  // touch the other.
  ui::Icon last_icon;
  HintDispatcher hint;
};

#else

struct GuiState {
  explicit GuiState(Runtime&) {}
};

#endif

// The runtime's window state, made on first use.
GuiState& gui_state(Runtime& rt);

#if defined(_WIN32)
// An icon query's answer: LastIcon := a copy of `icon`; the number is the
// handle of `icon` itself.
double remember_icon(Runtime& rt, const ui::Icon& icon);
// The icon operand: an expression whose text names an icon file to load;
// a number makes the target a copy of LastIcon.
void read_icon_operand(Runtime& rt, ui::Icon& target);
// The resource operand: the target loads the icon held by resource r.
void read_icon_resource(Runtime& rt, ui::Icon& target);
#endif

}  // namespace tailrun
