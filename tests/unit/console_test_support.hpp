// A console in memory for the console tests, and a runner that runs a program
// on it in-process.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "asm/assembler.hpp"
#include "os/console.hpp"
#include "program_runner.hpp"
#include "runtime/startup.hpp"

namespace tailrun::testing {

// FakeConsole keeps its cells in rows of width. It records every attribute and shape that is set,
// so the tests can compare the whole sequence. Key presses are served from the front of keys.
class FakeConsole final : public os::Console {
 public:
  // Every cell starts as a space with attribute 7.
  FakeConsole(int w = 80, int h = 25)
      : width(w), height(h), cells(static_cast<size_t>(w) * h, os::CharCell{' ', 0, 7}) {}

  int width, height;
  int x = 0, y = 0;
  std::vector<os::CharCell> cells;
  std::vector<uint16_t> attributes;          // every attribute set, in order
  std::vector<std::pair<int, bool>> shapes;  // every cursor shape set
  std::string title;
  std::deque<os::KeyPress> keys;
  int clears = 0;

  // There is no bounds check, so callers must keep column below width and row below height, or
  // check with inside first.
  os::CharCell& at(int column, int row) { return cells[static_cast<size_t>(row) * width + column]; }
  bool inside(int cx, int cy) const { return cx >= 0 && cy >= 0 && cx < width && cy < height; }

  bool buffer_info(os::ConsoleBufferInfo& out) override {
    out = {width, height, x, y};
    return true;
  }
  void set_attribute(uint16_t a) override { attributes.push_back(a); }
  // A position outside the buffer leaves the cursor where it was.
  void set_cursor_position(int cx, int cy) override {
    if (inside(cx, cy)) x = cx, y = cy;
  }
  void set_cursor_shape(int size, bool visible) override {
    // Sizes outside 1 to 100 are not recorded, which is the refusal the "cursor , , 101" case
    // expects.
    if (size >= 1 && size <= 100) shapes.emplace_back(size, visible);
  }
  void clear(uint16_t a) override {
    for (os::CharCell& c : cells) c = os::CharCell{' ', 0, a};
    x = y = 0;
    ++clears;
  }
  void set_title(const std::string& t) override { title = t; }
  // Both reads and writes go through copy. Index r*w + c of the caller's buffer pairs with screen
  // cell (cx+c, cy+r). Cells outside the screen are skipped, and the result is true when at least
  // one cell was inside.
  bool read_cells(int cx, int cy, int w, int h, os::CharCell* out) override {
    return copy(cx, cy, w, h, [&](os::CharCell& screen, size_t i) { out[i] = screen; });
  }
  bool write_cells(int cx, int cy, int w, int h, const os::CharCell* in) override {
    return copy(cx, cy, w, h, [&](os::CharCell& screen, size_t i) { screen = in[i]; });
  }
  // An empty queue reports that no press was read.
  bool read_key_press(os::KeyPress& out) override {
    if (keys.empty()) return false;
    out = keys.front();
    keys.pop_front();
    return true;
  }

 private:
  bool copy(int cx, int cy, int w, int h, const std::function<void(os::CharCell&, size_t)>& f) {
    bool any = false;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        if (inside(cx + c, cy + r)) {
          f(at(cx + c, cy + r), static_cast<size_t>(r) * w + c);
          any = true;
        }
    return any;
  }
};

class TextSink final : public OutputSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// Runs the program with `console` as the program's console (none: without a
// console, as with redirected output). `prepare` sees the runtime after its
// start-up, `inspect` after the run.
inline ProgramRun run_on_console(const std::string& source, os::Console* console,
                                 const std::function<void(Runtime&)>& inspect = {},
                                 const std::function<void(Runtime&)>& prepare = {}) {
  // The terminate hook throws Ended so that a program that ends through terminate leaves
  // run_image. The exception is caught, so inspect still runs, and exit_code keeps whatever
  // ProgramRun starts with.
  struct Ended {};
  ProgramRun run;
  Runtime rt;
  TextSink out, err;
  rt.out = &out;
  rt.err = &err;
  rt.console.device = console;
  rt.terminate = [](int) { throw Ended{}; };
  start_runtime(rt, {"program.exe"});
  // prepare runs after start_runtime, so it sees a runtime that is already set up and can change
  // it before the program starts.
  if (prepare) prepare(rt);
  try {
    // The test source is wrapped in a code section and a closing end before it is assembled.
    run.exit_code = run_image(rt, tailasm::assemble(".code\n" + source + "\nend\n"));
  } catch (const Ended&) {
  }
  if (inspect) inspect(rt);
  run.out = out.text;
  run.err = err.text;
  return run;
}

}  // namespace tailrun::testing
