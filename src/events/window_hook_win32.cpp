// The hook on Win32: the hooked window's procedure is replaced by
// hook_procedure (SetWindowLongPtrA, GWLP_WNDPROC), which finds the window's
// record through a window property. The previous procedure is kept in a
// second property too, so that a window whose record is gone still passes
// every message on.
#include <windows.h>

#include <string>

#include "base/error.hpp"
#include "events/dispatch.hpp"
#include "events/window_hook.hpp"
#include "ui/application.hpp"
#include "ui/guard.hpp"

namespace tailrun {

namespace {

constexpr char kRecordProperty[] = "tailrun.hook";
constexpr char kPreviousProperty[] = "tailrun.hook.previous";

HWND window_of(const HookRecord& record) { return reinterpret_cast<HWND>(record.window); }

// Whether the executable is a console program, read from its own header.
bool console_process() {
  static const bool console = [] {
    const auto* base = reinterpret_cast<const uint8_t*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_CUI;
  }();
  return console;
}

// Runs the form's handler with the message, unless the form is closing, has
// no handler, or the message is a socket notification for a socket the
// runtime did not register. Handlers run only while the main program does:
// at shutdown the program's code is gone.
void run_handler(const HookRecord& record, UINT message, WPARAM w, LPARAM l) {
  Runtime& rt = *record.rt;
  const int32_t position = *record.form.position;
  if (!rt.main_running || *record.form.closing || position <= 0) return;
  if (!record.notifications->passes(record.window, message, w)) return;
  HandlerCall call(rt, position);
  call.number(0, static_cast<int32_t>(record.window));
  call.number(1, static_cast<int32_t>(message));
  call.number(2, static_cast<int32_t>(w));
  call.number(3, static_cast<int32_t>(l));
  call.run();
}

LRESULT CALLBACK hook_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* record = static_cast<HookRecord*>(GetPropA(window, kRecordProperty));
  const auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kPreviousProperty));
  if (record != nullptr) {
    // No C++ exception may unwind through the system's frames; an error in
    // the handler ends it silently.
    try {
      ui::EntryScope entry;
      run_handler(*record, message, w, l);
    } catch (...) {
    }
    if (hook_minimizes_application(message, w, console_process())) {
      ui::Application::minimize();
      return 0;
    }
  }
  if (message == WM_NCDESTROY) {
    // The window is going: its handle may name another window later.
    RemovePropA(window, kRecordProperty);
    RemovePropA(window, kPreviousProperty);
    if (record != nullptr) record->window = 0;
  }
  if (previous == nullptr) return DefWindowProcA(window, message, w, l);
  return CallWindowProcA(previous, window, message, w, l);
}

LONG_PTR hook_address() { return reinterpret_cast<LONG_PTR>(&hook_procedure); }

}  // namespace

void install_hook(HookRecord& record) {
  HWND window = window_of(record);
  if (GetWindowLongPtrA(window, GWLP_WNDPROC) == hook_address()) {
    // Hooked before under a record that has gone: the hook is not put in
    // front of itself, the previous procedure stays the one noted then.
    record.previous = reinterpret_cast<intptr_t>(GetPropA(window, kPreviousProperty));
    SetPropA(window, kRecordProperty, &record);
    return;
  }
  SetLastError(0);
  const LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, hook_address());
  if (previous == 0) {
    const DWORD error = GetLastError();
    raise("Cannot hook the window procedure (system error " + std::to_string(error) + ")");
  }
  record.previous = previous;
  SetPropA(window, kPreviousProperty, reinterpret_cast<HANDLE>(previous));
  SetPropA(window, kRecordProperty, &record);
}

void remove_hook(const HookRecord& record) {
  HWND window = window_of(record);
  if (window == nullptr || !IsWindow(window)) return;
  RemovePropA(window, kRecordProperty);
  // Another procedure put in front of the hook keeps calling it: the hook
  // then stays in the chain and only passes messages on.
  if (GetWindowLongPtrA(window, GWLP_WNDPROC) != hook_address()) return;
  SetWindowLongPtrA(window, GWLP_WNDPROC, record.previous);
  RemovePropA(window, kPreviousProperty);
}

}  // namespace tailrun
