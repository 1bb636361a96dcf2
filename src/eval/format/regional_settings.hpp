// The regional part of the format settings: thousands separator, currency
// symbol and currency patterns, taken from the system's regional settings at
// start-up. Where the system defines none (as the C locale does), the US
// defaults apply: ',' and '$', "$1" and "($1)".
#pragma once

#include "eval/format/format_settings.hpp"
#include "os/os.hpp"

namespace tailrun {

// `settings` with its regional fields taken from `regional`; the decimal
// separator is kept, since the runtime's own setting governs it.
FormatSettings with_regional_settings(FormatSettings settings,
                                      const os::RegionalSettings& regional);

}  // namespace tailrun
