// The application: the thread's message loop, run only while something
// waits for a condition (a modal form, pending messages to process). The
// program's lock is given up while the loop waits for the next message.
// It also keeps the program's title, its icon (shown by forms without one of
// their own), its hidden window and the hint that follows the mouse.
#pragma once

#include <windows.h>

#include <string>

#include "ui/icon.hpp"

namespace tailrun::ui {

// Told when the application's hint text changes.
class HintEvents {
 public:
  virtual ~HintEvents() = default;
  virtual void on_hint(const std::string& hint) = 0;
};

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

  // The application's hidden window, made on first use.
  static HWND handle();
  // Call icon_changed() after changing the icon.
  static Icon& icon();
  static void icon_changed();

  static const std::string& hint();
  // Tells the listener when the text differs from the current hint.
  static void set_hint(const std::string& hint);
  static void set_hint_events(HintEvents* events);
  static HintEvents* hint_events();

 private:
  static bool handle_one();  // false after WM_QUIT
};

}  // namespace tailrun::ui
