#include "program_runner.hpp"

#include <gtest/gtest.h>

#include "asm/assembler.hpp"
#include "os/os.hpp"
#include "runtime/startup.hpp"

namespace tailrun::testing {

namespace {

class StringSink : public OutputSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  void write(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string& text_;
};

// Thrown by the termination statement in place of ending the test process.
struct Terminated {
  int code;
};

}  // namespace

ProgramRun run_image_bytes(const std::vector<uint8_t>& image, std::vector<std::string> args,
                           bool decoded_expressions) {
  ProgramRun run;
  args.insert(args.begin(), "program.exe");
  // On a stack as large as the runtime's own, for deeply nested programs; the
  // runtime lives on that thread, as it holds the runtime lock there.
  run.exit_code = os::run_on_large_stack([&] {
    Runtime rt;
    rt.set_decoding(decoded_expressions);
    StringSink out(run.out), err(run.err);
    rt.out = &out;
    rt.err = &err;
    rt.terminate = [](int code) { throw Terminated{code}; };
    start_runtime(rt, std::move(args));
    // Tests expect the US regional settings, whatever the machine's locale.
    rt.format = FormatSettings{};
    rt.regional_settings_read = true;
    try {
      return run_image(rt, image);
    } catch (const Terminated& t) {
      return t.code;
    }
  });
  return run;
}

ProgramRun run_program(const std::string& source, std::vector<std::string> args,
                       bool decoded_expressions) {
  return run_image_bytes(tailasm::assemble(source), std::move(args), decoded_expressions);
}

void expect_same_stack_overflow(const std::string& source) {
  const auto decoded = run_program(source, {}, true);
  const auto plain = run_program(source, {}, false);
  EXPECT_NE(decoded.err.find("Stack overflow"), std::string::npos) << decoded.err;
  EXPECT_EQ(decoded.err, plain.err);
  EXPECT_EQ(decoded.exit_code, plain.exit_code);
}

}  // namespace tailrun::testing
