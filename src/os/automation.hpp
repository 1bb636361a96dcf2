// Automation servers through IDispatch: creating or attaching to a server's
// object, looking up member names and invoking members with arguments. Where
// the system has no COM, every call raises "OLE objects need Windows".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tailrun::os {

// One reference to a server's automation object, released with the last copy.
class AutomationObject {
 public:
  virtual ~AutomationObject() = default;
};
using AutomationRef = std::shared_ptr<AutomationObject>;

using ClassId = std::array<uint8_t, 16>;

// The argument types of an automation call, numbered as COM's variant types;
// a text travels to the server as a wide string.
enum class ArgumentType : uint8_t { Int32 = 3, Double = 5, Object = 9, Text = 72 };

struct AutomationArgument {
  ArgumentType type = ArgumentType::Int32;
  int32_t int32 = 0;
  double number = 0;
  std::string text;
  AutomationRef object;  // null passes an empty object reference
};

// The invoke kinds (IDispatch::Invoke's flags); a query that may name a
// method or a property uses Method | PropertyGet.
enum InvokeKind : uint16_t { kMethod = 1, kPropertyGet = 2, kPropertyPut = 4, kPropertyPutRef = 8 };

// What a member gave back.
struct AutomationResult {
  enum class Kind : uint8_t { Nothing, Number, Text, Object };
  Kind kind = Kind::Nothing;
  double number = 0;
  std::string text;
  AutomationRef object;
  uint16_t variant_type = 0;  // the variant type the server returned
};

inline constexpr int32_t kUnknownMember = -1;  // DISPID_UNKNOWN

// A class text: "{...}" is a class identifier (stored in `id`), anything else
// a programmatic identifier.
AutomationRef create_automation(const std::string& class_text, ClassId& id);
// The object is made on `machine` with the connection encrypted and
// authenticated; `id` is set before the creation is tried.
AutomationRef create_remote_automation(const std::string& machine, const std::string& class_text,
                                       ClassId& id);
// The running instance registered for the class.
AutomationRef active_automation(const std::string& class_text, ClassId& id);

// The dispatch identifier of `name`; the server's answer for an unknown name
// (kUnknownMember by the COM rules). Other failures raise.
int32_t automation_member_id(AutomationObject& object, const std::string& name);

// Invokes member `id` (`name` names it in errors). For the property writes
// the last argument is the value written. A failure raises with the server's
// error text.
AutomationResult automation_invoke(AutomationObject& object, int32_t id, uint16_t kind,
                                   std::span<const AutomationArgument> arguments, bool want_result,
                                   const std::string& name);

// COM and OLE for the runtime's thread, from start-up to shutdown.
void start_automation();
void stop_automation();

}  // namespace tailrun::os
