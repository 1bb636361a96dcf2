#include "runtime/startup.hpp"

#include <cstdio>
#include <new>
#include <string_view>

#include "base/error.hpp"
#include "exec/executor.hpp"
#include "exec/printer_output.hpp"
#include "image/loader.hpp"
#include "native/library_call.hpp"
#include "objects/object_model.hpp"
#include "os/automation.hpp"
#include "os/os.hpp"

namespace tailrun {

void start_runtime(Runtime& rt, std::vector<std::string> command_line) {
  os::start_services();
  os::start_automation();
  rt.format.decimal_separator = '.';
  rt.printer_closed = true;
  rt.command_line = std::move(command_line);
}

bool load_image(Runtime& rt, std::vector<uint8_t> image) {
  rt.code.assign(std::move(image));
  rt.forget_decoded();  // decoded from the bytes that were there before
  rt.layout = walk_image(rt.code);
  rt.data_pointer = rt.layout.data_start;
  return has_main_program(rt.code);
}

void run_main_program(Runtime& rt) {
  rt.code.set_position(rt.layout.code_start);
  rt.main_running = true;
  run_statements(rt);
  rt.main_running = false;
}

void shutdown_runtime(Runtime& rt) {
  release_libraries(rt);
  rt.code.clear();
  rt.forget_decoded();
  rt.resource_scratch.clear();
  close_printer(rt);            // the print job is finished and printed
  release_outside_objects(rt);  // servers' objects go before COM ends
  os::stop_automation();
  os::stop_services();
}

namespace {

void write_report(const Runtime& rt, std::string_view text) {
  if (rt.err != nullptr)
    rt.err->write(text);
  else
    os::write_stderr(text);
}

// Written in pieces, without building the line in a new string: the error may
// be that memory ran out, and the runtime still holds all it had.
void report_error(const Runtime& rt, const char* message) {
  char position[64] = "";
  if (rt.main_running)
    std::snprintf(position, sizeof position, " (statement at image position %lld)",
                  static_cast<long long>(rt.statement_start));
  write_report(rt, "Runtime error: ");
  write_report(rt, message);
  write_report(rt, position);
  write_report(rt, "\n");
}

}  // namespace

int run_image(Runtime& rt, std::optional<std::vector<uint8_t>> image) {
  try {
    if (!image) return 0;  // nothing appended: end quietly, no shutdown step
    if (load_image(rt, std::move(*image))) run_main_program(rt);
    shutdown_runtime(rt);
    return 0;
  } catch (const RuntimeError& e) {
    report_error(rt, e.what());
  } catch (const std::bad_alloc&) {
    report_error(rt, "Out of memory");
  }
  return 1;
}

int run_process(int argc, char** argv) {
  Runtime rt;
  std::optional<std::vector<uint8_t>> image;
  try {
    std::vector<std::string> command_line{os::executable_path()};
    for (int i = 1; i < argc; ++i) command_line.emplace_back(argv[i]);
    start_runtime(rt, std::move(command_line));
    image = read_appended_image(rt.command_line[0]);
  } catch (const RuntimeError& e) {
    report_error(rt, e.what());
    return 1;
  }
  return run_image(rt, std::move(image));
}

}  // namespace tailrun
