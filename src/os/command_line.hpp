// Command lines of programs the runtime starts: which program a command line
// names, and its arguments split the way Windows programs split them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tailrun::os {

// A command line ready for the system, and the program it starts when the
// runtime chose it (empty: the system finds the program the usual way).
struct ProgramCommand {
  std::string program;
  std::string command_line;
};

// Tells whether a path names a program file; gives the file's path (the path
// itself, or with the system's implied extension) or nothing.
using ProgramFileTest = std::function<std::optional<std::string>(const std::string& path)>;

// An unquoted command line whose program path contains spaces
// (C:\Program Files\x\y.exe -a) would let the system try every prefix that ends
// at a space, shortest first, so that a planted C:\Program.exe runs instead.
// Here the longest prefix that names an existing file is the program, and it is
// quoted in the command line; the rest of the line stays as given. Command
// lines that are quoted, have no space, or whose program has no space in its
// path pass unchanged.
ProgramCommand choose_program(std::string_view command_line, const ProgramFileTest& program_file);

// Splits a command line into arguments as the Windows C runtime does: spaces
// and tabs separate, double quotes group, backslashes escape only quotes. The
// first argument ends at the closing quote or the first space, backslashes
// taken as they are.
std::vector<std::string> split_command_line(std::string_view command_line);

}  // namespace tailrun::os
