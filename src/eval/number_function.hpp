// A function of one number, as the mathematical built-ins are: the rows that
// read their argument from the stream and compiled calls share it.
#pragma once

#include "base/register_call.hpp"

namespace tailrun {

using NumberFn = double(TAILRUN_REGCALL*)(double x);

}  // namespace tailrun
