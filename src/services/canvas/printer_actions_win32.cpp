// The Printer members on the component layer's printer.
#include "base/error.hpp"
#include "objects/member_operands.hpp"
#include "os/font.hpp"
#include "services/canvas/canvas_operations.hpp"
#include "services/canvas/graphics.hpp"
#include "services/canvas/surface_actions.hpp"
#include "ui/printer.hpp"

namespace tailrun {

namespace {

Value number(double v) { return Value::from_number(v); }

// Creates the PrinterState the first time any printer member runs and keeps it in the graphics
// state, so font, copies and job settings persist from one member call to the next.
PrinterState& printer_of(Runtime& rt) {
  GraphicsState& g = graphics_of(rt);
  if (!g.printer) g.printer = std::make_unique<PrinterState>();
  return *g.printer;
}

// The printer font at the printer's resolution, so that a size in points
// is that size on paper.
HFONT printer_font(PrinterState& p) {
  os::FontDescription d;
  d.name = p.font.name();
  // Points become printer pixels: 12 points at 600 pixels per inch gives MulDiv(12, 600, 72) =
  // 100, stored as -100.
  d.height = -MulDiv(p.font.size(), p.printer.pixels_per_inch(), 72);
  d.bold = (p.font.style() & kBold) != 0;
  d.italic = (p.font.style() & kItalic) != 0;
  d.underline = (p.font.style() & kUnderline) != 0;
  d.strike_out = (p.font.style() & kStrikeOut) != 0;
  d.charset = p.font.charset;
  d.pitch = p.font.pitch;
  // Each call frees the previous handle before making a new one, so only one page font is held; a
  // handle returned earlier must not be used after the next call.
  if (p.page_font != 0) os::delete_font_handle(p.page_font);
  p.page_font = os::create_font_handle(d);
  // The stored handle is kept as a number; its low 32 bits are sign-extended back to pointer width
  // to form the HFONT.
  return reinterpret_cast<HFONT>(static_cast<intptr_t>(static_cast<int32_t>(p.page_font)));
}

// The font is rebuilt and selected before every drawing, so font members (21, 200 to 213) take
// effect on the next drawing operation.
ui::Canvas& page_canvas(PrinterState& p) {
  ui::Canvas& c = p.printer.canvas();
  c.set_font(printer_font(p));
  return c;
}

// Maps member codes to the shared canvas operations; false sends printer_set on to its own switch,
// so 31 (copy mode) is handled there.
bool canvas_member(uint8_t member, CanvasOp& op) {
  static constexpr struct {
    uint8_t member;
    CanvasOp op;
  } kOps[] = {{22, CanvasOp::TextOut},  {23, CanvasOp::Line},          {24, CanvasOp::FloodFill},
              {25, CanvasOp::Ellipse},  {26, CanvasOp::FrameRect},     {27, CanvasOp::FillRect},
              {28, CanvasOp::SetPixel}, {29, CanvasOp::SetPixelTrunc}, {30, CanvasOp::Draw},
              {32, CanvasOp::CopyRect}, {33, CanvasOp::StretchDraw},   {34, CanvasOp::TextRect},
              {37, CanvasOp::RoundRect}};
  for (const auto& row : kOps)
    if (row.member == member) {
      op = row.op;
      return true;
    }
  return false;
}

// The name at a number's index in a list; "" outside it.
Value name_at(const std::vector<std::string>& names, int32_t i) {
  // An index of -1 or equal to the list's size answers empty text rather than raising.
  if (i < 0 || i >= static_cast<int32_t>(names.size())) return Value::from_text("");
  return Value::from_text(names[static_cast<size_t>(i)]);
}

}  // namespace

PrinterState::~PrinterState() {
  // Releases the last font handle built by printer_font.
  if (page_font != 0) os::delete_font_handle(page_font);
}

// Canvas drawing is tried first, then the font members, then the printer's own codes.
void printer_set(const MemberCall& call) {
  Runtime& rt = call.rt;
  PrinterState& p = printer_of(rt);
  ui::Printer& printer = p.printer;
  CanvasOp op{};
  if (canvas_member(call.member, op)) {
    // The canvas operation reads its own operands from the code stream.
    canvas_operation(rt, page_canvas(p), op);
    return;
  }
  if (call.member >= 200 && call.member <= 213) {
    // Font members share the font setters with the offset removed: 202 (fontsize) becomes 2.
    set_font_member(rt, p.font, static_cast<uint8_t>(call.member - 200));
    return;
  }
  switch (call.member) {
    case 4:
      printer.copies = read_trunc_operand(rt);
      return;
    case 6:
      // Only the low byte is kept: 257 becomes 1.
      printer.orientation = read_trunc_operand(rt) & 0xFF;
      return;
    case 10:
      printer.set_printer_index(read_trunc_operand(rt));
      return;
    case 11:
      printer.title = read_text_operand(rt);
      return;
    case 13:
    case 14:
      // As statements, printers and fonts only consume their two operand expressions, keeping the
      // code position in step with the "xx" signature.
      skip_expression(rt);
      skip_expression(rt);
      return;
    case 15:
      printer.abort();
      return;
    case 16:
      // The printing statements print through the same printer: one job at a time.
      if (!rt.printer_closed) raise("Printing in progress");
      printer.begin_doc();
      return;
    case 17:
      printer.end_doc();
      return;
    case 18:
      printer.new_page();
      return;
    case 21:
      read_font_reference(rt, p.font);
      return;
    case 31: {
      const int32_t mode = read_trunc_operand(rt);
      printer.canvas_settings().copy_mode = mode;
      return;
    }
    // Unknown codes do nothing and read no operands.
    default:
      return;
  }
}

Value printer_get(const MemberCall& call) {
  Runtime& rt = call.rt;
  PrinterState& p = printer_of(rt);
  ui::Printer& printer = p.printer;
  if (call.member >= 200 && call.member <= 213)
    return get_font_member(rt, p.font, static_cast<uint8_t>(call.member - 200));
  switch (call.member) {
    case 0:
      return number(printer.aborted() ? 1 : 0);
    case 1:
    case 2:
    case 3:
      // Codes 1 to 3 (cancopies, canorientation, cancollate) pass their own code to supports.
      return number(printer.supports(call.member) ? 1 : 0);
    case 4:
      return number(printer.copies);
    case 5:
      // The handle is answered as its low 32 bits, taken as signed.
      return number(static_cast<int32_t>(reinterpret_cast<intptr_t>(printer.handle())));
    case 6:
      return number(printer.orientation);
    case 7:
      return number(printer.page_height());
    case 8:
      return number(printer.page_number());
    case 9:
      return number(printer.page_width());
    case 10:
      return number(printer.printer_index());
    case 11:
      return Value::from_text(printer.title);
    case 12:
      // Reports 1 also while a job from the printing statements is open, which is when
      // rt.printer_closed is false.
      return number(printer.printing() || !rt.printer_closed ? 1 : 0);
    case 13: {
      const int32_t i = read_trunc_operand(rt);
      return name_at(printer.printers(), i);
    }
    case 14: {
      const int32_t i = read_trunc_operand(rt);
      return name_at(printer.fonts(), i);
    }
    case 19:
      return number(static_cast<double>(printer.fonts().size()));
    case 20:
      return number(static_cast<double>(printer.printers().size()));
    case 29:
      // The canvas query reads its own coordinate operands.
      return number(canvas_pixel_query(rt, page_canvas(p)));
    case 31:
      return number(printer.canvas_settings().copy_mode);
    case 35:
    case 36: {
      // Measured on the page, or on the printer when no job is open.
      const std::string text = read_text_operand(rt);
      // A separate canvas on the printer handle does the measuring, given a freshly built printer
      // font.
      ui::Canvas measure;
      measure.attach(printer.handle());
      measure.set_font(printer_font(p));
      return number(call.member == 35 ? measure.text_height(text) : measure.text_width(text));
    }
    default:
      // Codes without a query answer 0.
      return number(0);
  }
}

}  // namespace tailrun
