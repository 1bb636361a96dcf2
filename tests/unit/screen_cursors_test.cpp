// The screen, mouse, cursor and dialog statements and functions. On Windows:
// the cursor table against the system's own cursors, and the application-wide
// cursor as the system then shows it (programs-windows/system/mouse_cursors
// uses them by number). On the Linux host: every one of them
// stops the program with the error that says what is missing.
#include <gtest/gtest.h>

#include <string>

#include "program_runner.hpp"

#if defined(_WIN32)
#include <windows.h>

#include "ui/screen.hpp"
#endif

namespace tailrun {
namespace {

#if defined(_WIN32)

using ui::Screen;

HCURSOR system_cursor(LPCSTR id) { return LoadCursorA(nullptr, id); }

TEST(ScreenCursors, StandardShapesAreTheSystemCursors) {
  const struct {
    int16_t shape;
    LPCSTR id;
  } cases[] = {
      {0, IDC_ARROW},     {-2, IDC_ARROW},        {-3, IDC_CROSS},   {-4, IDC_IBEAM},
      {-5, IDC_SIZEALL},  {-6, IDC_SIZENESW},     {-7, IDC_SIZENS},  {-8, IDC_SIZENWSE},
      {-9, IDC_SIZEWE},   {-10, IDC_UPARROW},     {-11, IDC_WAIT},   {-13, IDC_NO},
      {-18, IDC_NO},      {-19, IDC_APPSTARTING}, {-20, IDC_HELP},   {-21, IDC_HAND},
      {-22, IDC_SIZEALL}, {1234, IDC_ARROW},      {-300, IDC_ARROW},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    EXPECT_EQ(Screen::cursor_handle(c.shape), system_cursor(c.id));
  }
  EXPECT_EQ(Screen::cursor_handle(-1), nullptr) << "no cursor at all";
}

TEST(ScreenCursors, RegisteredHandlesReadBackUntilForgotten) {
  HCURSOR beam = system_cursor(IDC_IBEAM), cross = system_cursor(IDC_CROSS);
  Screen::set_cursor_handle(7, beam);
  EXPECT_EQ(Screen::cursor_handle(7), beam);
  Screen::set_cursor_handle(-3, beam);  // a standard shape can be replaced too
  EXPECT_EQ(Screen::cursor_handle(-3), beam);
  Screen::set_cursor_handle(-3, cross);
  Screen::set_cursor_handle(7, nullptr);
  EXPECT_EQ(Screen::cursor_handle(7), system_cursor(IDC_ARROW)) << "forgotten: the default";

  // The default cursor stands for every shape nobody registered.
  Screen::set_cursor_handle(0, cross);
  EXPECT_EQ(Screen::cursor_handle(0), cross);
  EXPECT_EQ(Screen::cursor_handle(99), cross);
  Screen::set_cursor_handle(0, nullptr);
  EXPECT_EQ(Screen::cursor_handle(99), system_cursor(IDC_ARROW));
}

TEST(ScreenCursors, TheApplicationWideShapeIsShownAtOnceAndOverClients) {
  Screen::set_cursor(-4);
  EXPECT_EQ(Screen::cursor(), -4);
  EXPECT_EQ(GetCursor(), system_cursor(IDC_IBEAM));
  // Over a client area it wins over the window's own shape.
  SetCursor(system_cursor(IDC_ARROW));
  EXPECT_TRUE(Screen::show_cursor_over_client(-3));
  EXPECT_EQ(GetCursor(), system_cursor(IDC_IBEAM));

  Screen::set_cursor(0);
  EXPECT_EQ(Screen::cursor(), 0);
  EXPECT_TRUE(Screen::show_cursor_over_client(-3)) << "the window's own shape, then";
  EXPECT_EQ(GetCursor(), system_cursor(IDC_CROSS));
  EXPECT_FALSE(Screen::show_cursor_over_client(0)) << "the class cursor, then";
}

#else

struct Refusal {
  const char* statement;
  const char* error;
};

TEST(ScreenCursors, TheHostRefusesWhatNeedsWindows) {
  const Refusal cases[] = {
      {"message \"hello\"", "Message boxes need Windows"},
      {"msgbox \"text\", \"caption\", 4", "Message boxes need Windows"},
      {"msgdialog \"text\", 3, 3, 0", "Message dialogs need Windows"},
      {"print msgdialog(\"text\", 0, 0, 0)", "Message dialogs need Windows"},
      {"mousecursor -11", "Mouse cursors need Windows"},
      {"loadcursor 5, 0", "Mouse cursors need Windows"},
      {"print screencursor()", "Mouse cursors need Windows"},
      {"print cursorhandle(-2)", "Mouse cursors need Windows"},
      {"print screenwidth()", "Screen functions need Windows"},
      {"print screenheight()", "Screen functions need Windows"},
      {"print mousescreenx()", "Mouse functions need Windows"},
      {"print mousescreeny()", "Mouse functions need Windows"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto run =
        testing::run_program(".code\n    print \"ready\"\n    " + std::string(c.statement) +
                             "\n    print \"not reached\"\n    end\n");
    EXPECT_EQ(run.out, "ready\r\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
}

#endif

}  // namespace
}  // namespace tailrun
