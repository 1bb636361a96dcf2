// The fuzzing harness: every input is a whole program image, loaded and run
// in-process in a fresh runtime, with standard input empty, output discarded,
// everything that reaches outside the process turned off, and a step budget.
// Reaching the budget, the termination statement and a runtime error are all
// normal ends; anything else (a crash, a sanitizer report, an exception other
// than the runtime's own, a leak, a timeout) is a fault of the runtime.
//
//   image_fuzzer [libFuzzer options] CORPUS...   fuzz
//   image_fuzzer FILE...                          run each file once
//   image_fuzzer --replay FILE...                 run each file and say how it ended
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "image/step_budget.hpp"
#include "runtime/startup.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*callback)(const uint8_t* data, size_t size));

namespace {

using tailrun::Runtime;

// Statements and expression tokens one input may run.
constexpr int64_t kStepBudget = 50000;
// Every 4096 bytes allocated also cost a step, so that inputs copying large
// strings or stores end as soon as inputs running many small statements do.
constexpr size_t kBytesPerStep = 4096;
// The heap an input may hold. The product is a 32-bit process that runs out
// of address space long before this machine runs out of memory; the harness
// stands in for such a limit so that the runtime's own out-of-memory path runs
// (sanitizer builds never report exhaustion as std::bad_alloc themselves). It
// is far below the product's, so that inputs stay fast: touching fresh memory
// is what costs most here.
constexpr size_t kHeapLimit = size_t{64} << 20;
// Small allocations may go this far beyond the limit, so that libFuzzer can
// still write out an input that failed while the heap was full.
constexpr size_t kReportReserve = size_t{16} << 20;
// The machine stack of the runs: the runtime nests one activation per call
// level, and sanitizer frames are large.
constexpr size_t kStackBytes = size_t{1} << 30;

std::atomic<size_t> g_heap_in_use{0};
thread_local Runtime* t_running = nullptr;  // the runtime of the input being run
// The heap in use when the run began: the limit applies to what the run holds
// itself, whatever libFuzzer holds besides.
size_t g_heap_at_start = 0;
// Whether the limit refused an allocation during the run.
bool g_heap_refused = false;

class Discard : public tailrun::OutputSink {
 public:
  void write(std::string_view) override {}
};

class Capture : public tailrun::OutputSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// Thrown by the termination statement in place of ending the process.
struct Terminated {};

enum class End { Returned, Terminated, Budget };

End run_input(const uint8_t* data, size_t size, tailrun::OutputSink& err, int& exit_code,
              tailrun::OutputSink* output = nullptr, bool decoded_expressions = true) {
  Discard discard;
  Runtime rt;
  rt.out = output != nullptr ? output : &discard;
  rt.set_decoding(decoded_expressions);
  rt.err = &err;
  rt.terminate = [](int) { throw Terminated{}; };
  rt.outside_access_off = true;
  rt.steps_left = kStepBudget;
  tailrun::start_runtime(rt, {"fuzz.exe"});
  End end = End::Returned;
  g_heap_at_start = g_heap_in_use.load(std::memory_order_relaxed);
  g_heap_refused = false;
  t_running = &rt;
  try {
    exit_code = tailrun::run_image(rt, std::vector<uint8_t>(data, data + size));
  } catch (const Terminated&) {
    end = End::Terminated;
  } catch (const tailrun::StepBudgetReached&) {
    end = End::Budget;
  }
  t_running = nullptr;
  return end;
}

std::vector<uint8_t> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(2);
  }
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs each file once and prints how it ended: "returned N", "terminated" or
// "budget", then the error report. Exit code 0.
int replay(int count, char** paths) {
  for (int i = 0; i < count; ++i) {
    const auto image = read_file(paths[i]);
    Capture err;
    int code = 0;
    const End end = run_input(image.data(), image.size(), err, code);
    std::printf("%s: %s", paths[i],
                end == End::Budget       ? "budget"
                : end == End::Terminated ? "terminated"
                                         : ("returned " + std::to_string(code)).c_str());
    std::printf("%s%s", err.text.empty() ? "\n" : ": ", err.text.c_str());
  }
  return 0;
}

