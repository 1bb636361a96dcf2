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

void show_message(const std::string& text) {
  std::string title = Application::title();
  if (title.empty()) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    name = name.substr(name.find_last_of("\\/") + 1);
    title = name.substr(0, name.rfind('.'));
  }
  message_box(text, title, MB_OK);
}

}  // namespace tailrun::ui
