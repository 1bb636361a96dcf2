#include "program_runner.hpp"

#include "asm/assembler.hpp"
#include "image/startup.hpp"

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

ProgramRun run_image_bytes(const std::vector<uint8_t>& image, std::vector<std::string> args) {
  ProgramRun run;
  Runtime rt;
  StringSink out(run.out), err(run.err);
  rt.out = &out;
  rt.err = &err;
  rt.terminate = [](int code) { throw Terminated{code}; };
  args.insert(args.begin(), "program.exe");
  start_runtime(rt, std::move(args));
  // Tests expect the US regional settings, whatever the machine's locale.
  rt.format = FormatSettings{};
  try {
    run.exit_code = run_image(rt, image);
  } catch (const Terminated& t) {
    run.exit_code = t.code;
  }
  return run;
}

ProgramRun run_program(const std::string& source, std::vector<std::string> args) {
  return run_image_bytes(tailasm::assemble(source), std::move(args));
}

}  // namespace tailrun::testing
