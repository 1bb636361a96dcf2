// The message dialog: a text beside the icon of the dialog's kind, under the
// title of that kind, above a centred row of buttons. It is modal; the
// program's lock is given up while it waits.
#pragma once

#include <cstdint>
#include <string>

namespace tailrun::ui {

// Titles: Warning, Error, Information, Confirm, and for a custom dialog the
// application's title (without an icon).
enum class DialogKind : uint8_t {
  Warning = 0,
  Error = 1,
  Information = 2,
  Confirmation = 3,
  Custom = 4
};

// The buttons, as bits, in the order they stand in the row.
namespace dialog_buttons {
constexpr unsigned kYes = 1, kNo = 2, kOk = 4, kCancel = 8, kHelp = 16, kAbort = 32, kRetry = 64,
                   kIgnore = 128, kAll = 256;
}

// Shows the dialog and returns the modal result of the pressed button: 1 OK,
// 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No, 8 All. Closing the
// dialog gives 2; Escape presses Cancel, else No, else OK, when there is
// such a button; Enter presses the focused button, at first OK, else Yes,
// else Retry, else the first. Help has no help system to call and leaves the
// dialog open. Buttons with none of the bits set give one OK button.
int message_dialog(const std::string& text, DialogKind kind, unsigned buttons);

}  // namespace tailrun::ui
