#include "native/callbacks.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "base/error.hpp"
#include "calls/frames.hpp"
#include "native/native_handlers.hpp"
#include "native/runtime_lock.hpp"
#include "os/native.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

std::atomic<Runtime*> g_runtime{nullptr};

// The value a callback returns: the result truncated toward zero and wrapped
// to 32 bits, since nothing may be raised inside native code.
int32_t wrapped_result(double v) {
  const double t = std::trunc(v);
  if (!std::isfinite(t)) return 0;
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(m));
}

// Runs the subroutines registered for n; the caller holds the runtime lock.
// The function-result registers are saved first and restored after the
// value is read, so a function that made the library call keeps the result
// it had set.
int32_t run_callbacks(Runtime& rt, int n, const int32_t* args) {
  Native& native = rt.native;
  if (native.callback_error) return 0;  // an earlier subroutine failed: the call ends with that
  Frames& f = rt.frames;
  const double saved_number = f.result_number;
  std::string saved_text = f.result_string;
  const bool saved_is_string = f.result_is_string;
  const size_t count = native.callbacks[static_cast<size_t>(n)].size();
  try {
    for (size_t i = 0; i < count; ++i) {
      const int32_t entry = native.callbacks[static_cast<size_t>(n)][i];
      for (int k = 0; k < n; ++k) write_number_slot(rt, f.call_depth + 1, k, args[k]);
      call_routine(rt, entry);
    }
  } catch (...) {
    native.callback_error = std::current_exception();
  }
  const int32_t value = wrapped_result(f.result_number);
  f.result_number = saved_number;
  f.result_string = std::move(saved_text);
  f.result_is_string = saved_is_string;
  return value;
}

// Every trampoline comes here. Program code runs under the runtime lock,
// with the runtime's own floating-point settings, and with the library's
// fault guard suspended: a fault in the runtime is not the library's.
int32_t enter_callbacks(int n, const int32_t* args) noexcept {
  Runtime* rt = g_runtime.load();
  if (rt == nullptr) return 0;
  RuntimeLockHold hold;
  if (g_runtime.load() != rt) return 0;
  os::GuardSuspension suspension;
  const os::FloatControl library_float = os::float_control();
  os::set_float_control(rt->native.float_control);
  int32_t value = 0;
  try {
    value = run_callbacks(*rt, n, args);
  } catch (...) {
    if (!rt->native.callback_error) rt->native.callback_error = std::current_exception();
  }
  os::set_float_control(library_float);
  return value;
}

template <size_t>
using Word = int32_t;

template <typename Indexes>
struct Trampoline;

template <size_t... I>
struct Trampoline<std::index_sequence<I...>> {
  static TAILRUN_CALLBACK int32_t call(Word<I>... args) {
    const int32_t values[] = {args..., 0};
    return enter_callbacks(static_cast<int>(sizeof...(I)), values);
  }
};

template <size_t... N>
std::array<uintptr_t, sizeof...(N)> trampoline_table(std::index_sequence<N...>) {
  return {reinterpret_cast<uintptr_t>(&Trampoline<std::make_index_sequence<N>>::call)...};
}

}  // namespace

uintptr_t trampoline_address(int n) {
  static const auto table = trampoline_table(std::make_index_sequence<kCallbackTrampolines>());
  return n >= 0 && n < kCallbackTrampolines ? table[static_cast<size_t>(n)] : 0;
}

bool register_callback(Runtime& rt, int32_t entry, int n) {
  if (n < 0 || n >= kCallbackTrampolines) return false;
  auto& list = rt.native.callbacks[static_cast<size_t>(n)];
  // Programs pass callback(...) inside loops: registering a routine again
  // must not make each library call run it once more.
  if (std::find(list.begin(), list.end(), entry) == list.end()) {
    if (static_cast<int64_t>(list.size()) >= kMaxListItems) raise(kOutOfMemory);
    list.push_back(entry);
  }
  g_runtime.store(&rt);
  return true;
}

void raise_callback_error(Runtime& rt) {
  if (!rt.native.callback_error) return;
  std::rethrow_exception(std::exchange(rt.native.callback_error, nullptr));
}

void detach_callbacks(const Native& native) {
  Runtime* rt = g_runtime.load();
  if (rt != nullptr && &rt->native == &native) g_runtime.store(nullptr);
}

void fn_callback_address(Runtime& rt, EvalState& s) {
  const int32_t entry = rt.code.i32();
  const int n = rt.code.u8();
  if (!os::kNativeCalls) raise(os::kNeedsNativeCalls);
  s.push_number(register_callback(rt, entry, n) ? static_cast<int32_t>(trampoline_address(n)) : 0);
}

}  // namespace tailrun
