/*
 * Prepares command lines: choose_program tries the line's prefixes, longest first, against the
 * caller's file test and quotes the first that names a program; split_command_line takes the first
 * argument through split_program and the rest by the backslash and quote rules.
 */
#include "os/command_line.hpp"

namespace tailrun::os {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

ProgramCommand choose_program(std::string_view command_line, const ProgramFileTest& program_file) {
  ProgramCommand given{{}, std::string(command_line)};
  // Empty or already quoted lines pass unchanged.
  if (command_line.empty() || command_line[0] == '"') return given;
  size_t first_blank = 0;
  while (first_blank < command_line.size() && !is_blank(command_line[first_blank])) ++first_blank;
  // With no blank there is only one prefix, so the line passes unchanged.
  if (first_blank == command_line.size()) return given;
  // Longest first: the whole line, then each prefix that ends before a blank.
  for (size_t end = command_line.size(); end > first_blank;) {
    const std::string prefix(command_line.substr(0, end));
    if (const std::optional<std::string> file = program_file(prefix))
      return {*file, '"' + prefix + '"' + std::string(command_line.substr(end))};
    // Moves end back to the previous blank and past the run of blanks: for "a b  c" the prefixes
    // tried are "a b  c", then "a b", never "a", since the loop stops at the first blank.
    do --end;
    while (end > first_blank && !is_blank(command_line[end]));
    while (end > first_blank && is_blank(command_line[end - 1])) --end;
  }
  return given;
}

namespace {

// The first argument: up to the closing quote when it starts with one, else up
// to the first blank.
size_t split_program(std::string_view line, std::vector<std::string>& out) {
  size_t i = 0;
  std::string arg;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"')
      quoted = !quoted;
    else if (!quoted && is_blank(c))
      break;
    else
      arg += c;
  }
  out.push_back(std::move(arg));
  return i;
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i == line.size()) return out;
  i += split_program(line.substr(i), out);
  for (;;) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size()) return out;
    std::string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || !is_blank(line[i]))) {
      size_t slashes = 0;
      while (i < line.size() && line[i] == '\\') ++slashes, ++i;
      if (i < line.size() && line[i] == '"') {
        // 2n backslashes before a quote give n backslashes and the quote toggles quoting; 2n+1
        // give n and a literal quote, so a\\\"b becomes a\"b.
        arg.append(slashes / 2, '\\');
        if (slashes % 2 == 1) {
          arg += '"';
        } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          arg += '"';  // "" inside quotes is one quote
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(slashes, '\\');
        // Backslashes not followed by a quote stay as written; a blank outside quotes ends the
        // argument.
        if (i < line.size() && (quoted || !is_blank(line[i]))) arg += line[i++];
      }
    }
    // A pair of quotes alone still pushes an empty argument.
    out.push_back(std::move(arg));
  }
}

}  // namespace tailrun::os
