// The system's printers and one print job at a time: the printer to print
// on (the default one unless the program picks another), copies and
// orientation, a job with pages and a canvas that draws on the current page.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/canvas.hpp"

namespace tailrun::ui {

class Printer {
 public:
  Printer() = default;
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The installed printers; index -1 names the default one.
  std::vector<std::string> printers() const;
  int printer_index() const;
  void set_printer_index(int index);
  std::string printer_name() const;

  int copies = 1;
  int orientation = 0;  // 0 portrait, 1 landscape
  std::string title;

  // Raise "Printing in progress" or "Printer is not currently printing"
  // where the job is not in the state they need.
  void begin_doc();
  void end_doc();
  void new_page();
  void abort();
  bool printing() const { return dc_ != nullptr; }
  bool aborted() const { return aborted_; }
  int page_number() const { return page_; }

  // The current page's canvas; raises when no job is open.
  Canvas& canvas();
  // The canvas's settings, which last from job to job.
  Canvas& canvas_settings() { return canvas_; }
  // The job's device context, else one that only measures.
  HDC handle();
  int page_width();
  int page_height();
  // The printer's pixels per inch, down the page.
  int pixels_per_inch();
  // 1 when the printer supports several copies, orientation, collation.
  bool supports(int capability) const;
  std::vector<std::string> fonts();

 private:
  HDC make_dc(bool information) const;
  void drop_information_dc();

  HDC dc_ = nullptr;
  HDC information_dc_ = nullptr;
  Canvas canvas_;
  int index_ = -1;
  int page_ = 0;
  bool aborted_ = false;
};

}  // namespace tailrun::ui
