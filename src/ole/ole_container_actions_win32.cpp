// The OleContainer members on the component layer's container control.
#include <string>

#include "base/error.hpp"
#include "image/outside_access.hpp"
#include "objects/forms/form_object.hpp"
#include "objects/member_operands.hpp"
#include "ole/ole_container.hpp"
#include "ole/ole_container_actions.hpp"
#include "os/win32/com_object_win32.hpp"

namespace tailrun {

namespace {

// Every member action goes through here, so the outside-access check runs before any container is
// touched.
OleContainerObject& container(const MemberCall& call) {
  require_outside_access(call.rt, "OLE containers");
  return object_as<OleContainerObject>(call.rt, call.kind, call.index);
}

std::string name_of(const MemberCall& call) { return "OleContainer " + std::to_string(call.index); }

Value number(double v) { return Value::from_number(v); }

[[noreturn]] void raise_no_parent(const MemberCall& call) {
  raise("Control '" + name_of(call) + "' has no parent window");
}

OleContainerObject& with_object(const MemberCall& call) {
  OleContainerObject& c = container(call);
  // Show and copy need an embedded object; close and update go through container() and skip this
  // check.
  if (!c.site.has_object()) raise(name_of(call) + " holds no embedded object");
  return c;
}

// Verb -1 shows the object: in place when the control allows it and the
// server can, else in the server's own window. It needs the control's window.
void show(const MemberCall& call, OleContainerObject& c) {
  // Raises before the verb runs when the control has no window, that is when no parent has been
  // set.
  if (c.site.handle() == nullptr) raise_no_parent(call);
  const HRESULT hr = c.site.do_verb(OLEIVERB_SHOW);
  if (FAILED(hr)) os::raise_com_error("Cannot show the object of " + name_of(call), hr);
}

// Resolves the class, embeds a new object of it (the one held before goes
// only when this succeeds), takes its automation interface and shows it
// when ShowOnCreate says so.
void embed(const MemberCall& call, const std::string& class_text) {
  OleContainerObject& c = container(call);
  // class_of resolves the text; it also receives the object's class_id.
  const CLSID clsid = os::class_of(class_text, c.class_id);
  const HRESULT hr = c.site.create(clsid);
  // A class without an embeddable object gets its own message; every other failure gets the COM
  // error text.
  if (hr == E_NOINTERFACE)
    raise("Cannot embed OLE object '" + class_text + "': its class offers no embeddable object");
  if (FAILED(hr)) os::raise_com_error("Cannot embed OLE object '" + class_text + "'", hr);
  // Only after a successful create, so a failed embed keeps the previous automation object.
  c.refresh_automation();
  if (c.show_on_create) show(call, c);
}

void check(const MemberCall& call, const char* what, HRESULT hr) {
  if (FAILED(hr))
    os::raise_com_error(std::string("Cannot ") + what + " the object of " + name_of(call), hr);
}

void paste(const MemberCall& call) {
  OleContainerObject& c = container(call);
  const HRESULT hr = c.site.paste();
  check(call, "paste", hr);
  // Only S_OK takes the new interface; a failure has already raised in check, and any other
  // success code leaves the automation object as it was.
  if (hr == S_OK) c.refresh_automation();
}

int32_t state_of(const OleContainerObject& c) { return static_cast<int32_t>(c.site.state()); }

// Bounds members 4 to 8: one setter with the member as selector.
void set_bounds(OleContainerObject& c, uint8_t member, int32_t v) {
  // Reads the current bounds and replaces one value. Example: bounds (10,20)-(110,70) give width
  // 100 and height 50; member 8 set to 40 calls set_bounds(10, 20, 40, 50).
  const RECT b = c.site.bounds();
  int left = b.left, top = b.top, width = b.right - b.left, height = b.bottom - b.top;
  if (member == 5) left = v;
  if (member == 7) top = v;
  if (member == 8) width = v;
  if (member == 6) height = v;
  c.site.set_bounds(left, top, width, height);
}

Value bounds_query(const OleContainerObject& c, uint8_t member) {
  const RECT b = c.site.bounds();
  switch (member) {
    case 5:
      return number(b.left);
    case 7:
      return number(b.top);
    case 8:
      return number(b.right - b.left);
    // Member 6, the height.
    default:
      return number(b.bottom - b.top);
  }
}

// The kinds an object reference can name as a parent or otherwise.
bool names_objects(uint8_t kind) {
  for (uint8_t k : {30, 33, 34, 37, 38, 43, 50, 53, 57, 66, 69, 70, 74})
    if (k == kind) return true;
  return false;
}

// Panels, tab controls, group boxes, scroll boxes and paint boxes can hold
// controls; the other kinds an object reference names cannot.
bool holds_controls(uint8_t kind) {
  for (uint8_t k : {30, 33, 50, 53, 69, 70})
    if (k == kind) return true;
  return false;
}

}  // namespace

void container_create(const MemberCall& call) { embed(call, read_text_operand(call.rt)); }

// The class text is read before the try, so the operand is consumed even when the embed raises;
// only a RuntimeError becomes 0.
Value container_create_query(const MemberCall& call) {
  const std::string class_text = read_text_operand(call.rt);
  try {
    embed(call, class_text);
    return number(-1);
  } catch (const RuntimeError&) {
    return number(0);
  }
}

void container_act(const MemberCall& call) {
  switch (call.member) {
    case 2:
      check(call, "close", container(call).site.close());
      return;
    case 9:
      show(call, with_object(call));
      return;
    case 21:
      check(call, "copy", with_object(call).site.copy());
      return;
    case 22:
      paste(call);
      return;
    case 23:
      check(call, "update", container(call).site.update());
      return;
    default:
      return;
  }
}

void container_set(const MemberCall& call) {
  Runtime& rt = call.rt;
  const uint8_t m = call.member;
  // Hint and UserValue take a text and a number; every other member reads a flag (stored as 1 or
  // 0) or a truncated integer.
  if (m == 15) {
    std::string text = read_text_operand(rt);
    container(call).hint = std::move(text);
    return;
  }
  if (m == 35) {
    const double v = read_number_operand(rt);
    container(call).user_value = v;
    return;
  }
  const bool is_flag = m == 13 || m == 14 || m == 16 || m == 20 || m == 25 || m == 26;
  // The operand is read even for members the switch ignores.
  const int32_t v = is_flag ? (read_flag_operand(rt) ? 1 : 0) : read_trunc_operand(rt);
  OleContainerObject& c = container(call);
  ui::OleSite& s = c.site;
  switch (m) {
    case 4:
      s.set_align(v);
      return;
    case 5:
    case 6:
    case 7:
    case 8:
      set_bounds(c, m, v);
      return;
    case 10:
      s.set_border_style(v);
      return;
    case 11:
      s.set_color(v);
      return;
    case 12:
      c.cursor = v;
      return;
    case 13:
      s.set_enabled(v != 0);
      return;
    case 14:
      s.modified = v != 0;
      return;
    case 16:
      c.show_hint = v != 0;
      return;
    case 17:
      // Values outside 0 to 4 are ignored and the size mode stays as it was.
      if (v >= 0 && v <= 4) s.set_size_mode(static_cast<ui::SizeMode>(v));
      return;
    case 19:
      c.tab_order = v;
      return;
    case 20:
      s.set_visible(v != 0);
      return;
    case 25:
      c.show_on_create = v != 0;
      return;
    case 26:
      s.allow_in_place = v != 0;
      return;
    default:
      return;
  }
}

Value container_get(const MemberCall& call) {
  OleContainerObject& c = container(call);
  const ui::OleSite& s = c.site;
  switch (call.member) {
    case 4:
      return number(s.align());
    case 5:
    case 6:
    case 7:
    case 8:
      return bounds_query(c, call.member);
    case 10:
      return number(s.border_style());
    case 11:
      return number(s.color());
    case 12:
      return number(c.cursor);
    case 13:
      return number(s.enabled());
    case 14:
      return number(s.modified);
    case 15:
      return Value::from_text(c.hint);
    case 16:
      return number(c.show_hint);
    case 17:
      return number(static_cast<int>(s.size_mode()));
    case 18:
      return number(state_of(c));
    case 19:
      return number(c.tab_order);
    case 20:
      return number(s.visible());
    case 24:
      if (s.handle() == nullptr) raise_no_parent(call);
      // The window handle is yielded as a signed 32-bit number.
      return number(static_cast<int32_t>(reinterpret_cast<intptr_t>(s.handle())));
    case 25:
      return number(c.show_on_create);
    case 26:
      return number(s.allow_in_place);
    case 35:
      return number(c.user_value);
    default:
      return number(0);
  }
}

// Places the control on a form, or takes it off with "no object". The other
// kinds that hold controls are not built yet.
void container_parent(const MemberCall& call) {
  const ObjectName p = read_object_reference(call.rt);
  OleContainerObject& c = container(call);
  // A reference to no object must have index 0; it detaches the control.
  if (!names_objects(p.kind)) {
    if (p.index != 0) raise("An object of kind " + std::to_string(p.kind) + " cannot be a parent");
    c.site.set_parent(nullptr, nullptr);
    return;
  }
  const KindInfo* kind = find_kind(p.kind);
  // A kind that is known but not built raises as unavailable before the holds-controls check.
  if (kind != nullptr && kind->availability != Availability::Built) raise_unavailable(*kind);
  if (!holds_controls(p.kind)) raise_invalid_cast();
  FormObject& form = object_as<FormObject>(call.rt, p.kind, p.index);
  c.site.set_parent(form.form.handle(), &form.form);
}

void container_bind(const MemberCall& call) {
  const int32_t position = call.rt.code.i32();
  // Members 27 to 34 map to slots 0 to 7 in ContainerEvent order; member 32 (onmousedown) stores
  // the position in slot 5, kMouseDownEvent.
  container(call).handlers[call.member - 27] = position;
}

}  // namespace tailrun
