/*
 * Pumps the thread's messages and keeps the application's process-wide state in file-scope
 * globals: guard, title, hint, hint listener and the hidden window made on first use. handle_one
 * gives up the lock through a WaitScope only around GetMessageA, so dispatching runs with it held.
 * Title and icon changes reach the window only once it exists; handle() applies earlier ones when
 * it creates it.
 */
#include "ui/application.hpp"

#include "base/error.hpp"
#include "ui/form.hpp"
#include "ui/guard.hpp"

namespace tailrun::ui {

namespace {

Guard* g_guard = nullptr;
std::string g_title;
std::string g_hint;
HintEvents* g_hint_events = nullptr;
HWND g_window = nullptr;

constexpr char kClassName[] = "TailrunApplication";

void dispatch(MSG& message) {
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

}  // namespace

void set_guard(Guard* guard) { g_guard = guard; }
Guard* guard() { return g_guard; }

void Application::process_messages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return;
    dispatch(message);
  }
}

bool Application::handle_one() {
  MSG message;
  BOOL got = FALSE;
  {
    WaitScope wait;
    got = GetMessageA(&message, nullptr, 0, 0);
  }
  // GetMessageA gives 0 for WM_QUIT and -1 on failure; the quit is posted again with its exit code
  // so the outer loop sees it, while a failure just ends the wait.
  if (got == 0 || got == -1) {
    if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  dispatch(message);
  return true;
}

std::string Application::title() { return g_title; }
std::string Application::shown_title() {
  if (!g_title.empty()) return g_title;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name = path;
  // For a module path ending in \bin\calc.v2.exe the shown title is calc.v2; with no separator
  // npos + 1 is 0 and the whole name stays, and with no dot rfind's npos keeps it whole too.
  name = name.substr(name.find_last_of("\\/") + 1);
  return name.substr(0, name.rfind('.'));
}

void Application::set_title(const std::string& title) {
  g_title = title;
  if (g_window != nullptr) SetWindowTextA(g_window, title.c_str());
}

HWND Application::handle() {
  if (g_window != nullptr) return g_window;
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = DefWindowProcA;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpszClassName = kClassName;
  RegisterClassExA(&c);
  // Hidden and without size, as the platform's application window is.
  g_window = CreateWindowExA(0, kClassName, g_title.c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (g_window == nullptr)
    raise("Error creating window handle (system error " + std::to_string(GetLastError()) + ")");
  // Gives the new window an icon set before it existed, and tells the forms.
  icon_changed();
  return g_window;
}

Icon& Application::icon() {
  static Icon icon;
  return icon;
}

void Application::icon_changed() {
  if (g_window != nullptr) {
    const LPARAM shown = reinterpret_cast<LPARAM>(icon().handle());
    SendMessageA(g_window, WM_SETICON, ICON_BIG, shown);
    SendMessageA(g_window, WM_SETICON, ICON_SMALL, shown);
  }
  Form::application_icon_changed();
}

const std::string& Application::hint() { return g_hint; }

void Application::set_hint(const std::string& hint) {
  if (hint == g_hint) return;
  g_hint = hint;
  if (g_hint_events != nullptr) g_hint_events->on_hint(g_hint);
}

void Application::set_hint_events(HintEvents* events) { g_hint_events = events; }
HintEvents* Application::hint_events() { return g_hint_events; }

void Application::minimize() {
  // Walks the top-level windows in z-order and minimizes the visible ones owned by this process,
  // whichever thread made them.
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(w)) ShowWindow(w, SW_MINIMIZE);
  }
}

}  // namespace tailrun::ui
