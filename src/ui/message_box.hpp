// Modal message boxes. The program's lock is given up while they wait.
#pragma once

#include <string>

namespace tailrun::ui {

// The system's message box; returns the pressed button's identifier.
int message_box(const std::string& text, const std::string& caption, unsigned flags);
// A box with the text, the application's title and one OK button.
void show_message(const std::string& text);

}  // namespace tailrun::ui
