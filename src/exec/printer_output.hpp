// The printer text channel of the runtime: opened by the first printed item,
// closed by the close-printer statement, at shutdown and before the program
// ends itself, so that no printed text is lost.
#pragma once

#include <string_view>

#include "runtime/runtime.hpp"

namespace tailrun {

// The open printer channel; a closed one is opened first (a new print job).
os::PrinterChannel& printer_channel(Runtime& rt);

// Closes the channel when it is open: the print job is finished and printed.
void close_printer(Runtime& rt);

}  // namespace tailrun
