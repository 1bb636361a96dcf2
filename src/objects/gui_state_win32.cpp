// LastIcon, the icon operands and the application's hint event.
#include <string>

#include "base/error.hpp"
#include "eval/evaluator.hpp"
#include "events/dispatch.hpp"
#include "image/resources.hpp"
#include "objects/gui_state.hpp"

namespace tailrun {

HintDispatcher::~HintDispatcher() {
  if (ui::Application::hint_events() == this) ui::Application::set_hint_events(nullptr);
}

void HintDispatcher::bind(int32_t p) {
  position = p;
  if (p > 0)
    ui::Application::set_hint_events(this);
  else if (ui::Application::hint_events() == this)
    ui::Application::set_hint_events(nullptr);
}

// The handler receives the long part of the hint: the text after the first
// "|", or the whole text.
void HintDispatcher::on_hint(const std::string& hint) {
  if (position <= 0) return;
  const size_t bar = hint.find('|');
  HandlerCall call(rt_, position);
  call.text(0, bar == std::string::npos ? hint : hint.substr(bar + 1));
  call.run();
}

double remember_icon(Runtime& rt, const ui::Icon& icon) {
  gui_state(rt).last_icon.assign(icon);
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(icon.handle()));
}

void read_icon_operand(Runtime& rt, ui::Icon& target) {
  double number = 0;
  std::string text;
  if (evaluate(rt, number, text) == ResultKind::String)
    target.load_file(text);
  else
    target.assign(gui_state(rt).last_icon);
}

void read_icon_resource(Runtime& rt, ui::Icon& target) {
  const int32_t p = resource_position(rt, rt.code.u8());
  if (p == 0) raise("Resource not found");
  const CodeStream& bytes = read_resource_at(rt, p);
  target.load(bytes.bytes());
}

}  // namespace tailrun
