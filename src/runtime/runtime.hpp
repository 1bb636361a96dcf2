// The one runtime state: every store, table and register that the running
// program shares, assembled here, above the subsystems whose state it holds.
// main() makes one; tests make a fresh one per case.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calls/call_state.hpp"
#include "eval/expression_cache.hpp"
#include "eval/format/format_settings.hpp"
#include "eval/text_views.hpp"
#include "exec/console_state.hpp"
#include "exec/statement_cache.hpp"
#include "image/loader.hpp"
#include "native/native.hpp"
#include "os/os.hpp"
#include "store/stores.hpp"

namespace tailrun {

struct EvalState;
struct ObjectModel;

// Where console output goes: the process's standard output, or a test's buffer.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

// The call protocol's state (calls/call_state.hpp) is the base: the code
// stream, the running statement's position and the procedure frames; the
// protocol runs routines through its executor entry, set by the constructor.
struct Runtime : CallState {
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Program image (the code stream is CallState::code).
  ImageLayout layout;
  int32_t data_pointer = 0;
  CodeStream resource_scratch;  // a resource's bytes, copied out for a platform loader

  // Process.
  std::vector<std::string> command_line;  // item 0: the executable's path
  FormatSettings format;                  // the decimal separator and the regional number settings
  bool regional_settings_read = false;    // format holds the system's regional settings
  bool printer_closed = true;             // the printer channel (console.printer) is not open
  ConsoleState console;  // text attribute, logical cursor, screen pages, printer channel
  bool main_running = false;

  // Variables (the procedure frames are CallState::frames).
  Stores stores;
  // The two auxiliary value registers; one flag records the kind of the last set.
  double aux_number[2] = {0, 0};
  std::string aux_text[2];
  bool aux_is_string = false;

  // Structures, loaded libraries and native callbacks.
  Native native;

  // Object registries, the file stream table and the record tables, made by
  // the first object token (objects/object_model.hpp).
  std::unique_ptr<ObjectModel> objects;

  // The random-number generator's state.
  uint32_t random_state = 0;
  // The directory search: the open search, its attribute mask, the last match.
  std::unique_ptr<os::DirectorySearch> dir_search;
  uint8_t dir_search_mask = 0;
  os::DirEntry dir_found;

  // Control flow, shared by every activation.
  struct SelectSlot {
    double number = 0;
    std::string text;
    bool is_string = false;
  };
  static constexpr int kGosubCapacity = 101;
  static constexpr int kSelectSlots = 11;
  std::array<int32_t, kGosubCapacity> gosub_stack{};
  int gosub_count = 0;
  std::array<SelectSlot, kSelectSlots> select_slots;
  uint8_t select_current = 0;
  std::vector<uint8_t> for_stack;  // 20-byte loop records; the stack top is for_top
  size_t for_top = 0;
  uint32_t for_pushes = 0;  // pushes onto the ForStack: a record's bytes change only by one

  // Platform hooks, replaced by tests.
  OutputSink* out = nullptr;              // console output; null means standard output
  OutputSink* err = nullptr;              // the final error report; null means standard error
  void (*terminate)(int code) = nullptr;  // TerminateNow; null means end the process

  // Nesting of executor and evaluator activations, guarded against running out
  // of machine stack.
  int nesting = 0;

#ifdef TAILRUN_STEP_BUDGET
  // Debug and fuzz builds: the steps still allowed (image/step_budget.hpp).
  int64_t steps_left = INT64_MAX;
#endif
#ifdef TAILRUN_FUZZING
  // Fuzz builds: turns off everything that reaches outside the process
  // (image/outside_access.hpp).
  bool outside_access_off = false;
#endif

  // Evaluator stacks, one per nesting level of evaluations, kept for reuse.
  std::vector<std::unique_ptr<EvalState>> eval_pool;
  int eval_depth = 0;
  std::string scratch_text;     // the string output of evaluations that want a number
  std::string spare_text;       // a buffer kept for string assignments (exec/assignments.cpp)
  TextViews text_views;         // string variables that evaluations read in place
  ExpressionCache expressions;  // decoded runs of simple expression tokens
  StatementCache statements;    // decoded statements

  // Off, every statement and expression token is read the plain way: the
  // one switch that tests and the differential fuzzing turn.
  void set_decoding(bool on) {
    expressions.set_enabled(on);
    statements.set_enabled(on);
  }
  // Forgets every decoded form: the image's bytes are about to change.
  void forget_decoded() {
    expressions.clear();
    statements.clear();
  }
};

}  // namespace tailrun
