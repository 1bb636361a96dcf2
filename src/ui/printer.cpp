/*
 * Lists the system's printers, picks one by index or falls back to the default, and builds device
 * contexts for it with the chosen copies and orientation. A job runs begin_doc, then any number of
 * new_page calls, then end_doc or abort. A non-null dc_ is what marks a job as open. When no job
 * is open, handle() builds one information context, keeps it, and drops it when the printer
 * changes. The destructor aborts any job still open.
 */
#include "ui/printer.hpp"

#include <winspool.h>

#include <algorithm>
#include <vector>

#include "base/error.hpp"

namespace tailrun::ui {

namespace {

std::string default_printer() {
  char name[512] = {};
  DWORD size = sizeof name;
  // Empty when there is no default printer or its name does not fit.
  if (GetDefaultPrinterA(name, &size)) return name;
  return {};
}

[[noreturn]] void not_printing() { raise("Printer is not currently printing"); }

int CALLBACK add_font(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(list);
  // Faces come once per character set under DEFAULT_CHARSET, so repeats are skipped.
  if (std::find(names->begin(), names->end(), font->lfFaceName) == names->end())
    names->push_back(font->lfFaceName);
  // Nonzero continues the enumeration.
  return 1;
}

}  // namespace

Printer::~Printer() {
  if (dc_ != nullptr) {
    // A job still open when the printer goes is abandoned, not printed.
    AbortDoc(dc_);
    DeleteDC(dc_);
  }
  drop_information_dc();
}

std::vector<std::string> Printer::printers() const {
  DWORD needed = 0, count = 0;
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  // This first call only reports the size needed.
  EnumPrintersA(flags, nullptr, 4, nullptr, 0, &needed, &count);
  // The extra byte keeps the buffer non-empty when nothing is needed.
  std::vector<BYTE> buffer(needed + 1);
  std::vector<std::string> names;
  if (!EnumPrintersA(flags, nullptr, 4, buffer.data(), needed, &needed, &count)) return names;
  const auto* info = reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) names.emplace_back(info[i].pPrinterName);
  return names;
}

