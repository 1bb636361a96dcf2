// The Form members on the component layer's form window.
#include <windows.h>

#include <cmath>

#include "base/error.hpp"
#include "objects/forms/form_actions.hpp"
#include "objects/forms/form_object.hpp"
#include "objects/gui_state.hpp"
#include "objects/member_operands.hpp"
#include "services/canvas/canvas_operations.hpp"

namespace tailrun {

namespace {

// Looks up the Form object (kind 30) at the call's index. Most actions read their operands before
// calling it.
FormObject& form_of(const MemberCall& call) { return object_as<FormObject>(call.rt, 30, call.index); }

Value number(double v) { return Value::from_number(v); }

// The FormEventRecord slot of each binding member.
int slot_of(uint8_t member) {
  // Maps each binding member to its FormSlot. For example, 9 gives kOnResize (2). Other codes give
  // -1, and form_bind then drops the position. Member 51 writes kWindowProc through form_hook
  // instead.
  switch (member) {
    case 9: return kOnResize;
    case 16: return kOnClick;
    case 27: return kOnClose;
    case 29: return kOnKeyPress;
    case 30: return kOnShow;
    case 32: return kOnKeyDown;
    case 34: return kOnMouseDown;
    case 35: return kOnMouseMove;
    case 36: return kOnMouseUp;
    case 48: return kOnPaint;
    case 61: return kOnKeyUp;
    default: return -1;
  }
}

// Converts the bounds rectangle to left, top, width and height and replaces one of them: 1 is
// left, 5 top, 6 width, 2 height. For example, bounds (10,20)-(110,70) with member 6 set to 300
// gives set_bounds(10, 20, 300, 50).
void set_bounds(FormObject& f, uint8_t member, int32_t v) {
  const RECT b = f.form.bounds();
  int left = b.left, top = b.top, width = b.right - b.left, height = b.bottom - b.top;
  if (member == 1) left = v;
  if (member == 5) top = v;
  if (member == 6) width = v;
  if (member == 2) height = v;
  f.form.set_bounds(left, top, width, height);
}

// A visible form cannot be shown modally, nor can an MDI child.
void check_can_be_modal(FormObject& f) {
  // Raises before anything is shown. Both showmodal's statement (case 4) and its query
  // (form_show_modal) call it.
  if (f.form.visible()) raise("Cannot make a visible window modal");
  if (f.form.form_style() == ui::FormStyle::MdiChild)
    raise("Cannot make an MDI child window modal");
}

// Border icons 0 system menu, 1 minimize, 2 maximize, 3 help; other values
// name none.
uint8_t border_icon_bit(int32_t v) { return v >= 0 && v <= 3 ? static_cast<uint8_t>(1 << v) : 0; }

// Reads an expression list with one icon number per item. Member 46 ORs each bit in and 47 clears
// it; a number outside 0 to 3 gives bit 0 and changes nothing. For example, icons 0b0011 with
// removeicons 1 become 0b0001.
void change_border_icons(const MemberCall& call) {
  Runtime& rt = call.rt;
  ui::Form& form = form_of(call).form;
  read_expression_list(rt, [&] {
    const uint8_t bit = border_icon_bit(read_trunc_operand(rt));
    const uint8_t icons = form.border_icons();
    form.set_border_icons(call.member == 46 ? icons | bit : icons & static_cast<uint8_t>(~bit));
  });
}

// Member 28: the owner is always a form, whatever kind the reference names.
void set_owner(const MemberCall& call) {
  const ObjectName owner = read_object_reference(call.rt);
  FormObject& f = form_of(call);
  f.form.set_owner(&object_as<FormObject>(call.rt, kFormKind, owner.index).form);
}

// Member 41: the pop-up menu kind is not built; taking the menu away is.
void set_popup_menu(const MemberCall& call) {
  // The kind code of the pop-up menu. A reference of that kind raises as unavailable; any other
  // kind passes only with index 0.
  constexpr uint8_t kPopupMenu = 38;
  const ObjectName menu = read_object_reference(call.rt);
  form_of(call);
  if (menu.kind == kPopupMenu) raise_unavailable(*find_kind(kPopupMenu));
  if (menu.index != 0) raise("A form's pop-up menu can only be a PopupMenu object");
}

// Member 68: the form takes over a Font object's attributes.
void set_font(const MemberCall& call) {
  // The kind is checked before assign, so only a Font object's attributes are copied. The repaint
  // redraws the form with the new font.
  const ObjectName source = read_object_reference(call.rt);
  FormObject& f = form_of(call);
  if (source.kind != kFontKind) raise("A form's font can only be taken from a Font object");
  f.font.assign(object_as<FontObject>(call.rt, kFontKind, source.index).font);
  f.form.repaint();
}

void mdi_arrangement(const MemberCall& call) {
  // Consumes the operand byte of the "i" rows before the form is looked up.
  skip_byte(call.rt);
  FormObject& f = form_of(call);
  switch (call.member) {
    case 22:
      f.form.arrange_icons();
      return;
    case 23:
      f.form.cascade();
      return;
    case 24:
      f.form.next_child(false);
      return;
    case 25:
      f.form.next_child(true);
      return;
    default:
      // Member 26 tiles by tile_mode: 0 tiles horizontally, any other value vertically.
      f.form.tile(f.tile_mode == 0 ? ui::TileMode::Horizontal : ui::TileMode::Vertical);
  }
}

}  // namespace

void form_set(const MemberCall& call) {
  Runtime& rt = call.rt;
  switch (call.member) {
    case 0: {
      std::string text = read_text_operand(rt);
      form_of(call).form.set_caption(text);
      return;
    }
    // All four bound members go through set_bounds, which keeps the other three values.
    case 1: case 2: case 5: case 6: {
      const int32_t v = read_trunc_operand(rt);
      set_bounds(form_of(call), call.member, v);
      return;
    }
    case 3: form_of(call).form.show(); return;
    case 4: {
      skip_byte(rt);
      FormObject& f = form_of(call);
      check_can_be_modal(f);
      // show_modal runs the modal loop, and handlers run during it can move rt.code's reading
      // position. Restoring the saved position makes reading go on after this statement. The
      // statement side discards the modal result.
      const int64_t position = rt.code.position();
      f.form.show_modal();
      rt.code.set_position(position);
      return;
    }
    case 7: {
      ui::Icon& icon = form_of(call).form.icon();
      read_icon_operand(rt, icon);
      form_of(call).form.icon_changed();
      return;
    }
    case 8: form_of(call).form.center_on_screen(); return;
    case 10: case 11: {
      const int32_t v = read_trunc_operand(rt);
      ui::Form& form = form_of(call).form;
      // Member 10 sets the client height and keeps the width; member 11 sets the width and keeps
      // the height.
      if (call.member == 10) form.set_client_size(form.client_width(), v);
      else form.set_client_size(v, form.client_height());
      return;
    }
    case 12: form_of(call).form.close(); return;
    case 13: {
      const int32_t v = read_trunc_operand(rt);
      form_of(call).form.set_color(static_cast<COLORREF>(v));
      return;
    }
    case 17: case 18: case 19: case 20: case 42: {
      const int32_t v = read_trunc_operand(rt);
      FormObject& f = form_of(call);
      // Values are cut to their low byte, or to 16 bits for the cursor. Form styles above 3 are
      // ignored: 258 gives 2 and is taken, while 260 gives 4 and is dropped.
      if (call.member == 17) f.form.set_border_style(v & 0xFF);
      if (call.member == 18 && (v & 0xFF) <= 3)
        f.form.set_form_style(static_cast<ui::FormStyle>(v & 0xFF));
      if (call.member == 19) f.form.set_window_state(v & 0xFF);
      if (call.member == 20) f.tile_mode = v & 0xFF;
      if (call.member == 42) f.cursor = static_cast<int16_t>(v & 0xFFFF);
      return;
    }
    case 21:
      // Member 21 (mdichildcount) is only answered. Its "x" operand is skipped so that reading
      // stays in step.
      skip_expression(rt);
      return;
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
      mdi_arrangement(call);
      return;
    case 28:
      set_owner(call);
      return;
    case 31: {
      FormObject& f = form_of(call);
      read_icon_resource(rt, f.form.icon());
      f.form.icon_changed();
      return;
    }
    case 41:
      set_popup_menu(call);
      return;
    case 46:
    case 47:
      change_border_icons(call);
      return;
    case 68:
      set_font(call);
      return;
    case 33: {
      const int32_t v = read_trunc_operand(rt);
      form_of(call).form.set_modal_result(v);
      return;
    }
    case 37: case 38: case 39: case 43: case 66: {
      const bool v = read_flag_operand(rt);
      FormObject& f = form_of(call);
      if (call.member == 37) f.form.set_enabled(v);
      if (call.member == 38) f.form.set_visible(v);
      if (call.member == 39) f.show_hint = v;
      if (call.member == 43) f.auto_scroll = v;
      if (call.member == 66) f.key_preview = v;
      return;
    }
    case 40: {
      std::string text = read_text_operand(rt);
      form_of(call).form.set_hint(std::move(text));
      return;
    }
    case 49: {
      FormObject& f = form_of(call);
      f.form.repaint();
      // A repaint clears the closing flag, so later resize events are no longer silenced.
      f.closing = false;
      return;
    }
    default:
      return;
  }
}

Value form_get(const MemberCall& call) {
  // The form and its bounds are read once, before the switch. Height and width come from the
  // rectangle: top 20 and bottom 70 answer height 50.
  FormObject& f = form_of(call);
  const RECT b = f.form.bounds();
  switch (call.member) {
    case 0: return Value::from_text(f.form.caption());
    case 1: return number(b.left);
    case 2: return number(b.bottom - b.top);
    case 5: return number(b.top);
    case 6: return number(b.right - b.left);
    case 10: return number(f.form.client_height());
    case 11: return number(f.form.client_width());
    // The cast to int32_t makes colours with the high bit set, such as system colours, answer as
    // negative numbers, like kWindowTextColor.
    case 13: return number(static_cast<int32_t>(f.form.color()));
    case 17: return number(f.form.border_style());
    case 7:
      return number(remember_icon(call.rt, f.form.icon()));
    case 18:
      return number(static_cast<int>(f.form.form_style()));
    case 19: return number(f.form.window_state());
    case 20: return number(f.tile_mode);
    case 21:
      return number(f.form.mdi_child_count());
    case 37: return number(f.form.enabled() ? 1 : 0);
    case 38: return number(f.form.visible() ? 1 : 0);
    case 39: return number(f.show_hint ? 1 : 0);
    case 40:
      return Value::from_text(f.form.hint());
    case 42: return number(f.cursor);
    case 43: return number(f.auto_scroll ? 1 : 0);
    case 50: return number(static_cast<int32_t>(reinterpret_cast<intptr_t>(f.form.handle())));
    case 66: return number(f.key_preview ? 1 : 0);
    default: return number(0);
  }
}

Value form_show_modal(const MemberCall& call) {
  FormObject& f = form_of(call);
  check_can_be_modal(f);
  return number(f.form.show_modal());
}

void form_bind(const MemberCall& call) {
  // The 32-bit position is always read first, so the code stream moves past it even when the
  // member binds nothing.
  const int32_t position = call.rt.code.i32();
  // The application's hint event is bound for the whole program.
  if (call.member == 67) {
    gui_state(call.rt).hint.bind(position);
    return;
  }
  const int slot = slot_of(call.member);
  // The position is stored in the handler slot that slot_of gives; a later binding overwrites it.
  if (slot >= 0) form_of(call).handlers[static_cast<size_t>(slot)] = position;
}

// Title bar members 44 (hide) and 45 (show). Tool windows keep their
// caption: their style is left alone and so is their height.
void form_title_bar(const MemberCall& call) {
  ui::Form& form = form_of(call).form;
  const int border = form.border_style();
  // Border styles 0, 4 and 5 are left unchanged.
  if (border == 0 || border == 4 || border == 5) return;
  HWND window = form.handle();
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  const bool has_caption = (style & WS_CAPTION) == WS_CAPTION;
  const bool hide = call.member == 44;
  // The call does nothing when the title bar is already in the asked-for state, that is, hiding
  // with no caption or showing with one.
  if (hide != has_caption) return;
  // The caption and modal-frame bits are cleared first. Border style 3 is then rebuilt with a
  // dialog frame, and the others with a plain border or a caption.
  const LONG_PTR kept = style & ~static_cast<LONG_PTR>(WS_CAPTION | DS_MODALFRAME);
  if (border == 3)
    style = hide ? kept | DS_MODALFRAME | WS_DLGFRAME : kept | WS_CAPTION | DS_MODALFRAME;
  else
    style = hide ? kept | WS_BORDER : kept | WS_CAPTION;
  SetWindowLongPtrA(window, GWL_STYLE, style);
  const RECT b = form.bounds();
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // The height shrinks or grows by the caption's height. For example, with a caption of 23 pixels,
  // hiding it on a 300-pixel form leaves 277.
  form.set_bounds(b.left, b.top, b.right - b.left, b.bottom - b.top + (hide ? -caption : caption));
  // SWP_FRAMECHANGED makes the system apply the new style to the frame, and the redraw repaints
  // the frame.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void form_font_set(const MemberCall& call) {
  // Members 200 to 213 map to font members 0 to 13 by subtracting 200. For example, 205 gives 5.
  set_font_member(call.rt, form_of(call).font, static_cast<uint8_t>(call.member - 200));
}

Value form_font_get(const MemberCall& call) {
  return get_font_member(call.rt, form_of(call).font, static_cast<uint8_t>(call.member - 200));
}

void form_draw(const MemberCall& call) {
  static constexpr struct {
    uint8_t member;
    CanvasOp op;
  } kOps[] = {{14, CanvasOp::TextOut},   {15, CanvasOp::Line},     {52, CanvasOp::FloodFill},
              {53, CanvasOp::Ellipse},   {54, CanvasOp::FrameRect}, {55, CanvasOp::SetPixel},
              {56, CanvasOp::SetPixelTrunc}, {57, CanvasOp::FillRect}, {69, CanvasOp::RoundRect}};
  // Member 59 only stores the copy mode on the canvas; it draws nothing.
  if (call.member == 59) {
    const int32_t mode = read_trunc_operand(call.rt);
    form_of(call).canvas().copy_mode = mode;
    return;
  }
  // Each member found in kOps runs its canvas operation, which reads that row's operands. Members
  // not found do nothing.
  for (const auto& row : kOps)
    if (row.member == call.member) {
      FormObject& f = form_of(call);
      canvas_operation(call.rt, f.canvas(), row.op);
      return;
    }
}

Value form_measure(const MemberCall& call) {
  Runtime& rt = call.rt;
  switch (call.member) {
    case 56: return number(canvas_pixel_query(rt, form_of(call).canvas()));
    case 59: return number(form_of(call).canvas().copy_mode);
    case 64: case 65: {
      const std::string text = read_text_operand(rt);
      ui::Canvas& c = form_of(call).canvas();
      // Text sizes are measured through the form's canvas, which carries the form's font.
      return number(call.member == 64 ? c.text_height(text) : c.text_width(text));
    }
    default: return number(0);
  }
}

}  // namespace tailrun
