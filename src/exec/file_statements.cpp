// The statements on directories and files. Only the changes of the current
// directory report failures; the others ignore them.
#include "base/error.hpp"
#include "eval/evaluator.hpp"
#include "exec/handlers.hpp"
#include "image/outside_access.hpp"
#include "os/system.hpp"

namespace tailrun {

namespace {

void check_directory_change(int error) {
  if (error != 0) raise_io_error(error);
}

}  // namespace

Flow stmt_change_directory(Runtime& rt) {
  const std::string path = eval_text(rt);
  require_outside_access(rt, "change directory");
  check_directory_change(os::change_directory(path));
  return Flow::Next;
}

// The drive is the first two characters of the text, such as C:.
Flow stmt_change_drive(Runtime& rt) {
  const std::string drive = eval_text(rt).substr(0, 2);
  require_outside_access(rt, "change drive");
  check_directory_change(os::change_drive(drive));
  return Flow::Next;
}

Flow stmt_create_directory(Runtime& rt) {
  const std::string path = eval_text(rt);
  require_outside_access(rt, "create directory");
  os::create_directory(path);
  return Flow::Next;
}

Flow stmt_remove_directory(Runtime& rt) {
  const std::string path = eval_text(rt);
  require_outside_access(rt, "remove directory");
  os::remove_directory(path);
  return Flow::Next;
}

Flow stmt_delete_file(Runtime& rt) {
  const std::string path = eval_text(rt);
  require_outside_access(rt, "delete file");
  os::delete_file(path);
  return Flow::Next;
}

Flow stmt_rename_file(Runtime& rt) {
  const std::string from = eval_text(rt);
  const std::string to = eval_text(rt);
  require_outside_access(rt, "rename file");
  os::move_file(from, to);
  return Flow::Next;
}

// The resource block at an image position (its 32-bit length, then the bytes)
// goes into a file, through a buffer of its own. A block that does not lie
// within the image gives an empty file.
Flow stmt_save_resource(Runtime& rt) {
  const int32_t position = eval_trunc(rt);
  const std::string path = eval_text(rt);
  CodeStream& code = rt.code;
  const int64_t resume = code.position();
  code.set_position(position);
  const int32_t length = code.i32();
  const std::string bytes = code.read_text(length);
  code.set_position(resume);
  require_outside_access(rt, "save resource");
  os::write_whole_file(path, bytes);
  return Flow::Next;
}

}  // namespace tailrun
