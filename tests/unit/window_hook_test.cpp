// The window-procedure hook: which messages minimize the application, the
// filter that keeps messages posing as socket notifications from the
// program, and (on Windows) the per-window hook records on real windows.
#include "events/window_hook.hpp"

#include <gtest/gtest.h>

#include "events/notification_filter.hpp"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tailrun {
namespace {

TEST(WindowHookDecisions, MinimizeCommandsIgnoreTheSystemsLowBits) {
  const struct {
    uint32_t message;
    uintptr_t w;
    bool minimize;
  } cases[] = {
      {0x112, 0xF020, true},    // SC_MINIMIZE
      {0x112, 0xF022, true},    // with the system's bits
      {0x112, 0xF02F, true},    // all four of them
      {0x112, 0xF030, false},   // maximize
      {0x112, 0xF010, false},   // move
      {0x112, 0xF120, false},   // restore
      {0x112, 0xF100, false},   // the keyboard's system menu
      {0x111, 0xF020, false},   // WM_COMMAND with the same number
      {0x8000, 0xF020, false},  // a program's own message
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_minimize_command(c.message, c.w), c.minimize)
        << "message " << c.message << " wParam " << c.w;
}

TEST(WindowHookDecisions, OnlyAWindowsProgramMinimizesTheWholeApplication) {
  const struct {
    uintptr_t w;
    bool console;
    bool minimizes;
  } cases[] = {
      {0xF022, false, true},
      {0xF020, false, true},
      {0xF022, true, false},  // a console program's window minimizes itself
      {0xF030, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hook_minimizes_application(0x112, c.w, c.console), c.minimizes)
        << "wParam " << c.w << " console " << c.console;
}

struct Delivery {
  intptr_t window;
  uint32_t message;
  uintptr_t w;
  bool passes;
};

void expect_deliveries(const NotificationFilter& filter, std::initializer_list<Delivery> cases) {
  for (const Delivery& d : cases)
    EXPECT_EQ(filter.passes(d.window, d.message, d.w), d.passes)
        << "window " << d.window << " message " << d.message << " wParam " << d.w;
}

TEST(NotificationFilterTest, PassesNotificationsOnlyForRegisteredSockets) {
  NotificationFilter filter;
  expect_deliveries(filter, {{100, 1500, 5, true}});  // nothing registered
  filter.add(5, 100, 1500);
  filter.add(6, 100, 1500);
  filter.add(7, 200, 1500);
  filter.add(8, 100, 1600);
  expect_deliveries(filter, {
                                {100, 1500, 5, true},
                                {100, 1500, 6, true},
                                {100, 1500, 7, false},   // registered for another window
                                {100, 1500, 99, false},  // no socket of the runtime
                                {100, 1501, 99, true},   // not a notification message
                                {200, 1500, 5, false},
                                {200, 1500, 7, true},
                                {300, 1500, 5, true},  // a window with no notifications
                                {100, 1600, 8, true},
                                {100, 1600, 5, false},
                            });
}

TEST(NotificationFilterTest, ClosingOrRegisteringAgainMovesASocket) {
  NotificationFilter filter;
  filter.add(5, 100, 1500);
  filter.add(6, 100, 1500);
  filter.remove(5);
  expect_deliveries(filter, {{100, 1500, 5, false}, {100, 1500, 6, true}});
  filter.remove(6);  // the message is no notification of the window any more
  expect_deliveries(filter, {{100, 1500, 5, true}});
  filter.add(8, 100, 1600);
  filter.add(8, 100, 1700);  // the system keeps the last registration only
  expect_deliveries(
      filter,
      {{100, 1600, 8, true}, {100, 1600, 9, true}, {100, 1700, 8, true}, {100, 1700, 9, false}});
}

TEST(NotificationFilterTest, SocketHandlesAreComparedAsTheSystemWidensThem) {
  NotificationFilter filter;
  filter.add(-2, 100, 1500);
  expect_deliveries(filter, {{100, 1500, static_cast<uintptr_t>(intptr_t{-2}), true},
                             {100, 1500, 0xFFFFFFFEu, sizeof(uintptr_t) == 4}});
}

#if defined(_WIN32)

LRESULT CALLBACK plain_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_APP) return static_cast<LRESULT>(42 + w);
  return DefWindowProcA(window, message, w, l);
}

HWND plain_window() {
  static const bool registered = [] {
    WNDCLASSA c{};
    c.lpfnWndProc = plain_procedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "TailrunHookTest";
    return RegisterClassA(&c) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExA(0, "TailrunHookTest", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

intptr_t id(HWND window) { return reinterpret_cast<intptr_t>(window); }

// Without a running main program no handler runs: every message goes on to
// the window's own procedure, once.
TEST(WindowHooksTest, EachWindowPassesOnToItsOwnPreviousProcedure) {
  Runtime rt;
  HWND a = plain_window(), b = plain_window();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const LONG_PTR original = GetWindowLongPtrA(a, GWLP_WNDPROC);
  int32_t position = 0;
  bool closing = false;
  NotificationFilter filter;
  {
    WindowHooks hooks;
    hooks.hook(rt, id(a), {&position, &closing}, filter);
    hooks.hook(rt, id(b), {&position, &closing}, filter);
    hooks.hook(rt, id(a), {&position, &closing}, filter);  // again: the same record
    EXPECT_EQ(hooks.count(), 2u);
    EXPECT_TRUE(hooks.hooked(id(a)));
    EXPECT_NE(GetWindowLongPtrA(a, GWLP_WNDPROC), original);
    EXPECT_EQ(GetWindowLongPtrA(a, GWLP_WNDPROC), GetWindowLongPtrA(b, GWLP_WNDPROC));
    EXPECT_EQ(SendMessageA(a, WM_APP, 1, 0), 43);
    EXPECT_EQ(SendMessageA(b, WM_APP, 2, 0), 44);
  }
  // The records are gone: both windows have their own procedure again.
  EXPECT_EQ(GetWindowLongPtrA(a, GWLP_WNDPROC), original);
  EXPECT_EQ(GetWindowLongPtrA(b, GWLP_WNDPROC), original);
  EXPECT_EQ(SendMessageA(a, WM_APP, 3, 0), 45);
  DestroyWindow(a);
  DestroyWindow(b);
}

// A destroyed window's handle may come back for a new window, which is then
// not taken for hooked.
TEST(WindowHooksTest, ADestroyedWindowIsNoLongerHooked) {
  Runtime rt;
  HWND a = plain_window();
  ASSERT_NE(a, nullptr);
  int32_t position = 0;
  bool closing = false;
  NotificationFilter filter;
  WindowHooks hooks;
  hooks.hook(rt, id(a), {&position, &closing}, filter);
  EXPECT_TRUE(hooks.hooked(id(a)));
  DestroyWindow(a);
  EXPECT_FALSE(hooks.hooked(id(a)));
}

#endif

}  // namespace
}  // namespace tailrun
