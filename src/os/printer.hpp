// The printer text channel: text printed line after line onto the pages of one
// print job on the system's default printer.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tailrun::os {

class PrinterChannel {
 public:
  virtual ~PrinterChannel() = default;
  // Prints the text where the previous text ended; CR LF ends a line, and a
  // line that does not fit on the page starts the next page. A failing print
  // raises "I/O error %d".
  virtual void write(std::string_view text) = 0;
  // Finishes the job and hands it to the printer. A channel destroyed while
  // open is closed the same way, so printed text is never lost.
  virtual void close() = 0;
};

// Starts a print job named `title` on the default printer. Raises an error
// when there is no printer or the job cannot start.
std::unique_ptr<PrinterChannel> open_printer_channel(const std::string& title);

}  // namespace tailrun::os
