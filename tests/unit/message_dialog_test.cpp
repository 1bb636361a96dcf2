// The message dialog as a person sees it: title, icon, text and buttons in
// their order, the focused button, and the result of each way to end it.
// The dialog runs on the test's thread; a second thread finds it among the
// thread's windows, reads its controls and then clicks, presses or closes it
// with posted messages, which the dialog handles in the order they were sent.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ui/application.hpp"
#include "ui/message_dialog.hpp"

namespace tailrun {
namespace {

using ui::DialogKind;
namespace b = ui::dialog_buttons;

// Holds what the helper thread read from the open dialog, for the test to compare once the dialog
// has ended.
struct Shown {
  std::string title, text, focused;
  std::vector<std::string> buttons;  // left to right
  bool icon = false;
};

// Text longer than the 511 characters the buffer holds comes back cut short.
std::string text_of(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string class_of(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Enumeration callbacks are named functions: a lambda does not convert to
// the stdcall pointer the 32-bit system expects.
BOOL CALLBACK note_visible_dialog(HWND w, LPARAM out) {
  // Returning FALSE stops the walk at the first visible dialog-class window. A dialog that exists
  // but is not yet shown is skipped, so the caller does not read it before its controls are in
  // place.
  if (class_of(w) != "#32770" || !IsWindowVisible(w)) return TRUE;
  *reinterpret_cast<HWND*>(out) = w;
  return FALSE;
}

// Returns nullptr until the dialog exists and is visible; run_dialog polls it.
HWND find_dialog(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(thread, note_visible_dialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

struct Control {
  HWND window;
  std::string kind, text;
  LONG left;
  LONG_PTR style;
};

// Records every child window with the left edge of its screen rectangle and its style. Returning
// TRUE keeps the walk going over all of them.
BOOL CALLBACK note_control(HWND w, LPARAM out) {
  RECT r{};
  GetWindowRect(w, &r);
  reinterpret_cast<std::vector<Control>*>(out)->push_back(
      {w, class_of(w), text_of(w), r.left, GetWindowLongPtrA(w, GWL_STYLE)});
  return TRUE;
}

// Sorting by left edge puts the buttons in on-screen order left to right, which is how
// Shown::buttons is compared.
std::vector<Control> controls_of(HWND dialog) {
  std::vector<Control> all;
  EnumChildWindows(dialog, note_control, reinterpret_cast<LPARAM>(&all));
  std::sort(all.begin(), all.end(),
            [](const Control& a, const Control& c) { return a.left < c.left; });
  return all;
}

// What the helper does once it has read the dialog: posts messages to it.
using Act = std::function<void(HWND dialog, HWND focus, const std::vector<Control>& controls)>;

// A missing caption records a failure that does not stop the test and yields nullptr.
HWND button(const std::vector<Control>& controls, const std::string& caption) {
  for (const Control& c : controls)
    if (c.text == caption) return c.window;
  ADD_FAILURE() << "no button " << caption;
  return nullptr;
}

// The click is posted, not sent, so the helper never waits on the dialog's thread. Clicks posted
// one after another are handled in that order.
void click(const std::vector<Control>& controls, const std::string& caption) {
  PostMessageA(button(controls, caption), BM_CLICK, 0, 0);
}

// The lParam of 1 is a repeat count of one key press.
void key(HWND focus, WPARAM virtual_key) { PostMessageA(focus, WM_KEYDOWN, virtual_key, 1); }

// message_dialog blocks this thread until the dialog ends, so a second thread must read and end
// it. The thread id is taken before the helper starts, because the helper needs the dialog's
// thread. join only follows the dialog's return, and the dialog ends only through what act posted,
// so the helper is already done by then.
int run_dialog(const char* text, DialogKind kind, unsigned buttons, const Act& act, Shown& shown) {
  const DWORD thread = GetCurrentThreadId();
  std::thread helper([&] {
    HWND dialog = nullptr;
    // Bounded by the test's own time limit; the dialog appears within moments.
    while ((dialog = find_dialog(thread)) == nullptr) Sleep(10);
    shown.title = text_of(dialog);
    const std::vector<Control> controls = controls_of(dialog);
    // Button-class controls are buttons, a static control with the icon style is the icon, and any
    // other control is taken as the text, the last such one winning.
    for (const Control& c : controls) {
      if (c.kind == "Button")
        shown.buttons.push_back(c.text);
      else if ((c.style & SS_TYPEMASK) == SS_ICON)
        shown.icon = true;
      else
        shown.text = c.text;
    }
    // cbSize must be set before GetGUIThreadInfo. hwndFocus is the dialog's focused control, whose
    // caption becomes shown.focused.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    shown.focused = text_of(info.hwndFocus);
    act(dialog, info.hwndFocus, controls);
  });
  const int result = ui::message_dialog(text, kind, buttons);
  helper.join();
  return result;
}

using Captions = std::vector<std::string>;

// Every case is only read and then closed with WM_CLOSE. 511 shows nine buttons in a fixed order
// with focus on OK. 512 shows none of the known ones, so a lone OK appears. The tab and the
// ampersand in the text must come through as given.
TEST(MessageDialog, ShowsTheKindsTitleIconTextAndButtonsInOrder) {
  const struct {
    DialogKind kind;
    unsigned buttons;
    const char* title;
    bool icon;
    Captions captions;
    const char* focused;
  } cases[] = {
      {DialogKind::Confirmation, b::kYes | b::kNo, "Confirm", true, {"&Yes", "&No"}, "&Yes"},
      {DialogKind::Warning, 0, "Warning", true, {"OK"}, "OK"},
      {DialogKind::Error, b::kOk | b::kCancel, "Error", true, {"OK", "Cancel"}, "OK"},
      {DialogKind::Information,
       511,
       "Information",
       true,
       {"&Yes", "&No", "OK", "Cancel", "&Help", "&Abort", "&Retry", "&Ignore", "&All"},
       "OK"},
      {DialogKind::Warning,
       b::kAbort | b::kRetry | b::kIgnore,
       "Warning",
       true,
       {"&Abort", "&Retry", "&Ignore"},
       "&Retry"},
      {DialogKind::Error, b::kIgnore | b::kAll, "Error", true, {"&Ignore", "&All"}, "&Ignore"},
      {DialogKind::Warning, 512, "Warning", true, {"OK"}, "OK"},  // no known button: OK
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.buttons));
    Shown shown;
    run_dialog(
        "Some text\twith a tab & more", c.kind, c.buttons,
        [](HWND dialog, HWND, const std::vector<Control>&) {
          PostMessageA(dialog, WM_CLOSE, 0, 0);
        },
        shown);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.icon, c.icon);
    EXPECT_EQ(shown.text, "Some text\twith a tab & more");
    EXPECT_EQ(shown.buttons, c.captions);
    EXPECT_EQ(shown.focused, c.focused);
  }
}

// The application title is put back before the checks, so a failing check does not leave it
// changed for later tests.
TEST(MessageDialog, ACustomDialogHasNoIconAndTheApplicationsTitle) {
  const std::string before = ui::Application::title();
  ui::Application::set_title("A custom title");
  Shown shown;
  run_dialog(
      "custom", DialogKind::Custom, b::kOk,
      [](HWND dialog, HWND, const std::vector<Control>&) { PostMessageA(dialog, WM_CLOSE, 0, 0); },
      shown);
  ui::Application::set_title(before);
  EXPECT_FALSE(shown.icon);
  EXPECT_EQ(shown.title, "A custom title");
  EXPECT_EQ(shown.buttons, Captions{"OK"});
}

// Closing a Yes/No dialog gives 2, the same as Cancel. Enter presses the focused button. Escape
// chooses Cancel if present, otherwise No, otherwise OK, as the three Escape cases show.
TEST(MessageDialog, ReturnsTheModalResultOfWhatEndsIt) {
  const struct {
    const char* what;
    unsigned buttons;
    Act act;
    int result;
  } cases[] = {
      {"click Yes", b::kYes | b::kNo, [](HWND, HWND, auto& c) { click(c, "&Yes"); }, 6},
      {"click No", b::kYes | b::kNo, [](HWND, HWND, auto& c) { click(c, "&No"); }, 7},
      {"click OK", b::kOk | b::kCancel, [](HWND, HWND, auto& c) { click(c, "OK"); }, 1},
      {"click Cancel", b::kOk | b::kCancel, [](HWND, HWND, auto& c) { click(c, "Cancel"); }, 2},
      {"click Abort", b::kAbort | b::kIgnore, [](HWND, HWND, auto& c) { click(c, "&Abort"); }, 3},
      {"click Retry", b::kRetry, [](HWND, HWND, auto& c) { click(c, "&Retry"); }, 4},
      {"click Ignore", b::kAbort | b::kIgnore, [](HWND, HWND, auto& c) { click(c, "&Ignore"); }, 5},
      {"click All", b::kAll | b::kNo, [](HWND, HWND, auto& c) { click(c, "&All"); }, 8},
      {"close a Yes/No dialog", b::kYes | b::kNo,
       [](HWND d, HWND, auto&) { PostMessageA(d, WM_CLOSE, 0, 0); }, 2},
      {"Enter on Yes", b::kYes | b::kNo, [](HWND, HWND f, auto&) { key(f, VK_RETURN); }, 6},
      {"Enter on OK", b::kYes | b::kOk, [](HWND, HWND f, auto&) { key(f, VK_RETURN); }, 1},
      {"Escape with Cancel", b::kYes | b::kNo | b::kCancel,
       [](HWND, HWND f, auto&) { key(f, VK_ESCAPE); }, 2},
      {"Escape with No", b::kYes | b::kNo | b::kOk, [](HWND, HWND f, auto&) { key(f, VK_ESCAPE); },
       7},
      {"Escape with OK", b::kOk | b::kAll, [](HWND, HWND f, auto&) { key(f, VK_ESCAPE); }, 1},
      // Escape without any of them, and Help, leave the dialog open: the click
      // sent after them decides.
      {"Escape, then Retry", b::kAbort | b::kRetry,
       [](HWND, HWND f, auto& c) {
         // Both are posted in order, so the Escape is handled first. With neither Cancel, No nor
         // OK present it leaves the dialog open.
         key(f, VK_ESCAPE);
         click(c, "&Retry");
       },
       4},
      {"Help, then OK", b::kOk | b::kHelp,
       [](HWND, HWND, auto& c) {
         // Help does not end the dialog, so the OK click that follows decides the result.
         click(c, "&Help");
         click(c, "OK");
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shown shown;
    EXPECT_EQ(run_dialog("Go on?", DialogKind::Confirmation, c.buttons, c.act, shown), c.result);
  }
}

}  // namespace
}  // namespace tailrun

#endif
