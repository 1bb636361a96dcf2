/*
 * Owns one heap record per hooked window, whose address stays fixed while the vector grows, for
 * the platform hook to find. Destruction hands each record to remove_hook.
 */
#include "events/window_hook.hpp"

#include "base/error.hpp"

namespace tailrun {

WindowHooks::~WindowHooks() {
  for (const auto& record : records_) remove_hook(*record);
}

void WindowHooks::hook(Runtime& rt, intptr_t window, HookedForm form,
                       const NotificationFilter& filter) {
  // A window hooked already keeps its first record, so the form and filter passed now are not
  // used.
  if (hooked(window)) return;
  auto record = std::make_unique<HookRecord>(HookRecord{&rt, window, 0, form, &filter});
  // Installed before being stored: if installing raises, the record is freed and not kept.
  install_hook(*record);
  records_.push_back(std::move(record));
}

bool WindowHooks::hooked(intptr_t window) const {
  for (const auto& record : records_)
    if (record->window == window) return true;
  return false;
}

#if !defined(_WIN32)
// Without windows there is nothing to hook; the form kind refuses before.
void install_hook(HookRecord&) { raise("Window procedure hooks need Windows"); }
// Nothing was installed, so there is nothing to undo.
void remove_hook(const HookRecord&) {}
#endif

}  // namespace tailrun
