// The members of the OleObject kind (84): creating or attaching to a
// server's object, calling its members, and passing objects between
// OleObjects by their properties.
#include "base/error.hpp"
#include "image/outside_access.hpp"
#include "objects/member_operands.hpp"
#include "objects/member_tables.hpp"
#include "ole/automation_call.hpp"

namespace tailrun {

namespace {

AutomationHolder& this_object(const MemberCall& call) {
  require_outside_access(call.rt, "OLE automation");
  return holder_at(call.rt, call.kind, call.index);
}

Value done(bool ok) { return Value::from_number(ok ? -1 : 0); }

// Runs a creation; the query forms yield -1, or 0 after any error.
template <typename Create>
Value try_create(Create create) {
  try {
    create();
    return done(true);
  } catch (const RuntimeError&) {
    return done(false);
  }
}

// ---- creation

void make(const MemberCall& call, const std::string& name) {
  AutomationHolder& o = this_object(call);
  o.automation = os::create_automation(name, o.class_id);
}
void make_on(const MemberCall& call, const std::string& machine, const std::string& name) {
  AutomationHolder& o = this_object(call);
  o.automation = os::create_remote_automation(machine, name, o.class_id);
}
void attach_to(const MemberCall& call, const std::string& name) {
  AutomationHolder& o = this_object(call);
  o.automation = os::active_automation(name, o.class_id);
}

void create(const MemberCall& call) { make(call, read_text_operand(call.rt)); }
void create_remote(const MemberCall& call) {
  const std::string machine = read_text_operand(call.rt);
  make_on(call, machine, read_text_operand(call.rt));
}
void attach(const MemberCall& call) { attach_to(call, read_text_operand(call.rt)); }

Value create_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  return try_create([&] { make(call, name); });
}
Value create_remote_query(const MemberCall& call) {
  const std::string machine = read_text_operand(call.rt);
  const std::string name = read_text_operand(call.rt);
  return try_create([&] { make_on(call, machine, name); });
}
Value attach_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  return try_create([&] { attach_to(call, name); });
}

// ---- calls

void call_statement(const MemberCall& call) {
  automation_call_statement(call.rt, call.kind, call.index);
}
Value call_query(const MemberCall& call) {
  return automation_call_query(call.rt, call.kind, call.index);
}

void ignore_one(const MemberCall& call) { skip_expression(call.rt); }
Value member_id_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  AutomationHolder& o = this_object(call);
  return Value::from_number(look_up_member(o, automation_of(o, call.index), name));
}

// Lets the server's object go, and the object the last query yielded.
void release(const MemberCall& call) { this_object(call).release_outside(); }

// O.name := another OleObject, by reference: ignored byte, name, the object
// (kind, tag, index or slot; no subscripts), ignored byte.
void put_object(const MemberCall& call) {
  Runtime& rt = call.rt;
  skip_byte(rt);
  const std::string name = read_text_operand(rt);
  AutomationHolder& o = this_object(call);
  os::AutomationRef target = o.automation;
  const int32_t id = look_up_member(o, automation_of(o, call.index), name);
  const ObjectName source = read_object_argument(rt, false);
  skip_byte(rt);
  os::AutomationArgument argument;
  argument.type = os::ArgumentType::Object;
  argument.object = holder_at(rt, kOleObjectKind, source.index).automation;
  os::automation_invoke(*target, id, os::kPropertyPutRef, {&argument, 1}, false, name);
}

// O := P.name, usually an object: the object (kind, tag, index, subscripts
// for an element), ignored byte, name, ignored byte. An empty name takes
// the object P's last query call yielded (a method's result with arguments).
void get_object(const MemberCall& call) {
  Runtime& rt = call.rt;
  const ObjectName source = read_object_argument(rt, true);
  skip_byte(rt);
  const std::string name = read_text_operand(rt);
  skip_byte(rt);
  AutomationHolder& o = this_object(call);
  AutomationHolder& p = holder_at(rt, source.kind, source.index);
  if (name.empty()) {
    if (!p.result_object)
      raise("OleObject " + std::to_string(source.index) + " has yielded no object to take");
    o.automation = p.result_object;
    return;
  }
  os::AutomationRef from = p.automation;
  const int32_t id = look_up_member(o, automation_of(p, source.index), name);
  os::AutomationResult r = os::automation_invoke(*from, id, os::kPropertyGet, {}, true, name);
  o.automation = std::move(r.object);
}

// Automation := a container's embedded object (none while it embeds nothing).
void take_container(const MemberCall& call) {
  const ObjectName container = read_object_reference(call.rt);
  AutomationHolder& o = this_object(call);
  if (container.kind != kOleContainerKind) raise_invalid_cast();
  o.automation = holder_at(call.rt, container.kind, container.index).automation;
}

constexpr MemberInfo kOleObjectRows[] = {
    {0, "create", "t", create, "t", create_query},        // class: -1 made, 0 failed
    {1, "call", "*", call_statement, "itl", call_query},  // name, arguments
    {2, "memberid", "x", ignore_one, "t", member_id_query},
    {3, "release", "", release, "-", nullptr},
    {4, "setobject", "itsi", put_object, "-", nullptr},               // name, OleObject
    {5, "createon", "tt", create_remote, "tt", create_remote_query},  // machine, class
    {6, "getactive", "t", attach, "t", attach_query},                 // class
    {7, "getobject", "Siti", get_object, "-", nullptr},               // OleObject, name
    {8, "container", "o", take_container, "-", nullptr},              // OleContainer
};

static_assert(member_codes_unique(kOleObjectRows));

}  // namespace

const MemberTable kOleObjectMembers = make_member_table(kOleObjectRows);

}  // namespace tailrun