int Printer::printer_index() const {
  // With -1 the index reports where the default printer stands in the list, or -1 when it is not
  // there.
  if (index_ >= 0) return index_;
  const std::vector<std::string> names = printers();
  const auto at = std::find(names.begin(), names.end(), default_printer());
  return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

void Printer::set_printer_index(int index) {
  if (printing()) raise("Printing in progress");
  // -1 stays allowed and selects the default printer.
  if (index < -1 || index >= static_cast<int>(printers().size()))
    raise("Printer selected is not valid");
  index_ = index;
  // The next handle() then measures the newly chosen printer.
  drop_information_dc();
}

std::string Printer::printer_name() const {
  if (index_ < 0) return default_printer();
  const std::vector<std::string> names = printers();
  return index_ < static_cast<int>(names.size()) ? names[static_cast<size_t>(index_)]
                                                 : std::string();
}

// A device context of the printer with the copies and the orientation.
HDC Printer::make_dc(bool information) const {
  std::string name = printer_name();
  if (name.empty()) raise("There is no default printer currently selected");
  HANDLE printer = nullptr;
  std::vector<BYTE> mode;
  if (OpenPrinterA(name.data(), &printer, nullptr)) {
    // With no output buffer the call returns the size of the printer's settings.
    const LONG size = DocumentPropertiesA(nullptr, printer, name.data(), nullptr, nullptr, 0);
    if (size > 0) {
      mode.resize(static_cast<size_t>(size));
      auto* dm = reinterpret_cast<DEVMODEA*>(mode.data());
      if (DocumentPropertiesA(nullptr, printer, name.data(), dm, nullptr, DM_OUT_BUFFER) == IDOK) {
        dm->dmFields |= DM_ORIENTATION | DM_COPIES;
        dm->dmOrientation = orientation == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        // The copy count must fit the structure's short field.
        dm->dmCopies = static_cast<short>(std::clamp(copies, 1, 32767));
      } else {
        // The driver's own defaults apply instead.
        mode.clear();
      }
    }
    ClosePrinter(printer);
  }
  const auto* dm = mode.empty() ? nullptr : reinterpret_cast<const DEVMODEA*>(mode.data());
  // An information context can only measure, never print.
  HDC dc = information ? CreateICA("WINSPOOL", name.c_str(), nullptr, dm)
                       : CreateDCA("WINSPOOL", name.c_str(), nullptr, dm);
  if (dc == nullptr) raise_io_error(static_cast<int>(GetLastError()));
  return dc;
}

void Printer::drop_information_dc() {
  if (information_dc_ != nullptr) DeleteDC(information_dc_);
  information_dc_ = nullptr;
}

void Printer::begin_doc() {
  if (printing()) raise("Printing in progress");
  HDC dc = make_dc(false);
  DOCINFOA doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = title.c_str();
  if (StartDocA(dc, &doc) <= 0 || StartPage(dc) <= 0) {
    // Read first, because AbortDoc and DeleteDC may change the last error.
    const DWORD error = GetLastError();
    AbortDoc(dc);
    DeleteDC(dc);
    raise_io_error(static_cast<int>(error));
  }
  // dc_ is set only once the job and its first page have started, so printing() stays false after
  // a failure.
  dc_ = dc;
  aborted_ = false;
  page_ = 1;
  canvas_.attach(dc_);
}

void Printer::end_doc() {
  if (!printing()) not_printing();
  // Ends the page that begin_doc or new_page started.
  EndPage(dc_);
  EndDoc(dc_);
  // The canvas lets go of the context before it is deleted.
  canvas_.detach();
  DeleteDC(dc_);
  dc_ = nullptr;
  page_ = 0;
}

void Printer::new_page() {
  if (!printing()) not_printing();
  if (EndPage(dc_) <= 0 || StartPage(dc_) <= 0) raise_io_error(static_cast<int>(GetLastError()));
  ++page_;
}

void Printer::abort() {
  if (!printing()) not_printing();
  AbortDoc(dc_);
  canvas_.detach();
  DeleteDC(dc_);
  dc_ = nullptr;
  page_ = 0;
  // Stays set until the next begin_doc.
  aborted_ = true;
}

Canvas& Printer::canvas() {
  if (!printing()) not_printing();
  return canvas_;
}

HDC Printer::handle() {
  if (dc_ != nullptr) return dc_;
  if (information_dc_ == nullptr) information_dc_ = make_dc(true);
  return information_dc_;
}

int Printer::page_width() { return GetDeviceCaps(handle(), HORZRES); }
int Printer::page_height() { return GetDeviceCaps(handle(), VERTRES); }
int Printer::pixels_per_inch() { return GetDeviceCaps(handle(), LOGPIXELSY); }

bool Printer::supports(int capability) const {
  const std::string name = printer_name();
  if (name.empty()) return false;
  // Capability 1 asks for copies, 2 for orientation, anything else for collation.
  const WORD what = capability == 1 ? DC_COPIES : capability == 2 ? DC_ORIENTATION : DC_COLLATE;
  const DWORD v = DeviceCapabilitiesA(name.c_str(), nullptr, what, nullptr, nullptr);
  if (v == static_cast<DWORD>(-1)) return false;
  // Copies count as supported only when more than one copy is possible.
  return capability == 1 ? v > 1 : v != 0;
}

std::vector<std::string> Printer::fonts() {
  std::vector<std::string> names;
  LOGFONTA filter{};
  filter.lfCharSet = DEFAULT_CHARSET;
  // Uses the job's context while printing, else the measuring one.
  EnumFontFamiliesExA(handle(), &filter, add_font, reinterpret_cast<LPARAM>(&names), 0);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tailrun::ui
