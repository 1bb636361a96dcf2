#include "ui/application.hpp"

#include "ui/guard.hpp"

namespace tailrun::ui {

namespace {

Guard* g_guard = nullptr;
std::string g_title;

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
  name = name.substr(name.find_last_of("\\/") + 1);
  return name.substr(0, name.rfind('.'));
}

void Application::set_title(const std::string& title) { g_title = title; }

void Application::minimize() {
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(w)) ShowWindow(w, SW_MINIMIZE);
  }
}

}  // namespace tailrun::ui
