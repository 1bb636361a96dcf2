// The printer text channel on Windows: a print job on the default printer,
// the text drawn line after line in a fixed-pitch font, page after page.
#include <windows.h>
#include <winspool.h>

#include "base/error.hpp"
#include "os/printer.hpp"

namespace tailrun::os {

namespace {

constexpr int kFontPoints = 10;

// The default printer's name. The spooler's own answer comes first: asking
// it also makes Wine list the system's printers; the "device" entry of the
// profile (name,driver,port) is what older systems keep.
std::string default_printer_name() {
  char name[512] = {};
  DWORD size = sizeof name;
  if (GetDefaultPrinterA(name, &size)) return name;
  GetProfileStringA("windows", "device", "", name, sizeof name);
  const std::string device = name;
  return device.substr(0, device.find(','));
}

[[noreturn]] void raise_last_error() { raise_io_error(static_cast<int>(GetLastError())); }

class GdiPrinterChannel final : public PrinterChannel {
 public:
  GdiPrinterChannel(HDC dc, const std::string& title) : dc_(dc) {
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title.c_str();
    if (StartDocA(dc_, &doc) <= 0) {
      const DWORD error = GetLastError();
      DeleteDC(dc_);
      raise_io_error(static_cast<int>(error));
    }
    font_ =
        CreateFontA(-MulDiv(kFontPoints, GetDeviceCaps(dc_, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL,
                    FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    page_height_ = GetDeviceCaps(dc_, VERTRES);
    if (StartPage(dc_) <= 0) {
      const DWORD error = GetLastError();
      AbortDoc(dc_);
      if (font_ != nullptr) DeleteObject(font_);
      DeleteDC(dc_);
      raise_io_error(static_cast<int>(error));
    }
    if (font_ != nullptr) old_font_ = SelectObject(dc_, font_);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc_, &metrics);
    line_height_ = metrics.tmHeight + metrics.tmExternalLeading;
    if (line_height_ <= 0) line_height_ = 1;
  }

  ~GdiPrinterChannel() override { close(); }
  GdiPrinterChannel(const GdiPrinterChannel&) = delete;
  GdiPrinterChannel& operator=(const GdiPrinterChannel&) = delete;

  void write(std::string_view text) override {
    while (!text.empty()) {
      const size_t end = text.find_first_of("\r\n");
      draw(text.substr(0, end));
      if (end == std::string_view::npos) return;
      if (text[end] == '\r')
        x_ = 0;
      else
        new_line();
      text.remove_prefix(end + 1);
    }
  }

  void close() override {
    if (dc_ == nullptr) return;
    EndPage(dc_);
    EndDoc(dc_);
    if (old_font_ != nullptr) SelectObject(dc_, old_font_);
    if (font_ != nullptr) DeleteObject(font_);
    DeleteDC(dc_);
    dc_ = nullptr;
  }

 private:
  // Some drivers reset the device context at each page: the font is chosen again.
  void new_line() {
    x_ = 0;
    y_ += line_height_;
    if (y_ + line_height_ <= page_height_) return;
    if (EndPage(dc_) <= 0 || StartPage(dc_) <= 0) raise_last_error();
    if (font_ != nullptr) SelectObject(dc_, font_);
    y_ = 0;
  }

  void draw(std::string_view text) {
    if (text.empty()) return;
    const LONG extent =
        TabbedTextOutA(dc_, x_, y_, text.data(), static_cast<int>(text.size()), 0, nullptr, 0);
    if (extent == 0) raise_last_error();
    x_ += LOWORD(extent);
  }

  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ old_font_ = nullptr;
  int page_height_ = 0;
  int line_height_ = 1;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace

std::unique_ptr<PrinterChannel> open_printer_channel(const std::string& title) {
  const std::string name = default_printer_name();
  if (name.empty()) raise("There is no default printer currently selected");
  HDC dc = CreateDCA("WINSPOOL", name.c_str(), nullptr, nullptr);
  if (dc == nullptr) raise_last_error();
  return std::make_unique<GdiPrinterChannel>(dc, title);
}

}  // namespace tailrun::os
