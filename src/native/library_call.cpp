#include "native/library_call.hpp"

#include <cstring>
#include <vector>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/evaluator.hpp"
#include "image/outside_access.hpp"
#include "native/callbacks.hpp"
#include "native/raw_memory.hpp"
#include "native/record_arguments.hpp"
#include "native/runtime_lock.hpp"
#include "store/convert.hpp"

namespace tailrun {

namespace {

// Argument type codes below 30 carry an expression; 30 and above name an object.
constexpr uint8_t kText = 0;
constexpr uint8_t kFirstObjectType = 30;
constexpr uint8_t kSmallRecord = 68;
constexpr uint8_t kLargeRecord = 71;
constexpr int kDirectLimit = 2;     // counts 0 to 2 take the direct path
constexpr int kGeneralLimit = 200;  // counts above this mean 255 minus the count arguments

// One argument as read (a TDLLParams record).
struct Argument {
  uint8_t type = 0;
  double number = 0;
  std::string text;
  int16_t object = 0;  // codes of 30 and more: the object's index
};

struct Call {
  std::string function;
  uint8_t result_type = 3;  // the statement form ignores a 32-bit result
  bool general = false;
  int count = 0;
};

std::string read_name(Runtime& rt) {
  int16_t length = 0;
  rt.code.read(length);
  return rt.code.read_text(length);
}

// The argument count byte: the path and the number of arguments that follow.
void read_count(Runtime& rt, Call& call) {
  const int count = rt.code.u8();
  call.general = count > kDirectLimit;
  call.count = count > kGeneralLimit ? 255 - count : count;
}

std::vector<Argument> read_arguments(Runtime& rt, const Call& call) {
  std::vector<Argument> args(static_cast<size_t>(call.count));
  for (Argument& a : args) {
    a.type = rt.code.u8();
    if (call.general && a.type >= kFirstObjectType) {
      a.object = rt.code.i16();
      if (a.object == -1) a.object = read_ref_slot(rt, rt.frames.call_depth, rt.code.u8()).index;
    } else {
      evaluate(rt, a.number, a.text);
    }
  }
  return args;
}

// The two messages of a call that cannot be made. Tests replace the error
// sink, and then receive them there instead of a message box.
void report(Runtime& rt, const std::string& text) {
  if (rt.err == nullptr) return os::show_message(text);
  std::string line = text;
  for (char& c : line)
    if (c == '\r') c = '\n';
  rt.err->write(line + "\n");
}

void push_double(std::vector<uint32_t>& words, double v) {
  uint32_t halves[2];
  std::memcpy(halves, &v, sizeof v);
  words.push_back(halves[0]);
  words.push_back(halves[1]);
}

uint32_t word_of(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

uint32_t pointer_word(const char* p) { return static_cast<uint32_t>(address_of(p)); }

// Direct path: text as the string's own bytes (so the library may fill it),
// 2 to 5 as a rounded 32-bit value, 7 as the 8 bytes of the double. False for
// any other type: the call is then not made.
bool direct_words(std::vector<Argument>& args, std::vector<uint32_t>& words) {
  for (Argument& a : args) {
    if (a.type == kText) {
      words.push_back(pointer_word(a.text.data()));
    } else if (a.type >= 2 && a.type <= 5) {
      words.push_back(static_cast<uint32_t>(round32(a.number)));
    } else if (a.type == 7) {
      push_double(words, a.number);
    } else {
      return false;
    }
  }
  return true;
}

// General path: text as a copy, integers narrowed by their type, single and
// double as floating-point numbers; other objects pass as a float 0.
void general_words(Runtime& rt, const std::vector<Argument>& args, std::vector<std::string>& copies,
                   std::vector<uint32_t>& words) {
  copies.reserve(args.size());  // the copies must not move once their address is taken
  for (const Argument& a : args) {
    switch (a.type) {
      case kText:
        copies.push_back(a.text);
        words.push_back(pointer_word(copies.back().c_str()));
        break;
      case 1:
        words.push_back(static_cast<uint8_t>(round32(a.number)));
        break;
      case 2:
        words.push_back(static_cast<uint32_t>(static_cast<int16_t>(round32(a.number))));
        break;
      case 4:
        words.push_back(static_cast<uint16_t>(round32(a.number)));
        break;
      case 3:
      case 5:
        words.push_back(static_cast<uint32_t>(round32(a.number)));
        break;
      case 7:
        push_double(words, a.number);
        break;
      case kSmallRecord:
      case kLargeRecord:
        words.push_back(
            static_cast<uint32_t>(address_of(record_argument_address(rt, a.type, a.object))));
        break;
      default:
        words.push_back(word_of(a.type >= kFirstObjectType ? 0.0f : to_single(a.number)));
        break;
    }
  }
}

// Makes the call with the runtime lock given up, so that a callback from
// another thread can run meanwhile, and inside a guard, so that a library
// that faults ends in a runtime error. A callback's error is raised here,
// once the library has returned.
os::NativeResult invoke(Runtime& rt, void* function, const std::vector<uint32_t>& words) {
  if (!os::kNativeCalls) raise(os::kNeedsNativeCalls);
  // The runtime's own system calls between two library calls would reset the
  // thread's last error: each call finds the one its predecessor left.
  struct Packet {
    void* function;
    const uint32_t* words;
    int count;
    uint32_t last_error;
    os::NativeResult result;
  } packet{function, words.data(), static_cast<int>(words.size()), rt.native.last_error, {}};
  os::Fault fault;
  bool returned = false;
  const os::FloatControl float_control = os::float_control();
  {
    RuntimeLockRelease unlocked;
    returned = os::run_guarded(
        [](void* p) {
          auto* k = static_cast<Packet*>(p);
          os::set_last_error(k->last_error);
          k->result = os::call_function(k->function, k->words, k->count);
          k->last_error = os::last_error();
        },
        &packet, fault);
  }
  os::set_float_control(float_control);
  rt.native.last_error = packet.last_error;
  raise_callback_error(rt);
  if (!returned) raise_access_violation(fault);
  return packet.result;
}

// The function's result as its result type says: text from a pointer (none
// gives ""), a double from the floating-point register, any other type the
// 32-bit register as a signed number.
LibraryResult result_of(const os::NativeResult& r, uint8_t type) {
  LibraryResult out;
  if (type == kText)
    out.text = text_at(static_cast<int32_t>(r.value));
  else if (type == 7)
    out.number = r.has_real ? r.real : 0;
  else
    out.number = static_cast<int32_t>(r.value);
  return out;
}

// The arguments' values, as they stand after the call, go to the parameter
// slots of the next frame; slots past the eleventh of a frame are those of
// the frames after it, as the slot stores lie one after the other.
void copy_back(Runtime& rt, int k, double number, const std::string* text) {
  const int32_t frame = rt.frames.call_depth + 1 + k / kSlotsPerFrame;
  const int slot = k % kSlotsPerFrame;
  write_number_slot(rt, frame, slot, number);
  if (text == nullptr) return;
  const size_t index = static_cast<size_t>(int64_t{frame - 1} * kSlotsPerFrame + slot);
  if (rt.frames.strings.size() <= index) rt.frames.strings.resize(index + 1);
  write_string_slot(rt, frame, slot, *text);
}

LibraryResult direct_call(Runtime& rt, void* function, const Call& call,
                          std::vector<Argument>& args, LibraryForm form) {
  const uint8_t type = call.result_type;
  if (form == LibraryForm::Value && type != kText && type != 7 && (type < 2 || type > 5)) return {};
  std::vector<uint32_t> words;
  if (!direct_words(args, words)) return {};
  const os::NativeResult r = invoke(rt, function, words);
  LibraryResult out;
  if (form == LibraryForm::Value) {
    out = result_of(r, type);
    if (args.empty() && (type == 2 || type == 4)) out.number = r.value & 0xFFFF;
  }
  for (size_t k = 0; k < args.size(); ++k) {
    const Argument& a = args[k];
    copy_back(rt, static_cast<int>(k), a.number, a.type == kText ? &a.text : nullptr);
  }
  return out;
}

LibraryResult general_call(Runtime& rt, void* function, const Call& call,
                           const std::vector<Argument>& args, LibraryForm form) {
  std::vector<uint32_t> words;
  std::vector<std::string> copies;  // freed when the call is over
  general_words(rt, args, copies, words);
  const os::NativeResult r = invoke(rt, function, words);
  LibraryResult out;
  if (form == LibraryForm::Value) out = result_of(r, call.result_type);
  for (size_t k = 0; k < args.size(); ++k)
    copy_back(rt, static_cast<int>(k), args[k].number, &args[k].text);
  return out;
}

// The library's cached handle, loading it the first time. The value form
// caches the name in upper case; both load the program's own spelling (on
// Windows the case of a library name does not matter).
os::LibraryHandle open_library(Runtime& rt, const std::string& name, LibraryForm form) {
  const std::string key = form == LibraryForm::Value ? upper_case(name) : name;
  return rt.native.libraries.open(key, name);
}

// A call that cannot be made: its arguments are still read, and dropped.
LibraryResult skip_arguments(Runtime& rt, const Call& call) {
  read_arguments(rt, call);
  return {};
}

}  // namespace

LibraryResult call_library(Runtime& rt, LibraryForm form) {
  require_outside_access(rt, "library calls");
  Call call;
  const std::string library = read_name(rt);
  os::LibraryHandle handle = nullptr;
  if (form == LibraryForm::Statement) {
    handle = open_library(rt, library, form);
    if (handle == nullptr) {
      report(rt, "Can't find library \r" + library);
      call.function = read_name(rt);
      read_count(rt, call);
      return skip_arguments(rt, call);
    }
  }
  call.function = read_name(rt);
  read_count(rt, call);
  if (form == LibraryForm::Value) {
    call.result_type = rt.code.u8();
    handle = open_library(rt, library, form);
    if (handle == nullptr) {
      report(rt, "Can't find library \r" + library);
      return skip_arguments(rt, call);
    }
  }
  void* function = os::find_function(handle, call.function);
  if (function == nullptr) {
    report(rt, "Can't find function \r" + call.function);
    return skip_arguments(rt, call);
  }
  std::vector<Argument> args = read_arguments(rt, call);
  if (call.general) return general_call(rt, function, call, args, form);
  return direct_call(rt, function, call, args, form);
}

void release_libraries(Runtime& rt) { rt.native.libraries.release_all(); }

}  // namespace tailrun
