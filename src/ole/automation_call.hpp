// The AutomationCall of both OLE kinds: a member of the server's object
// called by name with the arguments the code stream gives. Each call keeps
// its own state, so an argument expression may itself call a server.
#pragma once

#include <cstdint>
#include <string>

#include "ole/ole_objects.hpp"
#include "runtime/runtime.hpp"
#include "store/value.hpp"

namespace tailrun {

// The statement form: ignored byte, name, argument list, mode byte; mode 1
// writes the property (the arguments are its indexes) with one more value,
// any other mode calls the method.
void automation_call_statement(Runtime& rt, uint8_t kind, int32_t index);

// The query form: ignored byte, name, argument list. Reads the property or
// calls the method and yields its result: a number or a text; true is -1,
// dates are day counts, empty and object results (and arrays) yield 0. An
// object result is kept as the holder's result object.
Value automation_call_query(Runtime& rt, uint8_t kind, int32_t index);

// The holder's automation object; raises when it holds none.
os::AutomationObject& automation_of(const AutomationHolder& holder, int32_t index);

// The holder of `kind` at `index` (an OleObject or an OleContainer).
AutomationHolder& holder_at(Runtime& rt, uint8_t kind, int32_t index);

// Looks `name` up on `object`, keeping the identifier in the holder.
int32_t look_up_member(AutomationHolder& holder, os::AutomationObject& object,
                       const std::string& name);

}  // namespace tailrun
