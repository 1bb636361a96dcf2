// Directories, files, the environment, other programs, sounds and window
// messages, as the system statements use them.
#pragma once

#include <cstdint>
#include <string>

namespace tailrun::os {

// Makes `path` the current directory; 0, or the system's error number.
int change_directory(const std::string& path);

// Makes the drive named by `drive` ("C:") current; 0, or the system's error
// number. Raises an error on systems without drive letters.
int change_drive(const std::string& drive);

// Each is true on success; the callers ignore failures.
bool create_directory(const std::string& path);
bool remove_directory(const std::string& path);
bool delete_file(const std::string& path);
// Renames or moves a file or directory within one volume; an existing target
// makes it fail.
bool move_file(const std::string& from, const std::string& to);
// Creates or replaces the file with the bytes.
bool write_whole_file(const std::string& path, const std::string& bytes);
// Sets the variable for this process and the programs it starts.
bool set_environment_variable(const std::string& name, const std::string& value);

// Starts the program of a command line with the window state `show` (1: normal)
// and returns the new process's handle, or 0 when it could not start. The
// process handle stays open for the program to use.
int32_t start_program(const std::string& command_line, int show);

// Starts the program and returns once it has ended, servicing messages that
// other programs send to this process's windows meanwhile (and only those), so
// that a program that talks to us cannot stall both. False when it could not
// start.
bool run_program_and_wait(const std::string& command_line);

// Plays a sound file with the system's sound-playing flags; an empty name
// stops the sound that is playing. Failures are ignored.
void play_sound_file(const std::string& name, uint32_t flags);

// Plays a sound held in memory with the flags. The bytes are copied into the
// process's one sound buffer; a sound still playing from it is stopped first.
void play_sound_memory(const std::string& bytes, uint32_t flags);

// Runs the pending-message processing once, so that event handlers can run.
void process_messages();

// Removes one pending message `message` for `window` from this thread's
// queue. A removed quit request is posted again.
void discard_window_message(int32_t window, int32_t message);

// Sends or posts a window message; the result is discarded.
void send_window_message(int32_t window, int32_t message, int32_t w, int32_t l);
void post_window_message(int32_t window, int32_t message, int32_t w, int32_t l);

}  // namespace tailrun::os
