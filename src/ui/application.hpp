// The application: the thread's message loop, run only while something
// waits for a condition (a modal form, pending messages to process). The
// program's lock is given up while the loop waits for the next message.
#pragma once

#include <windows.h>

#include <string>

namespace tailrun::ui {

class Application {
 public:
  // Dispatches the messages that are waiting, without waiting for more.
  static void process_messages();
  // Waits for and dispatches messages until done() is true. A WM_QUIT ends
  // the wait too and is posted again for the loop outside.
  template <typename Done>
  static void run_until(Done done) {
    while (!done())
      if (!handle_one()) return;
  }

  static std::string title();
  // The title, or while none is set the program file's name without its
  // extension: what titles the program's boxes and dialogs.
  static std::string shown_title();
  static void set_title(const std::string& title);
  static void minimize();

 private:
  static bool handle_one();  // false after WM_QUIT
};

}  // namespace tailrun::ui
