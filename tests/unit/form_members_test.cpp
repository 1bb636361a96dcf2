// The Form and Application members' refusals, one program each, run
// in-process; on Windows also the title bar buttons that the border icons
// give each border style, read back from the window.
#include <gtest/gtest.h>

#include <string>

#include "program_runner.hpp"
#if defined(_WIN32)
#include "ui/form.hpp"
#endif

namespace tailrun {
namespace {

struct Refusal {
  const char* statements;  // lines of the program before the failing one
  const char* error;
};

// Each program declares three forms, a Font and the application, runs its
// statements and must stop at the last one with the error.
void expect_refusals(const Refusal* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Refusal& c = cases[i];
    SCOPED_TRACE(c.statements);
    const auto run = testing::run_program(
        ".resource 1, 2, 3\n.code\n    declare Form[0]\n    declare Form[1]\n    declare Form[2]\n"
        "    declare Font[0]\n    declare Application\n    print \"ready\"\n    " +
        std::string(c.statements) + "\n    print \"not reached\"\n    end\n");
    EXPECT_EQ(run.out, "ready\r\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
}

#if defined(_WIN32)
TEST(FormMembers, Refusals) {
  const Refusal cases[] = {
      {"Form[0].icon \"missing.ico\"", "Cannot open file \"missing.ico\""},
      {"Form[0].loadicon 0", "Icon image is not valid"},
      {"Form[0].loadicon 9", "Resource not found"},
      {"Application[0].loadicon 0", "Icon image is not valid"},
      {"Application[0].icon \"missing.ico\"", "Cannot open file \"missing.ico\""},
      {"Form[0].formstyle 1", "Cannot create form. No MDI forms are currently active"},
      {"Form[0].formstyle 2\n    Form[1].formstyle 1\n    Form[0].formstyle 3",
       "Cannot change the style of an MDI form that has MDI children"},
      {"Form[0].formstyle 2\n    Form[1].formstyle 1\n    Form[1].showmodal",
       "Cannot make an MDI child window modal"},
      {"Form[0].popupmenu PopupMenu[0]", "PopupMenu objects are not available yet"},
      {"Form[0].popupmenu Form[1]", "A form's pop-up menu can only be a PopupMenu object"},
      {"Form[0].font Form[1]", "A form's font can only be taken from a Font object"},
      {"Form[0].font Font[3]", "List index out of bounds (3)"},
      {"Form[0].owner Form[7]", "List index out of bounds (7)"},
      {"Form[0].owner Form[0]", "A form cannot be owned by itself or by a form it owns"},
      {"Form[1].owner Form[0]\n    Form[2].owner Form[1]\n    Form[0].owner Form[2]",
       "A form cannot be owned by itself or by a form it owns"},
      {"Application[0].helpjump \"topic\"", "No help file: set the application's help file first"},
      {"Application[0].helpfile \"guide.hlp\"\n    Application[0].helpcommand 257, 0",
       "Help command 257 is not supported: its data is an address"},
      {"Application[0].helpfile \"guide.chm\"\n    Application[0].helpcommand 4, 0",
       "Help command 4 is not supported for compiled HTML help"},
  };
  expect_refusals(cases, std::size(cases));
}

// The title bar buttons each border style shows for a set of border icons.
TEST(FormMembers, BorderIconsGiveTheStylesButtons) {
  constexpr uint8_t kAll = ui::kSystemMenu | ui::kMinimize | ui::kMaximize;
  const struct {
    int border;
    uint8_t icons;
    LONG_PTR style;     // of WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX
    LONG_PTR ex_style;  // of WS_EX_CONTEXTHELP
  } cases[] = {
      {2, kAll, WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
      {2, ui::kSystemMenu | ui::kMinimize, WS_SYSMENU | WS_MINIMIZEBOX, 0},
      {1, ui::kSystemMenu | ui::kMaximize, WS_SYSMENU | WS_MAXIMIZEBOX, 0},
      {2, ui::kMinimize | ui::kMaximize, 0, 0},  // no system menu: no buttons
      {2, ui::kSystemMenu | ui::kHelp, WS_SYSMENU, WS_EX_CONTEXTHELP},
      {2, kAll | ui::kHelp, WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
      {3, kAll | ui::kHelp, WS_SYSMENU, WS_EX_CONTEXTHELP},  // dialogs: no minimize, maximize
      {4, kAll, WS_SYSMENU, 0},                              // tool windows: system menu only
      {5, kAll | ui::kHelp, WS_SYSMENU, 0},
      {0, kAll, 0, 0},
  };
  constexpr LONG_PTR kButtons = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "border " << c.border << " icons " << int(c.icons));
    ui::Form form;
    form.set_border_icons(c.icons);
    form.set_border_style(c.border);
    EXPECT_EQ(GetWindowLongPtrA(form.handle(), GWL_STYLE) & kButtons, c.style);
    EXPECT_EQ(GetWindowLongPtrA(form.handle(), GWL_EXSTYLE) & WS_EX_CONTEXTHELP, c.ex_style);
    EXPECT_EQ(form.border_icons(), c.icons);
  }
}

// Members 46 and 47 change the window's buttons one icon at a time.
TEST(FormMembers, AddingAndRemovingBorderIcons) {
  ui::Form form;
  form.set_border_icons(ui::kSystemMenu);
  EXPECT_EQ(GetWindowLongPtrA(form.handle(), GWL_STYLE) & WS_MAXIMIZEBOX, 0);
  form.set_border_icons(form.border_icons() | ui::kMaximize);
  EXPECT_NE(GetWindowLongPtrA(form.handle(), GWL_STYLE) & WS_MAXIMIZEBOX, 0);
  EXPECT_EQ(GetWindowLongPtrA(form.handle(), GWL_STYLE) & WS_MINIMIZEBOX, 0);
}
#else
TEST(FormMembers, TheHostRefusesFormsAndTheApplication) {
  const Refusal cases[] = {
      {"Form[0].icon \"x.ico\"", "Form objects need Windows"},
      {"print Form[0].mdichildcount", "Form objects need Windows"},
      {"Form[0].onhint 0", "Form objects need Windows"},
      {"print Form[0].center", "Form objects need Windows"},
      {"print Application[0].icon", "Application objects need Windows"},
      {"Application[0].helpcontext 1", "Application objects need Windows"},
  };
  expect_refusals(cases, std::size(cases));
}
#endif

}  // namespace
}  // namespace tailrun
