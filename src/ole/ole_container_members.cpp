// The members of the OleContainer kind (86). A container embeds a server's
// document in a form; embedding is not built yet, so creating an embedded
// object raises an error that says so, and the members that act on an
// embedded object find none. The control's properties are kept.
#include "base/error.hpp"
#include "image/outside_access.hpp"
#include "objects/member_operands.hpp"
#include "objects/member_tables.hpp"
#include "ole/automation_call.hpp"

namespace tailrun {

namespace {

OleContainerObject& container(const MemberCall& call) {
  require_outside_access(call.rt, "OLE containers");
  return object_as<OleContainerObject>(call.rt, call.kind, call.index);
}

Value number(double v) { return Value::from_number(v); }
Value flag(bool b) { return Value::from_number(b ? 1 : 0); }

[[noreturn]] void raise_needs_form(const MemberCall& call, const char* what) {
  raise(std::string(what) + " needs OleContainer " + std::to_string(call.index) +
        " on a form: embedding documents in forms is not implemented yet");
}
[[noreturn]] void raise_no_object(const MemberCall& call) {
  raise("OleContainer " + std::to_string(call.index) + " holds no embedded object");
}

// ---- the embedded object

// The class is checked as for an OleObject; embedding it needs the form.
void embed(const MemberCall& call, const std::string& name) {
  OleContainerObject& c = container(call);
  os::class_identifier(name, c.class_id);
  raise_needs_form(call, ("Embedding '" + name + "'").c_str());
}
void create(const MemberCall& call) { embed(call, read_text_operand(call.rt)); }
Value create_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  try {
    embed(call, name);
    return number(-1);
  } catch (const RuntimeError&) {
    return number(0);
  }
}

void call_statement(const MemberCall& call) {
  automation_call_statement(call.rt, call.kind, call.index);
}
Value call_query(const MemberCall& call) {
  return automation_call_query(call.rt, call.kind, call.index);
}

// Closing or updating no object does nothing; showing or copying it is an error.
void close(const MemberCall& call) { container(call); }
void update_object(const MemberCall& call) { container(call); }
void show(const MemberCall& call) {
  container(call);
  raise_no_object(call);
}
void copy(const MemberCall& call) {
  container(call);
  raise_no_object(call);
}
void paste(const MemberCall& call) {
  container(call);
  if (os::clipboard_holds_ole_object()) raise_needs_form(call, "Pasting an object");
}
Value state_query(const MemberCall& call) { return number(container(call).automation ? 1 : 0); }
Value handle_query(const MemberCall& call) {
  container(call);
  raise("Control 'OleContainer " + std::to_string(call.index) + "' has no parent window");
}

// The kinds an object reference can name; any other kind names no object
// when its index is 0.
bool names_objects(uint8_t kind) {
  for (uint8_t k : {30, 33, 34, 37, 38, 43, 50, 53, 57, 66, 69, 70, 74})
    if (k == kind) return true;
  return false;
}

// Parent: only "no parent" can be set while containers cannot be placed on
// forms, panels or boxes.
void parent(const MemberCall& call) {
  const ObjectName p = read_object_reference(call.rt);
  container(call);
  if (!names_objects(p.kind)) {
    if (p.index == 0) return;
    raise("An object of kind " + std::to_string(p.kind) + " cannot be a parent");
  }
  const KindInfo* kind = find_kind(p.kind);
  if (kind != nullptr && kind->availability != Availability::Built) raise_unavailable(*kind);
  if (p.kind == kFormKind)
    raise("Not implemented yet: OleContainer objects placed on forms");
  raise_invalid_cast();  // fonts and string lists hold no controls
}

// ---- kept properties

template <auto Field>
void set_number(const MemberCall& call) {
  const int32_t v = read_trunc_operand(call.rt);
  container(call).*Field = v;
}
template <auto Field>
void set_flag(const MemberCall& call) {
  const bool v = read_flag_operand(call.rt);
  container(call).*Field = v;
}
template <auto Field>
Value get_number(const MemberCall& call) {
  return number(container(call).*Field);
}
template <auto Field>
Value get_flag(const MemberCall& call) {
  return flag(container(call).*Field);
}
void set_hint(const MemberCall& call) {
  std::string v = read_text_operand(call.rt);
  container(call).hint = std::move(v);
}
Value hint_query(const MemberCall& call) { return Value::from_text(container(call).hint); }
void set_user_value(const MemberCall& call) {
  const double v = read_number_operand(call.rt);
  container(call).user_value = v;
}
Value user_value_query(const MemberCall& call) { return number(container(call).user_value); }

// Binds an event: the handler position is read directly.
template <size_t Event>
void bind(const MemberCall& call) {
  const int32_t position = call.rt.code.i32();
  container(call).handlers[Event] = position;
}

using C = OleContainerObject;

constexpr MemberInfo kOleContainerRows[] = {
    {0, "create", "t", create, "t", create_query},
    {1, "call", "*", call_statement, "itl", call_query},
    {2, "close", "", close, "-", nullptr},
    {3, "parent", "o", parent, "-", nullptr},
    {4, "align", "n", set_number<&C::align>, "", get_number<&C::align>},
    {5, "left", "n", set_number<&C::left>, "", get_number<&C::left>},
    {6, "height", "n", set_number<&C::height>, "", get_number<&C::height>},
    {7, "top", "n", set_number<&C::top>, "", get_number<&C::top>},
    {8, "width", "n", set_number<&C::width>, "", get_number<&C::width>},
    {9, "show", "", show, "-", nullptr},
    {10, "borderstyle", "n", set_number<&C::border_style>, "", get_number<&C::border_style>},
    {11, "color", "n", set_number<&C::color>, "", get_number<&C::color>},
    {12, "cursor", "n", set_number<&C::cursor>, "", get_number<&C::cursor>},
    {13, "enabled", "f", set_flag<&C::enabled>, "", get_flag<&C::enabled>},
    {14, "modified", "f", set_flag<&C::modified>, "", get_flag<&C::modified>},
    {15, "hint", "t", set_hint, "", hint_query},
    {16, "showhint", "f", set_flag<&C::show_hint>, "", get_flag<&C::show_hint>},
    {17, "sizemode", "n", set_number<&C::size_mode>, "", get_number<&C::size_mode>},
    {18, "state", "-", nullptr, "", state_query},
    {19, "taborder", "n", set_number<&C::tab_order>, "", get_number<&C::tab_order>},
    {20, "visible", "f", set_flag<&C::visible>, "", get_flag<&C::visible>},
    {21, "copy", "", copy, "-", nullptr},
    {22, "paste", "", paste, "-", nullptr},
    {23, "updateobject", "", update_object, "-", nullptr},
    {24, "handle", "-", nullptr, "", handle_query},
    {25, "showoncreate", "f", set_flag<&C::show_on_create>, "", get_flag<&C::show_on_create>},
    {26, "allowinplace", "f", set_flag<&C::allow_in_place>, "", get_flag<&C::allow_in_place>},
    {27, "onobjectmove", "p", bind<0>, "-", nullptr},
    {28, "onresize", "p", bind<1>, "-", nullptr},
    {29, "onkeydown", "p", bind<2>, "-", nullptr},
    {30, "onkeypress", "p", bind<3>, "-", nullptr},
    {31, "onkeyup", "p", bind<4>, "-", nullptr},
    {32, "onmousedown", "p", bind<5>, "-", nullptr},
    {33, "onmousemove", "p", bind<6>, "-", nullptr},
    {34, "onmouseup", "p", bind<7>, "-", nullptr},
    {35, "uservalue", "n", set_user_value, "", user_value_query},
};

static_assert(member_codes_unique(kOleContainerRows));

}  // namespace

const MemberTable kOleContainerMembers = make_member_table(kOleContainerRows);

}  // namespace tailrun
