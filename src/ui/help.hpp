// Help through the system's viewers: compiled HTML help (.chm) through
// HtmlHelp, other files through WinHelp. Every call raises a clear error when
// no help file is set, when the viewer cannot show the file, and for WinHelp
// commands whose data would be an address (a program's number is not one).
#pragma once

#include <cstdint>
#include <string>

namespace tailrun::ui {

// A WinHelp command (HELP_CONTEXT, HELP_CONTENTS, HELP_QUIT ...) with its data.
void help_command(const std::string& file, int32_t command, int32_t data);
void help_context(const std::string& file, int32_t context);
// The topic with that identifier.
void help_jump(const std::string& file, const std::string& topic);

}  // namespace tailrun::ui
