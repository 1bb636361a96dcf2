// POSIX systems have no COM: the OLE kinds say so before they get here, and
// these calls say the same should anything reach them.
#include "base/error.hpp"
#include "os/automation.hpp"

namespace tailrun::os {

namespace {
[[noreturn]] void raise_no_com() { raise("OLE objects need Windows"); }
}  // namespace

AutomationRef create_automation(const std::string&, ClassId&) { raise_no_com(); }
AutomationRef create_remote_automation(const std::string&, const std::string&, ClassId&) {
  raise_no_com();
}
AutomationRef active_automation(const std::string&, ClassId&) { raise_no_com(); }
int32_t automation_member_id(AutomationObject&, const std::string&) { raise_no_com(); }
AutomationResult automation_invoke(AutomationObject&, int32_t, uint16_t,
                                   std::span<const AutomationArgument>, bool, const std::string&) {
  raise_no_com();
}
void start_automation() {}
void stop_automation() {}

}  // namespace tailrun::os
