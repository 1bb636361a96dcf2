// The runtime's entry point: runs the program appended to this executable.
#include "image/startup.hpp"
#include "os/os.hpp"

int main(int argc, char** argv) {
  return tailrun::os::run_on_large_stack([&] { return tailrun::run_process(argc, argv); });
}
