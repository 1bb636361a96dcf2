// Ties the component layer to the runtime lock: every window, dialog and
// timer procedure runs program code under the lock, and every wait for
// messages (modal loops, message boxes, dialogs) gives it up, so that a
// library callback on another thread can run meanwhile. Installed at
// start-up and by the first form; installing it again changes nothing.
#pragma once

namespace tailrun {

void guard_windows_with_runtime_lock();

}  // namespace tailrun