struct Args {
  int argc;
  char** argv;
  int result;
};

void* driver(void* p) {
  auto* args = static_cast<Args*>(p);
  if (args->argc >= 2 && std::strcmp(args->argv[1], "--replay") == 0)
    args->result = replay(args->argc - 2, args->argv + 2);
  else
    args->result = LLVMFuzzerRunDriver(&args->argc, &args->argv, LLVMFuzzerTestOneInput);
  return nullptr;
}

void redirect(int fd, int flags) {
  const int null_fd = open("/dev/null", flags);
  if (null_fd >= 0) {
    dup2(null_fd, fd);
    close(null_fd);
  }
}

}  // namespace

// One run's observable result.
struct Outcome {
  End end = End::Returned;
  int code = 0;
  std::string text;         // the output, then the error report
  bool heap_limit = false;  // the run reached the heap limit

  bool operator==(const Outcome& o) const {
    return end == o.end && code == o.code && text == o.text;
  }
};

Outcome observe(const uint8_t* data, size_t size, bool decoded_expressions) {
  Capture out, err;
  Outcome o;
  o.end = run_input(data, size, err, o.code, &out, decoded_expressions);
  o.text = out.text + "\n--\n" + err.text;
  o.heap_limit = g_heap_refused;
  return o;
}

// Runs each input with the decoded statement and expression forms and with
// the plain reading of every token: both must end the same way with the same
// output.
// The clock is stopped in these runs, but addresses (of variables, say) may
// still differ from run to run: a difference counts only when each reading
// repeats its own output. Runs that reach the step budget are not compared,
// since the two readings charge their steps at different moments; nor are
// runs that reach the heap limit, since the two hold different amounts of
// memory (the decoded forms, the plain reading's evaluation stacks), so one
// may reach it where the other does not.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Outcome decoded = observe(data, size, true);
  if (decoded.end == End::Budget) return 0;
  const Outcome plain = observe(data, size, false);
  if (plain.end == End::Budget || plain == decoded) return 0;
  if (decoded.heap_limit || plain.heap_limit) return 0;
  if (observe(data, size, true) != decoded || observe(data, size, false) != plain) return 0;
  std::fprintf(stderr, "decoded and plain readings differ\n--- decoded:\n%s\n--- plain:\n%s\n",
               decoded.text.c_str(), plain.text.c_str());
  std::abort();
}

int main(int argc, char** argv) {
  // A fault found while the heap is full: libFuzzer's report must not run
  // into the limit again.
  static const std::terminate_handler previous = std::set_terminate([] {
    t_running = nullptr;
    previous();
  });
  // The runtime reads an empty standard input; libFuzzer reports on standard
  // error, and nothing of the program's output reaches the terminal.
  redirect(STDIN_FILENO, O_RDONLY);
  const bool replaying = argc >= 2 && std::strcmp(argv[1], "--replay") == 0;
  if (!replaying) redirect(STDOUT_FILENO, O_WRONLY);
  Args args{argc, argv, 1};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStackBytes);
  pthread_t thread;
  if (pthread_create(&thread, &attr, driver, &args) != 0) {
    std::fprintf(stderr, "cannot start the fuzzing thread\n");
    return 2;
  }
  pthread_join(thread, nullptr);
  return args.result;
}

// ---- The heap of the runs: operator new stands in for the product's limited
// address space and charges large allocations to the step budget.

namespace {

void* allocate(size_t n) {
  if (t_running != nullptr) {
    const size_t limit = n <= 4096 ? kHeapLimit + kReportReserve : kHeapLimit;
    const size_t in_use = g_heap_in_use.load(std::memory_order_relaxed);
    const size_t held = in_use > g_heap_at_start ? in_use - g_heap_at_start : 0;
    if (n > limit || held > limit - n) {
      g_heap_refused = true;
      return nullptr;
    }
    t_running->steps_left -= static_cast<int64_t>(n / kBytesPerStep);
  }
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p != nullptr) g_heap_in_use.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
  return p;
}

void release(void* p) {
  if (p == nullptr) return;
  g_heap_in_use.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
