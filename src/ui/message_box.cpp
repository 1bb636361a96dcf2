#include "ui/message_box.hpp"

#include <windows.h>

#include "ui/application.hpp"
#include "ui/guard.hpp"

namespace tailrun::ui {

int message_box(const std::string& text, const std::string& caption, unsigned flags) {
  // Owned by the active window of ours, so that it stays in front of it.
  HWND owner = GetActiveWindow();
  WaitScope wait;
  return MessageBoxA(owner, text.c_str(), caption.c_str(), flags | MB_TASKMODAL);
}

void show_message(const std::string& text) { message_box(text, Application::shown_title(), MB_OK); }

}  // namespace tailrun::ui
