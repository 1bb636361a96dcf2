// The printer channel's life: text as it is printed, closed by its statement,
// at shutdown and before the program ends itself.
#include <gtest/gtest.h>

#include <memory>

#include "console_test_support.hpp"

namespace tailrun {
namespace {

using testing::run_on_console;

// Shared between the test and the fake, so what was written and closed can still be read after the
// runtime has let go of the channel.
struct PrinterLog {
  std::string text;
  int closes = 0;
};

// Records each write and counts closes instead of printing.
class FakePrinter final : public os::PrinterChannel {
 public:
  explicit FakePrinter(std::shared_ptr<PrinterLog> log) : log_(std::move(log)) {}
  void write(std::string_view text) override { log_->text.append(text); }
  void close() override { ++log_->closes; }

 private:
  std::shared_ptr<PrinterLog> log_;
};

// An open channel in place of the system's printer.
std::function<void(Runtime&)> open_fake(const std::shared_ptr<PrinterLog>& log) {
  // The log is captured by value, keeping it alive inside the fake; the channel is installed and
  // marked open.
  return [log](Runtime& rt) {
    rt.console.printer = std::make_unique<FakePrinter>(log);
    rt.printer_closed = false;
  };
}

TEST(PrinterChannel, ItemsArePrintedLikeTheConsoleAndClosedAtShutdown) {
  auto log = std::make_shared<PrinterLog>();
  bool closed_after = false;
  // "a" with stay ends no line, 2.5 prints as 2.500000000, 3 as an integer, and 1e12 with stay as
  // " 1000000000000.0". The third function, checked after the run, shows that shutdown dropped the
  // channel and marked it closed.
  const auto run = run_on_console(
      "lprint \"a\", stay\nlprint 2.5\nlprint 3\nlprint 1e12, stay\nlprint -0.25", nullptr,
      [&](Runtime& rt) { closed_after = rt.printer_closed && !rt.console.printer; },
      open_fake(log));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(log->text, "a2.500000000\r\n3\r\n 1000000000000.0-0.250000000\r\n");
  EXPECT_EQ(log->closes, 1);
  EXPECT_TRUE(closed_after);
}

TEST(PrinterChannel, TheCloseStatementClosesOnce) {
  auto log = std::make_shared<PrinterLog>();
  // The second lclose finds the channel already closed and does nothing, so closes stays at 1.
  const auto run = run_on_console("lprint \"x\"\nlclose\nlclose", nullptr, {}, open_fake(log));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(log->closes, 1);
}

TEST(PrinterChannel, EndingTheProgramClosesItFirst) {
  auto log = std::make_shared<PrinterLog>();
  // Terminate stops before the second lprint, yet the channel is still closed exactly once and the
  // exit code is 0.
  const auto run =
      run_on_console("lprint \"kept\"\nterminate\nlprint \"not run\"", nullptr, {}, open_fake(log));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(log->text, "kept\r\n");
  EXPECT_EQ(log->closes, 1);
}

#ifndef _WIN32
TEST(PrinterChannel, AClosedChannelOpensTheSystemPrinter) {
  auto log = std::make_shared<PrinterLog>();
  // After lclose, lprint tries to open the system printer, which this host lacks, so the program
  // fails with exit code 1; the fake has still been closed only once.
  const auto run = run_on_console("lclose\nlprint \"again\"", nullptr, {}, open_fake(log));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("Printing is not available on this system"), std::string::npos) << run.err;
  EXPECT_EQ(log->closes, 1);
}
#endif

}  // namespace
}  // namespace tailrun
