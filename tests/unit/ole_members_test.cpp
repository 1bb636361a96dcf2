// The OLE members' refusals, one statement each, run in-process: on Windows
// the container's members that need an embedded object or a window, classes
// that cannot be embedded, and calls on objects that hold nothing; on the
// Linux host every OLE member.
#include <gtest/gtest.h>

#include <string>

#include "program_runner.hpp"

namespace tailrun {
namespace {

// One statement that must be refused, and a piece of text that its error report must contain.
struct Refusal {
  const char* statement;
  const char* error;
};

// Each case runs in a new program that declares one OleObject and one OleContainer, prints "ready"
// and then runs the statement. The output must stop after "ready" with exit code 1, which shows
// that the statement raised before the next print. SCOPED_TRACE tags each failure with its
// statement.
void expect_refusals(const Refusal* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Refusal& c = cases[i];
    SCOPED_TRACE(c.statement);
    const auto run = testing::run_program(
        ".code\n    declare OleObject[0]\n    declare OleContainer[0]\n    print \"ready\"\n    " +
        std::string(c.statement) + "\n    print \"not reached\"\n    end\n");
    EXPECT_EQ(run.out, "ready\r\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
}

#if defined(_WIN32)
// The container and the object hold nothing, so calls and embedding are refused. Parent targets
// are refused when out of range, not yet available or of the wrong kind, and class names are
// refused when they do not resolve or cannot be embedded.
TEST(OleMembers, ContainerAndEmptyObjectRefusals) {
  // Getobject with an empty name is refused for having yielded no object, not for holding no
  // automation object as it is with a name.
  const Refusal cases[] = {
      {"OleContainer[0].show", "OleContainer 0 holds no embedded object"},
      {"OleContainer[0].copy", "OleContainer 0 holds no embedded object"},
      {"print OleContainer[0].handle", "has no parent window"},
      {"OleContainer[0].parent Form[1]", "List index out of bounds (1)"},
      {"OleContainer[0].create \"Scripting.Dictionary\"",
       "Cannot embed OLE object 'Scripting.Dictionary': its class offers no embeddable object"},
      {"OleContainer[0].create \"No.Such.Class\"", "Invalid class 'No.Such.Class'"},
      {"OleContainer[0].parent Panel[1]", "Panel objects are not available yet"},
      {"OleContainer[0].parent StringList[0]", "Invalid class typecast"},
      {"OleContainer[0].parent kind#31[2]", "An object of kind 31 cannot be a parent"},
      {"OleContainer[0].create \"{bad\"", "Invalid class '{bad'"},
      {"OleContainer[0].call \"Add\", [1]", "OleContainer 0 holds no automation object"},
      {"print OleContainer[0].call(\"Count\", [])", "OleContainer 0 holds no automation object"},
      {"OleObject[0].call \"Add\", [1]", "OleObject 0 holds no automation object"},
      {"print OleObject[0].memberid(\"Add\")", "OleObject 0 holds no automation object"},
      {"OleObject[0].getobject OleObject[0], \"Child\"", "OleObject 0 holds no automation object"},
      {"OleObject[0].getobject OleObject[0], \"\"", "OleObject 0 has yielded no object to take"},
      {"OleObject[0].setobject \"Child\", OleObject[0]", "OleObject 0 holds no automation object"},
      {"OleObject[0].getactive \"Scripting.Dictionary\"", "No running OLE object of"},
      {"OleObject[0].container OleObject[0]", "Invalid class typecast"},
  };
  expect_refusals(cases, std::size(cases));
}
#else
// Off Windows, every OLE member is refused with the one message, whether statement or query and on
// either kind; four cases cover create, call, a property set and a query.
TEST(OleMembers, TheHostRefusesEveryOleMember) {
  const Refusal cases[] = {
      {"OleObject[0].create \"Scripting.Dictionary\"", "OLE objects need Windows"},
      {"print OleObject[0].call(\"Count\", [])", "OLE objects need Windows"},
      {"OleContainer[0].left 5", "OLE objects need Windows"},
      {"print OleContainer[0].state", "OLE objects need Windows"},
  };
  expect_refusals(cases, std::size(cases));
}
#endif

}  // namespace
}  // namespace tailrun
