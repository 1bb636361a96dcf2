/*
 * Keeps at most one printer channel in the console. printer_channel opens a channel, after the
 * outside-access check, whenever it was closed or never opened, and close_printer moves it out and
 * closes it.
 */
#include "exec/printer_output.hpp"

#include "image/outside_access.hpp"

namespace tailrun {

namespace {

// The print job is named after the program's file.
std::string job_title(const Runtime& rt) {
  if (rt.command_line.empty()) return "tailrun";
  const std::string& path = rt.command_line[0];
  // npos + 1 wraps to 0, so a bare name stays whole, and dir/game.exe gives game.exe.
  return path.substr(path.find_last_of("\\/") + 1);
}

}  // namespace

os::PrinterChannel& printer_channel(Runtime& rt) {
  if (rt.printer_closed || !rt.console.printer) {
    require_outside_access(rt, "printing");
    rt.console.printer = os::open_printer_channel(job_title(rt));
    rt.printer_closed = false;
  }
  return *rt.console.printer;
}

void close_printer(Runtime& rt) {
  if (rt.printer_closed) return;
  rt.printer_closed = true;
  // Moving the channel out leaves the console without one, so the next print opens a new job.
  if (std::unique_ptr<os::PrinterChannel> printer = std::move(rt.console.printer)) printer->close();
}

}  // namespace tailrun
