// Tokens of the assembly language: one line at a time.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tailasm {

// An error in the source, with its place.
class AsmError : public std::runtime_error {
 public:
  AsmError(int line, int column, const std::string& message)
      : std::runtime_error(message), line(line), column(column) {}
  int line;
  int column;
};

enum class Tok : uint8_t { Ident, Number, String, Punct, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier, punctuation, or the decoded bytes of a string
  bool is_float = false;
  int column = 0;
};

// Splits one source line into tokens; a ';' outside a string starts a comment.
// Identifiers may contain letters, digits, '_', '.', '#' and '$'.
std::vector<Token> tokenize(const std::string& line, int line_number);

}  // namespace tailasm
