// The codes of the statements that the executor knows by name outside the
// statement table: the table's rows use them, and the statement decoder
// reads the layouts those rows give.
#pragma once

#include <cstdint>

namespace tailrun {

// Statement tags.
inline constexpr uint8_t kGeneralTag = 0;        // a sub-tag follows
inline constexpr uint8_t kAssignGlobalTag = 1;   // "ve"
inline constexpr uint8_t kAssignElementTag = 3;  // "ae"
inline constexpr uint8_t kRoutineEndTag = 11;    // ""
inline constexpr uint8_t kSetResultTag = 14;     // "e"
inline constexpr uint8_t kAssignLocalTag = 42;   // "ve"

// Sub-tags of the general statement.
inline constexpr uint8_t kDeclareSubTag = 0;     // "*": scope, form, kind, ...
inline constexpr uint8_t kCallSubTag = 3;        // count, entry, arguments
inline constexpr uint8_t kJumpIfZeroSubTag = 4;  // "er"
inline constexpr uint8_t kJumpSubTag = 5;        // "r"
inline constexpr uint8_t kForSubTag = 7;         // "Veeer"
inline constexpr uint8_t kNextSubTag = 8;        // "r"

}  // namespace tailrun
