// Directories, files, the environment, other programs, sounds and window
// messages on Windows.
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "os/command_line.hpp"
#include "os/system.hpp"

namespace tailrun::os {

int change_directory(const std::string& path) {
  return SetCurrentDirectoryA(path.c_str()) ? 0 : static_cast<int>(GetLastError());
}

int change_drive(const std::string& drive) { return change_directory(drive); }

bool create_directory(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool remove_directory(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

bool delete_file(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool move_file(const std::string& from, const std::string& to) {
  return MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool write_whole_file(const std::string& path, const std::string& bytes) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                                              &written, nullptr) &&
                                    written == bytes.size());
  return CloseHandle(file) && ok;
}

bool set_environment_variable(const std::string& name, const std::string& value) {
  return SetEnvironmentVariableA(name.c_str(), value.c_str()) != 0;
}

namespace {

bool is_file(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A program file as the system finds it: the path itself, or with ".exe" when
// its last part has no extension.
std::optional<std::string> program_file(const std::string& path) {
  if (is_file(path)) return path;
  const size_t last_part = path.find_last_of("\\/:");
  const size_t dot = path.rfind('.');
  const bool has_extension =
      dot != std::string::npos && (last_part == std::string::npos || dot > last_part);
  if (!has_extension && is_file(path + ".exe")) return path + ".exe";
  return std::nullopt;
}

bool create_process(const std::string& command_line, int show, PROCESS_INFORMATION& process) {
  const ProgramCommand command = choose_program(command_line, program_file);
  std::string line = command.command_line;  // the system may write into it
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;
  startup.wShowWindow = static_cast<WORD>(show);
  return CreateProcessA(command.program.empty() ? nullptr : command.program.c_str(), line.data(),
                        nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                        &process) != 0;
}

// Waits for the process to end. Messages that other threads or programs send
// to this thread's windows are handled meanwhile, so that a program that sends
// one does not wait for us while we wait for it; posted and input messages
// stay queued.
void wait_servicing_sent_messages(HANDLE process) {
  for (;;) {
    const DWORD result = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_SENDMESSAGE);
    if (result != WAIT_OBJECT_0 + 1) return;  // ended, or the wait failed
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace

int32_t start_program(const std::string& command_line, int show) {
  PROCESS_INFORMATION process{};
  if (!create_process(command_line, show, process)) return 0;
  CloseHandle(process.hThread);
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(process.hProcess));
}

bool run_program_and_wait(const std::string& command_line) {
  PROCESS_INFORMATION process{};
  if (!create_process(command_line, SW_SHOWNORMAL, process)) return false;
  CloseHandle(process.hThread);
  wait_servicing_sent_messages(process.hProcess);
  CloseHandle(process.hProcess);
  return true;
}

void play_sound_file(const std::string& name, uint32_t flags) {
  PlaySoundA(name.empty() ? nullptr : name.c_str(), nullptr, flags);
}

void play_sound_memory(const std::string& bytes, uint32_t flags) {
  // The one sound buffer; never freed, since an asynchronous sound may still
  // be reading it while the process ends.
  static std::string& buffer = *new std::string;
  static bool may_be_playing = false;
  if (may_be_playing) PlaySoundA(nullptr, nullptr, 0);  // stop before the bytes change
  buffer = bytes;
  PlaySoundA(buffer.data(), nullptr, flags);
  may_be_playing = (flags & SND_ASYNC) != 0;
}

// One pass over the pending messages. A quit request ends the pass; like the
// platform's own processing, it is taken from the queue.
void process_messages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

namespace {

HWND window_of(int32_t window) { return reinterpret_cast<HWND>(static_cast<intptr_t>(window)); }

}  // namespace

void discard_window_message(int32_t window, int32_t message) {
  MSG removed;
  const UINT number = static_cast<UINT>(message);
  if (PeekMessageA(&removed, window_of(window), number, number, PM_REMOVE) &&
      removed.message == WM_QUIT)
    PostQuitMessage(static_cast<int>(removed.wParam));
}

void send_window_message(int32_t window, int32_t message, int32_t w, int32_t l) {
  SendMessageA(window_of(window), static_cast<UINT>(message), static_cast<WPARAM>(w),
               static_cast<LPARAM>(l));
}

void post_window_message(int32_t window, int32_t message, int32_t w, int32_t l) {
  PostMessageA(window_of(window), static_cast<UINT>(message), static_cast<WPARAM>(w),
               static_cast<LPARAM>(l));
}

}  // namespace tailrun::os
