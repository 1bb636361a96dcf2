/*
 * Splits one source line into tokens in a single left-to-right pass, picking each token's kind
 * from its first character. read_string decodes quoted text, and errors carry the caller's line
 * number with a 1-based column.
 */
#include "asm/lexer.hpp"

#include <cctype>

namespace tailasm {

namespace {

bool ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }
bool ident_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '#' || c == '$';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a string literal starting at the opening quote; returns its bytes.
std::string read_string(const std::string& s, size_t& i, int line) {
  const int column = static_cast<int>(i) + 1;
  std::string out;
  for (++i; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // A backslash as the last character stops the loop, so it is reported below as an unterminated
    // string.
    if (++i >= s.size()) break;
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'x': {
        int hi = i + 1 < s.size() ? hex_value(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? hex_value(s[i + 2]) : -1;
        // \x needs exactly two hex digits: \x41 gives 4*16+1 = 65. The reported column i is the
        // backslash's column.
        if (hi < 0 || lo < 0) throw AsmError(line, static_cast<int>(i), "bad \\x escape: two hex digits expected");
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        throw AsmError(line, static_cast<int>(i), std::string("unknown escape \\") + s[i]);
    }
  }
  // Reaching the end without a closing quote fails at the opening quote's column; otherwise i
  // steps past the quote for the caller.
  if (i >= s.size()) throw AsmError(line, column, "unterminated string");
  ++i;
  return out;
}

}  // namespace

std::vector<Token> tokenize(const std::string& s, int line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    const int column = static_cast<int>(i) + 1;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == ';') {
      break;
    } else if (c == '"') {
      out.push_back({Tok::String, read_string(s, i, line), false, column});
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t start = i;
      bool is_float = false;
      // A 0x prefix takes hex digits only, so 0x1e5 is one integer; a bare 0x still becomes a
      // token.
      if (c == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        i += 2;
        while (i < s.size() && hex_value(s[i]) >= 0) ++i;
      } else {
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        // A dot counts as a fraction only when a digit follows it; in 3.x the number stops at 3
        // and .x becomes an identifier.
        if (i < s.size() && s[i] == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
          is_float = true;
          for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {}
        }
        // The exponent is taken only with at least one digit after the optional sign, so 2e5 is a
        // float while in 2e the e is left to start an identifier.
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
          size_t j = i + 1;
          if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
          if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            is_float = true;
            for (i = j; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {}
          }
        }
      }
      out.push_back({Tok::Number, s.substr(start, i - start), is_float, column});
    } else if (ident_start(c)) {
      size_t start = i;
      while (i < s.size() && ident_char(s[i])) ++i;
      out.push_back({Tok::Ident, s.substr(start, i - start), false, column});
    } else {
      // Only <>, <= and >= are joined into two-character tokens; every other character is its own
      // punctuation token.
      const bool pair = i + 1 < s.size() && ((c == '<' && (s[i + 1] == '>' || s[i + 1] == '=')) ||
                                             (c == '>' && s[i + 1] == '='));
      const size_t n = pair ? 2 : 1;
      out.push_back({Tok::Punct, s.substr(i, n), false, column});
      i += n;
    }
  }
  out.push_back({Tok::End, "", false, static_cast<int>(s.size()) + 1});
  return out;
}

}  // namespace tailasm
