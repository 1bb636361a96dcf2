/*
 * Shows help through one of two viewers chosen by the file name. A name ending in ".chm", in any
 * case, goes to HtmlHelp, which is loaded at run time; any other name goes to WinHelp.
 * help_command accepts only commands whose data is a number, passes them unchanged to WinHelp, and
 * for compiled HTML maps context, quit, contents and finder onto HtmlHelp commands. help_jump
 * builds a topic path for HtmlHelp or a JumpID macro for WinHelp.
 */
#include "ui/help.hpp"

#include <windows.h>

#include <cctype>

#include "base/error.hpp"
#include "ui/application.hpp"

namespace tailrun::ui {

namespace {

// HtmlHelp's commands.
constexpr UINT kDisplayTopic = 0x0000;
constexpr UINT kHelpContext = 0x000F;
constexpr UINT kCloseAll = 0x0012;

bool is_compiled_html(const std::string& file) {
  // Only the last four characters are compared, lowercased, so "Guide.CHM" counts as compiled
  // HTML.
  if (file.size() < 4) return false;
  std::string end = file.substr(file.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".chm";
}

void check_file(const std::string& file) {
  if (file.empty()) raise("No help file: set the application's help file first");
}

[[noreturn]] void raise_not_shown(const std::string& file) {
  raise("Cannot show help from \"" + file + "\"");
}

// The viewer of compiled HTML help lives in hhctrl.ocx, loaded when needed.
void html_help(const std::string& file, const std::string& target, UINT command, DWORD_PTR data) {
  using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
  // The library and the entry point are looked up once; if either is missing, every call raises.
  static HMODULE library = LoadLibraryA("hhctrl.ocx");
  static auto viewer = library != nullptr ? reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(
                                                GetProcAddress(library, "HtmlHelpA")))
                                          : nullptr;
  if (viewer == nullptr) raise("Compiled HTML help is not available on this system");
  HWND shown = viewer(Application::handle(), target.c_str(), command, data);
  // Closing all windows shows nothing, so a null result counts as failure only for the other
  // commands.
  if (shown == nullptr && command != kCloseAll) raise_not_shown(file);
}

void win_help(const std::string& file, UINT command, ULONG_PTR data) {
  if (!WinHelpA(Application::handle(), file.c_str(), command, data)) raise_not_shown(file);
}

// WinHelp commands whose data is a number; the others take an address.
bool takes_number(int32_t command) {
  switch (command) {
    case HELP_CONTEXT:
    case HELP_QUIT:
    case HELP_CONTENTS:
    case HELP_HELPONHELP:
    case HELP_SETCONTENTS:
    case HELP_CONTEXTPOPUP:
    case HELP_FORCEFILE:
    case HELP_FINDER:
      return true;
    default:
      return false;
  }
}

}  // namespace

void help_command(const std::string& file, int32_t command, int32_t data) {
  check_file(file);
  if (!takes_number(command))
    raise("Help command " + std::to_string(command) + " is not supported: its data is an address");
  if (!is_compiled_html(file)) {
    // The data goes through uint32_t, so -1 is passed as 0xFFFFFFFF rather than sign-extended.
    win_help(file, static_cast<UINT>(command), static_cast<ULONG_PTR>(static_cast<uint32_t>(data)));
    return;
  }
  switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
      html_help(file, file, kHelpContext, static_cast<uint32_t>(data));
      return;
    case HELP_QUIT:
      html_help(file, file, kCloseAll, 0);
      return;
    case HELP_CONTENTS:
    case HELP_FINDER:
      html_help(file, file, kDisplayTopic, 0);
      return;
    default:
      // The remaining number commands (help on help, set contents, force file) have no HtmlHelp
      // form.
      raise("Help command " + std::to_string(command) + " is not supported for compiled HTML help");
  }
}

void help_context(const std::string& file, int32_t context) {
  help_command(file, HELP_CONTEXT, context);
}

void help_jump(const std::string& file, const std::string& topic) {
  check_file(file);
  if (is_compiled_html(file)) {
    // For example, file "a.chm" and topic "intro.htm" give the target "a.chm::/intro.htm".
    html_help(file, file + "::/" + topic, kDisplayTopic, 0);
    return;
  }
  const std::string macro = "JumpID(\"\",\"" + topic + "\")";
  // The macro string outlives the call, so its address stays valid while WinHelpA reads it.
  win_help(file, HELP_COMMAND, reinterpret_cast<ULONG_PTR>(macro.c_str()));
}

}  // namespace tailrun::ui
