// The Application members: the program's title, icon, hint settings and
// help file, kept for the program; help through the system's help viewers;
// ending or minimizing the application.
#include <windows.h>

#include <string>

#include "base/error.hpp"
#include "objects/forms/form_actions.hpp"
#include "objects/gui_state.hpp"
#include "objects/member_operands.hpp"
#include "os/os.hpp"
#include "ui/application.hpp"
#include "ui/help.hpp"

namespace tailrun {

namespace {

// Hint and help settings the program sets and reads back; no window holds them, so application_get
// answers the defaults below until application_set changes them.
struct ApplicationSettings {
  int32_t hint_color = static_cast<int32_t>(0x80000018);  // the system's tooltip colour
  int32_t hint_short_pause = 50;
  int32_t hint_hide_pause = 2500;
  int32_t hint_pause = 500;
  std::string help_file;
  bool show_hint = true;
};

// A single process-wide instance that application_set and application_get share. Members 12 to 14
// pass its help_file to the help viewers, so member 9 has to be set before they can name a file.
ApplicationSettings g_settings;

// A path with no separator gives npos from find_last_of, and npos + 1 wraps to 0, so the whole
// name is kept. For example "C:\apps\run.exe" gives "run.exe".
std::string executable_name() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string full = path;
  return full.substr(full.find_last_of("\\/") + 1);
}

// Keeps only the low 32 bits of the handle, as a signed number, so it fits the program's numbers.
double handle_number(HWND window) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(window));
}

}  // namespace

void application_set(const MemberCall& call) {
  Runtime& rt = call.rt;
  ApplicationSettings& s = g_settings;
  switch (call.member) {
    case 0:
      read_icon_operand(rt, ui::Application::icon());
      ui::Application::icon_changed();
      return;
    case 1:
      read_icon_resource(rt, ui::Application::icon());
      ui::Application::icon_changed();
      return;
    case 4: ui::Application::set_title(read_text_operand(rt)); return;
    case 5: s.hint_color = read_trunc_operand(rt); return;
    case 6: s.hint_short_pause = read_trunc_operand(rt); return;
    case 7: s.hint_hide_pause = read_trunc_operand(rt); return;
    case 8: s.hint_pause = read_trunc_operand(rt); return;
    case 9: s.help_file = read_text_operand(rt); return;
    // This case never returns. The optional terminate callback runs first, then exit_process ends
    // the process.
    case 10:
      // At once, with no shutdown of the runtime.
      if (rt.terminate != nullptr) rt.terminate(0);
      os::exit_process(0);
    case 11: ui::Application::minimize(); return;
    case 12: {
      // Command is read before data, the order of the row's "nn" operands.
      const int32_t command = read_trunc_operand(rt);
      const int32_t data = read_trunc_operand(rt);
      ui::help_command(s.help_file, command, data);
      return;
    }
    case 13:
      ui::help_context(s.help_file, read_trunc_operand(rt));
      return;
    case 14:
      ui::help_jump(s.help_file, read_text_operand(rt));
      return;
    case 15: s.show_hint = read_flag_operand(rt); return;
    default: return;
  }
}

Value application_get(const MemberCall& call) {
  const ApplicationSettings& s = g_settings;
  switch (call.member) {
    case 0:
      return Value::from_number(remember_icon(call.rt, ui::Application::icon()));
    case 2:
      return Value::from_number(handle_number(ui::Application::handle()));
    case 3: return Value::from_text(executable_name());
    case 4: return Value::from_text(ui::Application::title());
    case 5: return Value::from_number(s.hint_color);
    case 6: return Value::from_number(s.hint_short_pause);
    case 7: return Value::from_number(s.hint_hide_pause);
    case 8: return Value::from_number(s.hint_pause);
    case 9: return Value::from_text(s.help_file);
    case 15: return Value::from_number(s.show_hint ? 1 : 0);
    // Codes with no query side, and the statement-only members, answer 0.
    default: return Value::from_number(0);
  }
}

}  // namespace tailrun
