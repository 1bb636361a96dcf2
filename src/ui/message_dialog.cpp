/*
 * Builds and runs a modal message dialog from an in-memory template that has no controls. When the
 * dialog starts, the procedure measures the text and the button captions with the dialog's font,
 * then creates the icon, text and button controls and sizes and centres the window around them.
 * Each button's control identifier is the value EndDialog returns, so a click, Enter or Escape
 * ends the dialog with that button's result. The Dialog record lives on message_dialog's stack; it
 * comes in as the start parameter and is kept in DWLP_USER for later commands. An exception in the
 * procedure ends the dialog with -1, which message_dialog raises as an error, as it does the
 * system's own failure.
 */
#include "ui/message_dialog.hpp"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "base/error.hpp"
#include "ui/application.hpp"
#include "ui/guard.hpp"
#include "ui/screen.hpp"

namespace tailrun::ui {

namespace {

using namespace dialog_buttons;

// A button's control identifier is its modal result (Help: the system's
// help identifier), so the dialog manager's Enter, Escape and mnemonics
// arrive as the commands of the buttons themselves.
struct ButtonRow {
  // One of the dialog_buttons bits; it selects the row and fixes the button's place in the row.
  unsigned bit;
  const char* caption;
  int id;
};

// The order of the rows is the order of the buttons left to right, and the order first_of falls
// back on.
constexpr ButtonRow kButtons[] = {
    {kYes, "&Yes", IDYES},       {kNo, "&No", IDNO},
    {kOk, "OK", IDOK},           {kCancel, "Cancel", IDCANCEL},
    {kHelp, "&Help", IDHELP},    {kAbort, "&Abort", IDABORT},
    {kRetry, "&Retry", IDRETRY}, {kIgnore, "&Ignore", IDIGNORE},
    {kAll, "&All", 8},
};

// The sum of all nine bits (1 + 2 + ... + 256); any higher bit in the caller's set is dropped.
constexpr unsigned kAllButtons = 511;
// Closing by the system menu or Alt+F4 gives the Cancel result even when the dialog has no Cancel
// button.
constexpr int kClosed = IDCANCEL;
// Equal to what DialogBoxIndirectParamA itself returns on failure, so one test in message_dialog
// covers both cases.
constexpr int kFailed = -1;

// Holds a reference to the caller's text; it is valid only while message_dialog is running.
struct Dialog {
  const std::string& text;
  DialogKind kind;
  unsigned buttons;
};

std::string title_of(DialogKind kind) {
  switch (kind) {
    case DialogKind::Warning:
      return "Warning";
    case DialogKind::Error:
      return "Error";
    case DialogKind::Information:
      return "Information";
    case DialogKind::Confirmation:
      return "Confirm";
    case DialogKind::Custom:
      break;
  }
  // A custom dialog falls through to the application's title.
  return Application::shown_title();
}

LPCSTR icon_of(DialogKind kind) {
  switch (kind) {
    case DialogKind::Warning:
      return IDI_WARNING;
    case DialogKind::Error:
      return IDI_ERROR;
    case DialogKind::Information:
      return IDI_INFORMATION;
    case DialogKind::Confirmation:
      return IDI_QUESTION;
    case DialogKind::Custom:
      break;
  }
  // Null makes build leave out the icon and start the text at the left margin.
  return nullptr;
}

// Tries the bits in the given order, not in row order, and returns the identifier of the first one
// present. For example, buttons Yes|No with the list {kCancel, kNo, kOk} gives IDNO. It returns 0
// when none is present.
int first_of(unsigned buttons, std::initializer_list<unsigned> bits) {
  for (unsigned bit : bits)
    if ((buttons & bit) != 0)
      for (const ButtonRow& row : kButtons)
        if (row.bit == bit) return row.id;
  return 0;
}

// The button that Escape presses, 0 when there is none.
int cancel_button(unsigned buttons) { return first_of(buttons, {kCancel, kNo, kOk}); }

// Keeps a click from ending the dialog with an identifier whose button is not in the set.
bool has_button(unsigned buttons, int id) {
  for (const ButtonRow& row : kButtons)
    if (row.id == id) return (buttons & row.bit) != 0;
  return false;
}

// Dialog units to pixels, with the dialog's font.
struct Units {
  HWND dialog;
  // The other coordinate is passed as 0, so map knows which side of the mapped rectangle to read.
  int x(int n) const { return map(n, 0); }
  int y(int n) const { return map(0, n); }
  int map(int h, int v) const {
    RECT r{0, 0, h, v};
    MapDialogRect(dialog, &r);
    // For map(0, 0) this returns bottom, which is 0.
    return h != 0 ? r.right : r.bottom;
  }
};

HWND add_control(HWND dialog, const char* window_class, const char* text, DWORD style, int id,
                 RECT r) {
  HWND control = CreateWindowExA(0, window_class, text, WS_CHILD | WS_VISIBLE | style, r.left,
                                 r.top, r.right - r.left, r.bottom - r.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
  // The new control takes the dialog's font, which the template set; otherwise it would draw in
  // the system font.
  SendMessageA(control, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
  return control;
}

SIZE text_extent(HWND dialog, const char* text, UINT format, int max_width) {
  HDC dc = GetDC(dialog);
  // The dialog's font must be selected, or the measured size would not match what the static
  // control draws.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  RECT r{0, 0, max_width, 0};
  // With DT_WORDBREAK, the text wraps at max_width and the height grows. With format 0 and width
  // 0, a caption is measured on one line and right becomes its width.
  DrawTextA(dc, text, -1, &r, format | DT_CALCRECT);
  // The old font goes back in before the DC is released.
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  return SIZE{r.right, r.bottom};
}

// Places the icon and the text at the top, the buttons centred under them,
// and sizes and centres the dialog to fit.
void build(HWND dialog, const Dialog& d) {
  const Units u{dialog};
  // Dialog units scale with the font, so the spacing follows the system's dialog font size.
  const int margin_x = u.x(8), margin_y = u.y(8), spacing_x = u.x(10), spacing_y = u.y(10);
  const int button_height = u.y(14), button_spacing = u.x(4);
  constexpr int kIcon = 32;

  const UINT text_format = DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX;
  // The text wraps at half the screen width; the dialog then takes its width from the widest line.
  const SIZE text = text_extent(dialog, d.text.c_str(), text_format, Screen::width() / 2);
  int button_width = u.x(50), count = 0;
  for (const ButtonRow& row : kButtons) {
    if ((d.buttons & row.bit) == 0) continue;
    ++count;
    // Each button is at least 50 dialog units wide, or wider to fit the widest caption; all
    // buttons share that width.
    button_width = std::max<int>(button_width, text_extent(dialog, row.caption, 0, 0).cx + u.x(8));
  }
  const LPCSTR icon = icon_of(d.kind);
  const int text_left = margin_x + (icon != nullptr ? kIcon + spacing_x : 0);
  const int top_height = std::max<int>(text.cy, icon != nullptr ? kIcon : 0);
  // For example, two buttons 75 pixels wide and 6 apart make a row 2 * 75 + 6 = 156 wide. count is
  // at least 1, because message_dialog never passes an empty set.
  const int row_width = button_width * count + button_spacing * (count - 1);
  // The wider of the icon-plus-text block and the button row sets the client width, plus a margin
  // on each side.
  const int client_width = std::max<int>(text_left - margin_x + text.cx, row_width) + 2 * margin_x;
  const int client_height = top_height + spacing_y + button_height + 2 * margin_y;

  if (icon != nullptr) {
    HWND picture = add_control(dialog, "STATIC", nullptr, SS_ICON, -1,
                               {margin_x, margin_y, margin_x + kIcon, margin_y + kIcon});
    SendMessageA(picture, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
  }
  add_control(dialog, "STATIC", d.text.c_str(), SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, -1,
              {text_left, margin_y, text_left + text.cx, margin_y + text.cy});

  // The preferred default is OK, else Yes, else Retry. Otherwise it is the first button in row
  // order; that list has every bit, so the result is never 0 here.
  const int focused =
      first_of(d.buttons, {kOk, kYes, kRetry}) != 0
          ? first_of(d.buttons, {kOk, kYes, kRetry})
          : first_of(d.buttons, {kYes, kNo, kOk, kCancel, kHelp, kAbort, kRetry, kIgnore, kAll});
  int x = (client_width - row_width) / 2;
  const int y = margin_y + top_height + spacing_y;
  for (const ButtonRow& row : kButtons) {
    if ((d.buttons & row.bit) == 0) continue;
    const DWORD style = WS_TABSTOP | (row.id == focused ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    add_control(dialog, "BUTTON", row.caption, style, row.id,
                {x, y, x + button_width, y + button_height});
    x += button_width + button_spacing;
  }
  // DM_SETDEFID makes Enter send this button's command.
  SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(focused), 0);
  // With TRUE in lParam, wParam is the control's handle, which gets the focus along with the
  // default-button look.
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, focused)), TRUE);

  RECT frame{0, 0, client_width, client_height};
  // Turns the wanted client size into a window size for the dialog's own caption and frame styles.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // The dialog is centred on the screen, not on its owner.
  SetWindowPos(dialog, nullptr, (Screen::width() - width) / 2, (Screen::height() - height) / 2,
               width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowTextA(dialog, title_of(d.kind).c_str());
}

INT_PTR handle(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_INITDIALOG:
      // The pointer is stored so that WM_COMMAND can find the button set. Commands that come
      // before this find null and are left alone.
      SetWindowLongPtrA(dialog, DWLP_USER, l);
      build(dialog, *reinterpret_cast<const Dialog*>(l));
      return FALSE;  // the focus is set
    case WM_CLOSE:
      EndDialog(dialog, kClosed);
      return TRUE;
    case WM_COMMAND: {
      const auto* d = reinterpret_cast<const Dialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
      if (d == nullptr || HIWORD(w) != BN_CLICKED) return FALSE;
      int id = LOWORD(w);
      // Escape arrives as Cancel, also when there is no Cancel button.
      if (id == IDCANCEL) id = cancel_button(d->buttons);
      // Help and unknown identifiers keep the dialog open; IDCANCEL with no cancel_button becomes
      // 0, so Escape then does nothing.
      if (id != 0 && id != IDHELP && has_button(d->buttons, id)) EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  // No C++ exception may unwind through the system's frames.
  try {
    // The whole handling runs inside the scope, including the control creation in build.
    EntryScope entry;
    return handle(dialog, message, w, l);
  } catch (...) {
    // Any exception ends the dialog with -1; message_dialog then raises.
    EndDialog(dialog, kFailed);
    return TRUE;
  }
}

// An in-memory dialog template without controls: the controls are made
// when the dialog starts, sized to the text.
std::vector<WORD> empty_template() {
  // DS_SETFONT requires the point size and font name that close the template.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  // The fields in the order DLGTEMPLATE lays them out: the style as two WORDs, the extended style,
  // the control count, x, y, cx and cy, then the menu, class and title as 0 for none. A vector of
  // WORDs keeps the WORD alignment the template needs.
  std::vector<WORD> t = {LOWORD(style),
                         HIWORD(style),
                         0,
                         0,  // style, extended style
                         0,  // no controls
                         0,
                         0,
                         200,
                         60,  // bounds, changed later
                         0,
                         0,
                         0,   // no menu, the dialog class, no title
                         8};  // the font's points, then its name
  // Each ASCII character widened to a WORD is its UTF-16 code; the terminating 0 follows.
  for (const char* c = "MS Shell Dlg"; *c != 0; ++c) t.push_back(static_cast<WORD>(*c));
  t.push_back(0);
  return t;
}

}  // namespace

int message_dialog(const std::string& text, DialogKind kind, unsigned buttons) {
  // For example, 512 alone masks to 0 and gives one OK button.
  if ((buttons & kAllButtons) == 0) buttons = kOk;
  const Dialog d{text, kind, buttons & kAllButtons};
  const std::vector<WORD> layout = empty_template();
  // The owner is taken at the call, so the dialog stays in front of the window that was active
  // then.
  HWND owner = GetActiveWindow();
  INT_PTR result = 0;
  {
    WaitScope wait;
    result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr),
                                     reinterpret_cast<LPCDLGTEMPLATEA>(layout.data()), owner,
                                     dialog_procedure, reinterpret_cast<LPARAM>(&d));
  }
  // A result of 0 is also treated as failure; none of the button identifiers is 0.
  if (result == kFailed || result == 0) raise("The message dialog could not be shown");
  return static_cast<int>(result);
}

}  // namespace tailrun::ui
