// No printer channel on POSIX systems: printing raises a clear error.
#include "base/error.hpp"
#include "os/printer.hpp"

namespace tailrun::os {

std::unique_ptr<PrinterChannel> open_printer_channel(const std::string&) {
  raise("Printing is not available on this system");
}

}  // namespace tailrun::os
