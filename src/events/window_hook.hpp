// The window-procedure hook (form member 51): every message that reaches a
// hooked form's window first runs the form's window-procedure handler with
// the window handle, the message number, wParam and lParam, and then goes on
// to the procedure the window had before. The handler can neither change the
// result nor stop the message.
//
// Each hooked window has a record of its own, so hooking a second form leaves
// the first one's messages where they were, and hooking a form again only
// changes the handler position its record reads; the hook never sees its own
// procedure as the previous one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "events/notification_filter.hpp"
#include "runtime/runtime.hpp"

namespace tailrun {

inline constexpr uint32_t kSysCommandMessage = 0x0112;  // WM_SYSCOMMAND
inline constexpr uint32_t kMinimizeCommand = 0xF020;    // SC_MINIMIZE

// A system command to minimize. The system uses the low 4 bits of the
// command code for itself, so they are masked before comparing.
constexpr bool is_minimize_command(uint32_t message, uintptr_t w) {
  return message == kSysCommandMessage && (w & 0xFFF0) == kMinimizeCommand;
}

// Whether the hook minimizes the whole application in place of passing the
// message on: a minimize command, in a process that is not a console
// program (a console program's window minimizes itself alone).
constexpr bool hook_minimizes_application(uint32_t message, uintptr_t w, bool console_process) {
  return !console_process && is_minimize_command(message, w);
}

// What a hook reads of its form at every message.
struct HookedForm {
  const int32_t* position;  // the form's window-procedure handler; 0 or less: none
  const bool* closing;      // the form's own closing flag: no handler while set
};

struct HookRecord {
  Runtime* rt;
  intptr_t window;
  intptr_t previous;  // the window's procedure before the hook
  HookedForm form;
  const NotificationFilter* notifications;
};

// The records of every hooked window of a runtime.
class WindowHooks {
 public:
  WindowHooks() = default;
  // Every window still hooked gets its previous procedure back, so that no
  // message reaches a runtime that is going away.
  ~WindowHooks();
  WindowHooks(const WindowHooks&) = delete;
  WindowHooks& operator=(const WindowHooks&) = delete;

  // Hooks the window; a window hooked already keeps its record (the form's
  // handler position is read at each message). Windows only.
  void hook(Runtime& rt, intptr_t window, HookedForm form, const NotificationFilter& filter);
  bool hooked(intptr_t window) const;
  size_t count() const { return records_.size(); }

 private:
  std::vector<std::unique_ptr<HookRecord>> records_;
};

// The platform's part (window_hook_win32.cpp): puts the hook in place of the
// window's procedure and notes the previous one, and gives it back.
void install_hook(HookRecord& record);
void remove_hook(const HookRecord& record);

}  // namespace tailrun
