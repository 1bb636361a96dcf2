/*
 * Turns assembly text into a byte image, one source line at a time. Assembler tokenizes each line
 * and dispatches it to one of several parsers: labels, dot-directives, data items, assignments,
 * object members, or statements looked up in tailrun's statement table. Each parser appends
 * little-endian bytes to out_, and expressions come out in postfix order closed by kEndTag. A
 * label reference becomes four zero bytes plus a Fixup, and finish() patches these only after
 * every line is seen, so forward references work. assemble() runs a whole source at origin 0, and
 * assemble_line() runs one line at a given origin against a supplied label table.
 */
#include "asm/assembler.hpp"

#include "asm/object_syntax.hpp"
#include "exec/object_entry.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "eval/builtins.hpp"
#include "eval/tokens.hpp"
#include "exec/statements.hpp"

namespace tailasm {

using tailrun::StatementInfo;

namespace {

// Looks a name up among the first ten entries of tailrun::kVarTypeNames and returns its position
// as the type code, or -1; the Assembler parsers call it before its definition further down.
int var_type_code(std::string_view name);

// A pending 32-bit label reference: finish() writes the label's address at `at`, made relative to
// the byte after the field when `relative` is set.
struct Fixup {
  size_t at;          // where the 32-bit field is
  std::string label;
  bool relative;      // counted from just after the field
  // Where the label name stood, so an unknown label is reported at its own position rather than at
  // the end of the source.
  int line, column;
};

// The state of one assembly: the bytes so far, labels and pending references.
class Assembler {
 public:
  // dir_ is prefixed to relative .resource file paths; origin_ is the address of out_[0], so
  // labels and relative fixups become absolute by adding it.
  Assembler(std::string dir, int64_t origin) : dir_(std::move(dir)), origin_(origin) {}

  // Label name to absolute address; public so assemble_line can preload labels defined elsewhere,
  // and 'routine' names are entered here too.
  std::map<std::string, int64_t> labels;

  // Every call replaces the token buffer, so a statement cannot span lines, while labels, fixups,
  // output and the data-section state carry over from line to line.
  void line(const std::string& text, int number) {
    toks_ = tokenize(text, number);
    at_ = 0;
    line_ = number;
    statement();
  }

  // Call once after the last line: it closes an open data section, patches every fixup and moves
  // the bytes out, leaving out_ empty.
  std::vector<uint8_t> finish() {
    close_data_section();
    for (const Fixup& f : fixups_) {
      auto it = labels.find(f.label);
      if (it == labels.end()) throw AsmError(f.line, f.column, "unknown label '" + f.label + "'");
      int64_t value = it->second;
      // Example: origin 0, field at offset 10, label at 100 gives 100 - (0 + 10 + 4) = 86, a
      // distance counted from the byte just after the field.
      if (f.relative) value -= origin_ + static_cast<int64_t>(f.at) + 4;
      put32_at(f.at, static_cast<int32_t>(value));
    }
    return std::move(out_);
  }

 private:
  // ---- tokens
  const Token& peek(size_t k = 0) const { return toks_[std::min(at_ + k, toks_.size() - 1)]; }
  // Beyond the buffer peek() returns the last token, so lookahead at the end of a line repeatedly
  // sees the End token instead of reading out of range.
  bool at_end() const { return peek().kind == Tok::End; }
  // Identifiers count as well as punctuation, so keywords such as "to", "global" or "stay" are
  // matched by their text.
  bool is(const char* p, size_t k = 0) const {
    return (peek(k).kind == Tok::Punct || peek(k).kind == Tok::Ident) && peek(k).text == p;
  }
  bool accept(const char* p) {
    if (!is(p)) return false;
    ++at_;
    return true;
  }
  void expect(const char* p) {
    if (!accept(p)) fail(std::string("expected '") + p + "'");
  }
  // Errors point at the column of the current token, which is the one that did not fit.
  [[noreturn]] void fail(const std::string& message) const {
    throw AsmError(line_, peek().column, message);
  }
  std::string ident() {
    if (peek().kind != Tok::Ident) fail("expected a name");
    return toks_[at_++].text;
  }

  // ---- output
  int64_t here() const { return origin_ + static_cast<int64_t>(out_.size()); }
  void put8(int v) { out_.push_back(static_cast<uint8_t>(v)); }
  // Little-endian: 0x1234 is written 34 12; put32 likewise writes -1 as FF FF FF FF.
  void put16(int v) { put8(v & 255), put8((v >> 8) & 255); }
  void put32(int64_t v) {
    for (int i = 0; i < 4; ++i) put8(static_cast<int>((v >> (8 * i)) & 255));
  }
  // Overwrites four bytes reserved earlier with the int32 in the host's byte order; `at` must
  // point at such a reservation.
  void put32_at(size_t at, int32_t v) { std::memcpy(&out_[at], &v, 4); }
  // Appends the in-memory bytes of a float or double as they are, for .f32/.f64 and floating
  // constants.
  template <typename T>
  void put_raw(T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out_.insert(out_.end(), b, b + sizeof(T));
  }
  void put_text(const std::string& s) { out_.insert(out_.end(), s.begin(), s.end()); }

  // ---- numbers
  double number_literal() {
    // A leading '-' is a separate token here; integers go through std::stoll with base 0, so 0x..
    // hex literals are read as hex, and a failed conversion throws out to assemble().
    bool negative = accept("-");
    if (peek().kind != Tok::Number) fail("expected a number");
    const Token& t = toks_[at_++];
    double v = t.is_float ? std::stod(t.text) : static_cast<double>(std::stoll(t.text, nullptr, 0));
    return negative ? -v : v;
  }
  // Every number passes through a double, and a fraction is rejected: for integer(-128, 255), "-1"
  // and "255" pass while "1.5" and "256" throw at the first token's column.
  int64_t integer(int64_t lo, int64_t hi) {
    const int column = peek().column;
    double v = number_literal();
    if (v != std::trunc(v) || v < lo || v > hi)
      throw AsmError(line_, column, "value out of range " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int64_t>(v);
  }

  // A position operand: a label (fixed up later) or a number.
  void position_operand(bool relative) {
    // A name becomes a fixup with four zero bytes; a number is written as given, with no
    // adjustment even when `relative` is set.
    if (peek().kind == Tok::Ident) {
      const int column = peek().column;
      fixups_.push_back({out_.size(), ident(), relative, line_, column});
      put32(0);
    } else {
      put32(integer(INT32_MIN, UINT32_MAX));
    }
  }

  // ---- statements
  void statement();
  void directive(const std::string& name);
  void data_item();
  void close_data_section();
  void general_or_tag(const StatementInfo& row, bool general);
  bool encode_custom(const StatementInfo& row, bool general);
  void colour_operands();
  void cursor_operands();
  // True when the next operand position is left blank, either before a comma or at the end of the
  // line.
  bool slot_empty() const { return is(",") || at_end(); }
  void byte_list();
  void declaration(bool redim);
  int arguments();
  void reference_argument();
  void case_items();
  void call_operand();
  void item_list();
  void operands(std::string_view forms);
  bool assignment();

  // ---- expressions
  void expression();  // one expression and its end tag
  void infix(int min_precedence);
  void unary();
  void primary();
  void postfix_block();
  // Where a named variable lives, its type byte and its index (or parameter slot); filled by
  // parse_type_and_index without emitting anything.
  struct VarRef {
    enum Where { Global, Local, Param } where = Global;
    uint8_t type = 0;
    int64_t index = 0;
  };
  bool looks_like_variable() const;
  void parameter_body(const VarRef& v);
  VarRef parse_type_and_index(bool array);
  bool variable_ref(bool allow_array, bool allow_local, uint8_t* scope);
  void subscripts();
  void typed_constant(double value, bool is_float);
  void raw_bytes();  // @( ... )
  void builtin_arguments(std::string_view forms);
  void builtin_operand(char form);

  // ---- objects
  struct ObjectName {
    enum Form { Direct, Element, Param } form = Direct;
    uint8_t kind = 0;
    int64_t index = 0;
  };
  bool looks_like_object() const;
  ObjectName object_name();
  void object_index(const ObjectName& o, bool subscripts_allowed);
  void object_member(bool query);
  void member_operands(std::string_view forms, bool parenthesised);
  void member_operand(std::string_view forms, size_t at);
  void object_reference();
  void automation_call();
  void stream_reference(bool subscripts_allowed);
  void array_operand();
  void field_operand();
  void registry_binary();
  void window_shape();
  bool object_declaration(bool redim, bool flag);

  // ---- structures and library calls
  enum class StructName { None, Variable, Element, Parameter };
  StructName struct_name() const;
  bool structure_operand();
  void structure_field();
  void structure_declaration();
  void field_entry();
  void dimension_list();
  void copy_statement(bool element);
  void copy_source();
  int library_type();
  void library_call(int result_type);
  void library_argument(bool general);
  void library_operand();
  size_t after_parentheses(size_t open) const;

  std::string dir_;
  int64_t origin_;
  // The image so far; offsets into it plus origin_ are the addresses labels hold.
  std::vector<uint8_t> out_;
  std::vector<Fixup> fixups_;
  std::vector<Token> toks_;
  // The position of the next unread token in toks_; several parsers save and restore it to read
  // ahead.
  size_t at_ = 0;
  int line_ = 0;
  // True from a .data directive until .code or finish(); while set, each line is a data item.
  bool in_data_ = false;
  // Offset of the data section's 32-bit length field, back-patched when the section closes; it
  // stays 0 until a .data without a length.
  size_t data_length_at_ = 0;
  // Set when .data gave length=..., so close_data_section leaves the written length alone.
  bool data_length_fixed_ = false;
  bool seen_code_ = false;
};

// The checks run in a fixed order: labels, directives, data items, routine, object members,
// assignments, and only then the statement table. Any line that starts with an object or variable
// name is therefore never looked up as a statement.
void Assembler::statement() {
  // Labels: one or more "name:" at the start of the line.
  while (peek().kind == Tok::Ident && is(":", 1) && peek().text[0] != '.') {
    std::string name = ident();
    ++at_;
    if (labels.count(name)) fail("label '" + name + "' defined twice");
    // A label takes the address of the next byte, so several labels on one line, or a label on an
    // otherwise empty line, share the address of whatever follows.
    labels[name] = here();
  }
  if (at_end()) return;
  // Directives are tried before the data-section check, so .code still ends a data section while
  // in_data_ is set.
  if (peek().kind == Tok::Ident && peek().text[0] == '.') {
    directive(ident());
  } else if (in_data_) {
    data_item();
  } else if (accept("routine")) {
    std::string name = ident();
    if (labels.count(name)) fail("label '" + name + "' defined twice");
    labels[name] = here();
    put32(accept(",") ? integer(INT32_MIN, UINT32_MAX) : 0);
  } else if (looks_like_object()) {
    object_member(false);
  } else if (!assignment()) {
    bool general = false;
    const std::string name = peek().text;
    // find_statement may set `general`, which makes general_or_tag emit kGeneralTag before the
    // code.
    const StatementInfo* row =
        peek().kind == Tok::Ident ? tailrun::find_statement(name, general) : nullptr;
    if (row == nullptr) fail("unknown statement '" + name + "'");
    // Only the mnemonic is consumed here; general_or_tag parses the operands that follow.
    ++at_;
    general_or_tag(*row, general);
  }
  // Whatever a parser left unread is an error, so a trailing extra operand fails here rather than
  // being dropped.
  if (!at_end()) fail("unexpected '" + peek().text + "'");
}

// A string contributes its bytes with no length or terminator, and a number contributes one byte:
// `.byte "AB", 0` gives three bytes.
void Assembler::byte_list() {
  do {
    if (peek().kind == Tok::String) put_text(toks_[at_++].text);
    else put8(static_cast<int>(integer(-128, 255)));
  } while (accept(","));
}

void Assembler::directive(const std::string& name) {
  if (name == ".byte" || name == ".text") {
    byte_list();
  } else if (name == ".i16") {
    do put16(static_cast<int>(integer(-32768, 65535))); while (accept(","));
  } else if (name == ".i32") {
    do put32(integer(INT32_MIN, UINT32_MAX)); while (accept(","));
  } else if (name == ".f32") {
    do put_raw(static_cast<float>(number_literal())); while (accept(","));
  } else if (name == ".f64") {
    do put_raw(number_literal()); while (accept(","));
  } else if (name == ".skip" || name == ".resource") {
    const bool skip = name == ".skip";
    put8(skip ? 10 : 18);
    const size_t length_at = out_.size();
    put32(0);
    if (!skip && accept("file")) {
      if (peek().kind != Tok::String) fail("expected a file name");
      std::string path = toks_[at_++].text;
      // Relative paths are joined to the source file's directory, and a path starting with '/' is
      // used as given; with an empty dir_, as in assemble_line, the path is opened relative to the
      // working directory.
      if (!dir_.empty() && !path.empty() && path[0] != '/') path = dir_ + "/" + path;
      std::ifstream in(path, std::ios::binary);
      if (!in) fail("cannot read resource file '" + path + "'");
      std::ostringstream bytes;
      bytes << in.rdbuf();
      put_text(bytes.str());
    } else if (!at_end()) {
      byte_list();
    }
    const int64_t content = static_cast<int64_t>(out_.size() - length_at - 4);
    put32_at(length_at, static_cast<int32_t>(skip ? content + 4 : content));
  } else if (name == ".data") {
    int tag = 0;
    while (!at_end()) {
      std::string key = ident();
      expect("=");
      if (key == "tag") tag = static_cast<int>(integer(0, 255));
      else if (key == "length") data_length_fixed_ = true, put8(tag), put32(integer(INT32_MIN, INT32_MAX));
      else fail("unknown .data option '" + key + "'");
      if (key == "length") { in_data_ = true; return; }
    }
    // Without length=, a zero length is reserved at data_length_at_ and close_data_section patches
    // it.
    put8(tag);
    data_length_at_ = out_.size();
    put32(0);
    in_data_ = true;
  } else if (name == ".code") {
    // The first .code with no data section before it writes an empty section: tag 0 and length 4,
    // because a section's length counts its own length field.
    if (!in_data_ && !seen_code_ && data_length_at_ == 0 && !data_length_fixed_) {
      put8(0);  // an empty data section
      put32(4);
    }
    close_data_section();
    seen_code_ = true;
  } else {
    fail("unknown directive '" + name + "'");
  }
}

// The patched length runs from the length field to the end of the output, the field itself
// included: one string item "hi" (02 02 00 h i, five bytes) gives 9.
void Assembler::close_data_section() {
  if (!in_data_) return;
  in_data_ = false;
  if (!data_length_fixed_)
    put32_at(data_length_at_, static_cast<int32_t>(out_.size() - data_length_at_));
}

// A string item is 2, a 16-bit length and the text; a value item is 0 followed by an expression
// closed with kEndTag.
void Assembler::data_item() {
  if (accept("string")) {
    if (peek().kind != Tok::String) fail("expected a string");
    const std::string& text = toks_[at_++].text;
    put8(2);
    put16(static_cast<int>(text.size()));
    put_text(text);
  } else if (accept("value")) {
    put8(0);
    expression();
  } else {
    fail("expected a data item: string \"...\" or value <expression>");
  }
}

// The optional general prefix, then the statement's code byte, then operands driven by the table's
// form string; "*" marks layouts handled in encode_custom.
void Assembler::general_or_tag(const StatementInfo& row, bool general) {
  if (general) put8(tailrun::kGeneralTag);
  put8(row.code);
  if (row.operands == "*") {
    if (!encode_custom(row, general))
      fail("statement '" + std::string(row.mnemonic) +
           "' has an irregular layout the assembler does not know yet: write it with .byte");
    return;
  }
  operands(row.operands);
}

// Layouts the form string cannot describe. Returns false for an unhandled mnemonic, which
// general_or_tag reports as an error.
bool Assembler::encode_custom(const StatementInfo& row, bool) {
  const std::string_view m = row.mnemonic;
  // A struct name, either directly or after one token such as 'global', turns declare into a
  // structure declaration.
  if (m == "declare" && (is("struct") || is("structs") || is("struct", 1) || is("structs", 1))) {
    // general_or_tag has already written the code byte; the byte two back from the end becomes 37,
    // and the code byte stays as the last byte.
    out_[out_.size() - 2] = 37;  // a structure declaration: tag 37, marker 0
    structure_declaration();
  } else if (m == "struct" || m == "structs") {
    // struct[n].field = e  /  structs[a](subs).field = e
    put8(63);
    expect("[");
    put16(static_cast<int>(integer(0, 65535)));
    expect("]");
    if (m == "structs") subscripts();
    structure_field();
    expect("=");
    expression();
  } else if (m == "scopy" || m == "sacopy") {
    copy_statement(m == "sacopy");
  } else if (m == "libcall") {
    // -1 tells library_call to write no result-type byte; libcallv reads the type first.
    library_call(-1);
  } else if (m == "libcallv") {
    library_call(library_type());
  } else if (m == "declare") {
    declaration(false);
  } else if (m == "redim") {
    declaration(true);
  } else if (m == "call" || m == "callx") {
    // The argument count byte is reserved first and patched once arguments() has counted them;
    // call jumps to an absolute position (no relative fixup), while callx computes the target from
    // an expression with its own end tag.
    const size_t count_at = out_.size();
    put8(0);
    if (m == "call") {
      position_operand(false);
    } else {
      expect("(");
      infix(0);
      put8(tailrun::kEndTag);
      expect(")");
    }
    out_[count_at] = static_cast<uint8_t>(arguments());
  } else if (m == "case") {
    // The item list, then a comma and the branch target, counted from just after its field.
    case_items();
    expect(",");
    position_operand(true);
  } else if (m == "color") {
    colour_operands();
  } else if (m == "cursor") {
    cursor_operands();
  } else if (m == "setparam") {
    // Only param.TYPE[k] is accepted; parse_type_and_index reads globals too, so the check after
    // it rejects them.
    if (!looks_like_variable()) fail("expected a parameter such as param.long[0]");
    const VarRef v = parse_type_and_index(false);
    if (v.where != VarRef::Param) fail("expected a parameter such as param.long[0]");
    parameter_body(v);
    expect("=");
    expression();
  } else {
    return false;
  }
  return true;
}

// color fg  /  color fg, bg  /  color , bg: each given colour after a presence
// byte, except a background without a foreground.
void Assembler::colour_operands() {
  if (slot_empty()) {
    put8(tailrun::kEndTag);
    expect(",");
    expression();
    return;
  }
  put8(1);
  expression();
  if (!accept(",")) {
    put8(tailrun::kEndTag);
    return;
  }
  put8(1);
  expression();
}

// cursor row [, column] [, size], any of them left empty ("cursor , , 0" sets
// only the size). A row with a size but no column has presence byte 2 before
// the size; a size alone follows two absent bytes.
void Assembler::cursor_operands() {
  const bool row = !slot_empty();
  if (row) {
    put8(1);
    expression();
  } else {
    put8(tailrun::kEndTag);
  }
  if (!accept(",")) {
    if (!row) fail("expected a row, a column or a size");
    put8(tailrun::kEndTag);
    return;
  }
  // A blank column means a second comma must follow, and the size comes next; this branch returns,
  // so no column marker follows.
  if (slot_empty()) {  // no column: the size must follow
    expect(",");
    put8(row ? 2 : tailrun::kEndTag);
    expression();
    return;
  }
  put8(1);
  expression();
  if (accept(",")) {
    put8(1);
    expression();
  } else {
    put8(tailrun::kEndTag);
  }
}

// declare [global] TYPE[n] [, length]  /  declare [global] TYPE[n](dims) [, length]
// redim [preserve] TYPE[n](dims) [, length]
void Assembler::declaration(bool redim) {
  // The flag word differs by statement: 'preserve' for redim, 'global' for declare. Objects are
  // tried first, and only then a variable.
  const bool flag = accept(redim ? "preserve" : "global");
  if (object_declaration(redim, flag)) return;
  if (!looks_like_variable()) fail("expected a variable or array such as long[0]");
  VarRef v = parse_type_and_index(false);
  // Locals and parameters cannot be declared this way; only a global is accepted.
  if (v.where != VarRef::Global) fail("declarations name globals: scope comes from 'global'");
  const bool array = is("(");
  if (redim && !array) fail("expected the dimensions: redim long[0](10)");
  // declare writes the scope flag and 1 (single) or 3 (array) before the dimensions, while redim
  // writes its preserve flag after them; both end with type and index.
  if (!redim) {
    put8(flag ? 1 : 0);
    put8(array ? 3 : 1);
  }
  if (array) dimension_list();
  if (redim) put8(flag ? 1 : tailrun::kEndTag);
  put8(v.type);
  put16(static_cast<int>(v.index));
  // Type code 8 requires a length expression after a comma.
  if (v.type == 8) {
    expect(",");
    expression();
  }
}

// (arg, ...): by value "[TYPE:] expr", by reference "ref variant[i]",
// "ref variant[i](subs)", "ref array.TYPE[n]", "ref kind#K[i]", with
// "[param k]" in place of the index to pass on one of the caller's own.
int Assembler::arguments() {
  expect("(");
  int count = 0;
  while (!accept(")")) {
    if (count > 0) expect(",");
    ++count;
    if (accept("ref")) {
      reference_argument();
    } else if (peek().kind == Tok::Ident && is(":", 1) &&
               (var_type_code(peek().text) >= 0 || peek().text.starts_with("type#"))) {
      const std::string name = ident();
      ++at_;
      // "type#N" writes N unchecked, for type bytes with no name.
      const int code = name.starts_with("type#") ? std::stoi(name.substr(5)) : var_type_code(name);
      put8(code);
      expression();
    } else {
      put8(7);
      expression();
    }
  }
  return count;
}

// Maps reference names to their kind byte: variant 9, struct 29, array.TYPE 13 plus the type code,
// and kind#N/type#N give N as written.
int reference_code(const std::string& name) {
  if (name == "variant") return 9;
  if (name == "struct") return 29;
  if (name.starts_with("array.")) {
    const int t = var_type_code(name.substr(6));
    return t < 0 ? -1 : 13 + t;
  }
  if (name.starts_with("kind#")) return std::stoi(name.substr(5));
  if (name.starts_with("type#")) return std::stoi(name.substr(5));
  return -1;
}

// The kind byte, then either FF FF and a parameter slot for [param k], or a signed 16-bit index.
// Variants and kinds 29 and up add a subscript flag: 3 followed by subscripts, or 0.
void Assembler::reference_argument() {
  const std::string name = ident();
  const int code = reference_code(name);
  if (code < 0 || code > 255) fail("unknown reference kind '" + name + "'");
  put8(code);
  expect("[");
  if (accept("param")) {
    // An index of -1 (FF FF) marks that a slot byte naming one of the caller's parameters follows.
    put16(-1);
    const int slot = static_cast<int>(integer(0, 255));
    expect("]");
    put8(slot);
    return;
  }
  put16(static_cast<int>(integer(-32768, 32767)));
  expect("]");
  if (code == 9 || code >= 29) {
    if (is("(")) {
      put8(3);
      subscripts();
    } else {
      put8(0);
    }
  }
}

// [= e, if e, e1 to e2]: the count byte counts the expressions.
void Assembler::case_items() {
  const size_t count_at = out_.size();
  put8(0);
  int count = 0;
  expect("[");
  while (!accept("]")) {
    if (count > 0) expect(",");
    if (accept("=")) {
      put8(2);
      expression();
      ++count;
    } else if (accept("if")) {
      put8(19);
      expression();
      ++count;
    } else {
      put8(1);
      // A range's lower bound gets its own end tag before "to" is checked, exactly as expression()
      // would write it.
      infix(0);
      put8(tailrun::kEndTag);
      expect("to");
      put8(0);
      expression();
      count += 2;
    }
  }
  out_[count_at] = static_cast<uint8_t>(count);
}

// "target = expr": a global, array element, local or parameter assignment.
bool Assembler::assignment() {
  // A parameter structure's field is written kTagParameter, 29, the slot, 37, 63, the field, then
  // the value.
  if (struct_name() == StructName::Parameter) {  // param.struct[k].field = e
    ++at_;
    put8(tailrun::kTagParameter);
    put8(29);
    expect("[");
    put8(static_cast<int>(integer(0, 255)));
    expect("]");
    put8(37);
    put8(63);
    structure_field();
    expect("=");
    expression();
    return true;
  }
  if (!looks_like_variable()) return false;
  // The name is parsed once only to learn its scope and shape; for non-parameters at_ is rewound
  // so variable_ref parses it again and emits it.
  const size_t mark = at_;
  const VarRef v = parse_type_and_index(false);
  const bool element = is("(");
  if (v.where == VarRef::Param) {
    put8(12);
    parameter_body(v);
  } else {
    at_ = mark;
    // Tag 42 for a local, 3 for a global array element, 1 for a plain global; variable_ref would
    // reject a parameter, so parameters go through parameter_body instead.
    put8(v.where == VarRef::Local ? 42 : (element ? 3 : 1));
    variable_ref(true, true, nullptr);
  }
  expect("=");
  expression();
  return true;
}

// The parameter type and slot, and the subscripts of an array parameter.
void Assembler::parameter_body(const VarRef& v) {
  if (v.index < 0 || v.index > 255) fail("parameter slots are 0 to 255");
  put8(v.type);
  put8(static_cast<int>(v.index));
  if (v.type >= 13 && v.type <= 22) subscripts();
}

// Form letters come from the statement table. 'n' is an optional newline byte that defaults to 1
// when omitted; '?' before a letter makes the operand optional, writing kEndTag when the line has
// ended or presence byte 1 before the operand.
void Assembler::operands(std::string_view forms) {
  bool first = true;
  for (size_t i = 0; i < forms.size(); ++i) {
    char form = forms[i];
    const bool optional = form == '?';
    if (optional) form = forms[++i];
    if (form == 'n') {  // the newline byte may be left out
      // 'n' reads its own leading comma and leaves `first` alone, so the next operand still
      // expects its comma.
      if (!accept(",")) put8(1);
      else if (accept("stay")) put8(tailrun::kNewlineStay);
      else put8(static_cast<int>(integer(0, 255)));
      continue;
    }
    if (!first) expect(",");
    first = false;
    if (optional) {
      // An optional operand is recognised as absent only at the end of the line, so only trailing
      // operands can be left out.
      if (at_end()) {
        put8(tailrun::kEndTag);
        continue;
      }
      put8(1);
    }
    switch (form) {
      case 'b': put8(static_cast<int>(integer(-128, 255))); break;
      case 'h': put16(static_cast<int>(integer(-32768, 32767))); break;
      case 'H': put16(static_cast<int>(integer(0, 65535))); break;
      case 'w': put32(integer(INT32_MIN, UINT32_MAX)); break;
      case 'r': position_operand(true); break;
      case 'R': position_operand(false); break;
      case 'e': expression(); break;
      case 'v':
        if (!variable_ref(false, false, nullptr)) fail("expected a variable such as long[0]");
        break;
      case 'V': {
        // A placeholder byte is patched with the scope: 0 for a local, 1 for a global.
        uint8_t scope = 1;
        const size_t mark = out_.size();
        put8(0);
        if (!variable_ref(false, true, &scope)) fail("expected a variable such as long[0]");
        out_[mark] = scope;
        break;
      }
      case 'a':
        if (!looks_like_variable() || !variable_ref(true, false, nullptr) )
          fail("expected an array element such as long[0](1)");
        break;
      // A whole array: its type and 16-bit index, with no subscripts.
      case 'A': {
        if (!looks_like_variable()) fail("expected an array such as long[0]");
        VarRef v = parse_type_and_index(true);
        put8(v.type);
        put16(static_cast<int>(v.index));
        break;
      }
      case 's': subscripts(); break;
      case 'l': item_list(); break;
      default: fail("bad operand form in the statement table");
    }
  }
}

// ---- variables

int var_type_code(std::string_view name) {
  for (int i = 0; i < 10; ++i)
    if (tailrun::kVarTypeNames[i] == name) return i;
  return -1;
}

// A check only: the name must be followed by '['. A prefix local., param. or param.array. is
// stripped before the type name is checked.
bool Assembler::looks_like_variable() const {
  if (peek().kind != Tok::Ident || !is("[", 1)) return false;
  std::string_view t = peek().text;
  if (t.starts_with("local.")) t.remove_prefix(6);
  else if (t.starts_with("param.")) t.remove_prefix(t.starts_with("param.array.") ? 12 : 6);
  return var_type_code(t) >= 0 || t.starts_with("type#");
}

// TYPE[INDEX], local.TYPE[INDEX] or param.TYPE[SLOT]; "type#N" names any type byte.
Assembler::VarRef Assembler::parse_type_and_index(bool array) {
  VarRef v;
  std::string_view t = peek().text;
  if (t.starts_with("local.")) v.where = VarRef::Local, t.remove_prefix(6);
  else if (t.starts_with("param.")) v.where = VarRef::Param, t.remove_prefix(6);
  // For "array.TYPE" this gives -1; the check below recomputes the code for parameters, and for
  // any other scope the name fails.
  int code = t.starts_with("type#") ? std::stoi(std::string(t.substr(5))) : var_type_code(t);
  if (v.where == VarRef::Param && t.starts_with("array.")) {
    code = var_type_code(t.substr(6));
    if (code >= 0) code += 13;
  }
  if (code < 0 || code > 255) fail("unknown variable type '" + std::string(t) + "'");
  ++at_;
  v.type = static_cast<uint8_t>(code);
  expect("[");
  v.index = integer(array ? -32768 : -32768, 65535);
  expect("]");
  return v;
}

// Returns false without consuming when no variable starts here. Otherwise writes the type byte and
// the 16-bit index, with subscripts only for global array elements.
bool Assembler::variable_ref(bool allow_array, bool allow_local, uint8_t* scope) {
  if (!looks_like_variable()) return false;
  VarRef v = parse_type_and_index(false);
  if (v.where == VarRef::Param) fail("parameters are not supported by the assembler yet");
  if (v.where == VarRef::Local && !allow_local) fail("a local variable is not allowed here");
  if (scope) *scope = v.where == VarRef::Local ? 0 : 1;
  put8(v.type);
  put16(static_cast<int>(v.index));
  if (is("(")) {
    if (!allow_array || v.where != VarRef::Global) fail("an array element is not allowed here");
    subscripts();
  }
  return true;
}

// A count byte followed by one expression per subscript. "(1, 2)" gives 02 1 kEndTag 2 kEndTag.
void Assembler::subscripts() {
  expect("(");
  const size_t count_at = out_.size();
  put8(0);
  int count = 0;
  // "(#5: e)" writes 5 as the count whatever the number of expressions; the count of -1000 keeps
  // the final patch from overwriting it.
  if (accept("#")) {  // an explicit count byte: (#n: e, ...)
    out_[count_at] = static_cast<uint8_t>(integer(0, 255));
    expect(":");
    count = -1000;
  }
  do {
    expression();
    ++count;
  } while (accept(","));
  expect(")");
  if (count > 0) out_[count_at] = static_cast<uint8_t>(count);
}

// ---- expressions

void Assembler::expression() {
  infix(0);
  put8(tailrun::kEndTag);
}

// Matches only operators that are not unary; identifiers are tried too, so operators spelled as
// words are found.
const tailrun::OperatorInfo* binary_operator(const Token& t) {
  if (t.kind != Tok::Punct && t.kind != Tok::Ident) return nullptr;
  for (const auto& op : tailrun::kOperators)
    if (!op.unary && op.infix == t.text) return &op;
  return nullptr;
}

// Precedence climbing with postfix output: the right operand is parsed at a precedence one higher,
// so equal operators group left. a - b - c is emitted a b - c -.
void Assembler::infix(int min_precedence) {
  unary();
  for (;;) {
    const tailrun::OperatorInfo* op = binary_operator(peek());
    if (op == nullptr || op->precedence <= min_precedence - 1 || op->precedence < min_precedence) break;
    ++at_;
    infix(op->precedence + 1);  // left-associative
    put8(op->code);
  }
}

void Assembler::unary() {
  // "-5" becomes one negative constant, so "a - -5" emits a constant -5 rather than a negation.
  if (is("-") && peek(1).kind == Tok::Number) {  // a negative literal is one constant
    ++at_;
    const Token& t = toks_[at_++];
    double v = t.is_float ? std::stod(t.text) : static_cast<double>(std::stoll(t.text, nullptr, 0));
    typed_constant(-v, t.is_float);
    return;
  }
  if (accept("-")) {
    // Unary minus takes its operand at precedence 7 and then emits 73; "not" uses precedence 3 and
    // 53, so it takes in more of the expression after it.
    infix(7);
    put8(73);
  } else if (accept("not")) {
    infix(3);
    put8(53);
  } else {
    primary();
  }
}

// The default type is 7 for floats and 3 for integers, and integers outside the int32 range become
// 7; a ":TYPE" suffix chooses 1 to 7. So 3000000000 is written as a double, while "3000000000:5"
// is written as a 32-bit value.
void Assembler::typed_constant(double v, bool is_float) {
  // The column of the number just consumed, taken before a ":TYPE" suffix moves at_ on.
  const int column = toks_[at_ - 1].column;
  int type = is_float ? 7 : 3;
  if (!is_float && (v < INT32_MIN || v > INT32_MAX)) type = 7;
  if (accept(":")) {
    const std::string name = ident();
    type = var_type_code(name);
    if (type < 1 || type > 7) fail("constant type must be byte, short, long, word, dword, single or double");
  }
  put8(tailrun::kTagConstant);
  put8(type);
  auto check = [&](double lo, double hi) {
    if (v != std::trunc(v) || v < lo || v > hi)
      throw AsmError(line_, column, "constant out of range for its type");
  };
  switch (type) {
    case 1: check(0, 255), put8(static_cast<int>(v)); break;
    case 2: check(-32768, 32767), put16(static_cast<int>(v)); break;
    case 4: check(0, 65535), put16(static_cast<int>(v)); break;
    case 3: case 5: check(INT32_MIN, UINT32_MAX), put32(static_cast<int64_t>(v)); break;
    case 6: put_raw(static_cast<float>(v)); break;
    default: put_raw(v); break;
  }
}

// @(...) puts bytes straight into the expression stream with no tag; "@()" adds nothing.
void Assembler::raw_bytes() {
  expect("(");
  if (!is(")")) byte_list();
  expect(")");
}

// The order of the tests matters: struct names come before the general object and variable checks,
// and "lib:" and the call forms are tested before a plain "name(" is taken as a built-in.
void Assembler::primary() {
  const Token& t = peek();
  if (t.kind == Tok::Number) {
    ++at_;
    double v = t.is_float ? std::stod(t.text) : static_cast<double>(std::stoll(t.text, nullptr, 0));
    typed_constant(v, t.is_float);
  } else if (t.kind == Tok::String) {
    const std::string text = t.text;
    ++at_;
    // The limit keeps the length within a signed 16-bit field; the constant is kTagConstant, type
    // 0, length, text.
    if (text.size() > 32767) fail("string constant too long");
    put8(tailrun::kTagConstant);
    put8(0);
    put16(static_cast<int>(text.size()));
    put_text(text);
  } else if (accept("(")) {
    // Parentheses emit nothing of their own; they only change the order of the postfix output.
    infix(0);
    expect(")");
  } else if (accept("{")) {
    postfix_block();
  } else if (accept("@")) {
    raw_bytes();
  } else if (structure_operand()) {
  } else if (looks_like_object()) {
    object_member(true);
  } else if (t.kind == Tok::Ident && t.text == "lib" && is(":", 1)) {
    library_operand();
  } else if (looks_like_variable()) {
    VarRef v = parse_type_and_index(false);
    if (v.where == VarRef::Param) {
      put8(tailrun::kTagParameter);
      parameter_body(v);
      return;
    }
    const bool element = is("(");
    if (element && v.where != VarRef::Global) fail("only global arrays have elements");
    // A global array element is written with kTagArrayElement, then its type, index and
    // subscripts.
    put8(v.where == VarRef::Local ? tailrun::kTagLocal
                                  : (element ? tailrun::kTagArrayElement : tailrun::kTagVariable));
    put8(v.type);
    put16(static_cast<int>(v.index));
    if (element) subscripts();
  } else if (t.kind == Tok::Ident && is(":", 1) &&
             (t.text == "call" || t.text == "callx" || t.text == "vcall" || t.text == "vcallx")) {
    call_operand();
  } else if (t.kind == Tok::Ident && is("(", 1)) {
    const tailrun::BuiltinInfo* fn = tailrun::find_builtin(t.text);
    if (fn == nullptr) fail("unknown function '" + t.text + "'");
    // Skips the function name and the '(' together; the argument forms come from the built-in's
    // table entry.
    at_ += 2;
    put8(tailrun::kTagBuiltin);
    put8(fn->code);
    builtin_arguments(fn->args);
    expect(")");
  } else {
    fail("expected a value");
  }
}

// The arguments of a built-in function, by its argument forms (eval/builtins.hpp).
// An optional operand left out is a presence byte 11; a list takes every
// argument that follows.
void Assembler::builtin_arguments(std::string_view forms) {
  bool first = true;
  for (size_t i = 0; i < forms.size(); ++i) {
    char form = forms[i];
    if (form == 'l') {
      while (!is(")")) {
        if (!first) expect(",");
        first = false;
        put8(1);
        expression();
      }
      put8(tailrun::kEndTag);
      continue;
    }
    const bool optional = form == '?';
    if (optional) {
      form = forms[++i];
      if (is(")")) {
        put8(tailrun::kEndTag);
        continue;
      }
    }
    if (!first) expect(",");
    first = false;
    if (optional) put8(1);
    builtin_operand(form);
  }
}

// 'e', 'b', 'h' and 'R' are plain values; 'a', 'v' and 'm' name a variable or array, each with its
// own byte layout.
void Assembler::builtin_operand(char form) {
  switch (form) {
    case 'e': expression(); return;
    case 'b': put8(static_cast<int>(integer(-128, 255))); return;
    case 'h': put16(static_cast<int>(integer(-32768, 65535))); return;
    case 'R': position_operand(false); return;
    default: break;
  }
  if (!looks_like_variable()) fail("expected a variable or array such as long[0]");
  const VarRef v = parse_type_and_index(false);
  const bool element = is("(");
  if (v.where == VarRef::Param && (v.index < 0 || v.index > 255)) fail("parameter slots are 0 to 255");
  if (form == 'a') {  // lbound(long[2], 1), lbound(param.array.long[0], 1)
    if (v.where == VarRef::Param) {
      if (v.type < 13 || v.type > 22) fail("expected an array parameter such as param.array.long[0]");
      // An array parameter is written 12, the slot and the element type, which is the parameter
      // type minus 13.
      put8(12);
      put8(static_cast<int>(v.index));
      put8(v.type - 13);
    } else {
      // Rejects locals, elements and type 12 here; a global array is written 3, type, 16-bit
      // index.
      if (v.where == VarRef::Local || element || v.type == 12)
        fail("expected an array such as long[2] or param.array.long[0]");
      put8(3);
      put8(v.type);
      put16(static_cast<int>(v.index));
    }
  } else if (form == 'v') {  // variant[3], variant[2](i), param.variant[0], param.array.variant[0](i)
    if (v.where == VarRef::Param) {
      put8(12);
      put8(v.type);
      put8(static_cast<int>(v.index));
      // A parameter that is not a plain variant is an array, so an element of it takes subscripts.
      if (v.type != 9) subscripts();
    } else {
      if (v.where == VarRef::Local || v.type != 9) fail("expected a Variant such as variant[3]");
      put8(element ? 3 : 1);
      put16(static_cast<int>(v.index));
      if (element) subscripts();
    }
  } else if (form == 'm') {  // long[3], local.long[3], long[2](i, j)
    if (v.where == VarRef::Param) fail("expected a variable, local variable or array element");
    if (element && (v.where != VarRef::Global || v.type > 7))
      fail("only global array elements of types str to double are written with subscripts");
    // This form writes the index before the type, the reverse of the other variable layouts.
    put8(v.where == VarRef::Local ? 42 : (element ? 3 : 1));
    put16(static_cast<int>(v.index));
    put8(v.type);
    if (element) subscripts();
  } else {
    fail("bad argument form in the function table");
  }
}

// call:T name(args), callx:T (entry)(args), vcall:T name[items], vcallx:T (entry)[items]
void Assembler::call_operand() {
  const std::string form = ident();
  expect(":");
  const std::string result = ident();
  const int type = result.starts_with("type#") ? std::stoi(result.substr(5)) : var_type_code(result);
  if (type < 0 || type > 255) fail("unknown result type '" + result + "'");
  const bool varargs = form[0] == 'v';
  const bool computed = form.back() == 'x';
  put8(varargs ? (computed ? tailrun::kTagIndirectVarArgCall : tailrun::kTagVarArgCall)
               : (computed ? tailrun::kTagIndirectCall : tailrun::kTagCall));
  put8(type);
  const size_t count_at = out_.size();
  put8(0);  // argument count, or the unexamined byte of variable-argument calls
  if (computed) {
    expect("(");
    infix(0);
    put8(tailrun::kEndTag);
    expect(")");
  } else {
    position_operand(false);
  }
  // Variable-argument calls leave the reserved byte at 0 and end the list with kEndTag; the others
  // patch in the argument count.
  if (varargs) item_list();
  else out_[count_at] = static_cast<uint8_t>(arguments());
}

// [e1, e2, ...]: each item after a marker byte, the list ended by 11.
void Assembler::item_list() {
  expect("[");
  while (!accept("]")) {
    put8(1);
    expression();
    if (!is("]")) expect(",");
  }
  put8(tailrun::kEndTag);
}

// { operand operand mnemonic ... }: tokens in the order they are stored.
void Assembler::postfix_block() {
  // Everything is emitted in the order written. An identifier matching an operator mnemonic (and
  // not followed by '[' or '(') writes that operator's code; anything else goes through primary()
  // and writes its own tagged operand.
  while (!accept("}")) {
    if (at_end()) fail("expected '}'");
    if (peek().kind == Tok::Ident && !is("[", 1) && !is("(", 1)) {
      const tailrun::OperatorInfo* found = nullptr;
      // There is no break, so the last table entry with that mnemonic wins.
      for (const auto& op : tailrun::kOperators)
        if (op.mnemonic == peek().text) found = &op;
      if (found != nullptr) {
        ++at_;
        put8(found->code);
        continue;
      }
    }
    primary();
  }
}

// ---- structures and library calls

// struct[n] (a structure variable), structs[a] (a structure array) or
// param.struct[k] (a structure passed by reference) starts here.
Assembler::StructName Assembler::struct_name() const {
  if (peek().kind != Tok::Ident || !is("[", 1)) return StructName::None;
  if (peek().text == "struct") return StructName::Variable;
  if (peek().text == "structs") return StructName::Element;
  if (peek().text == "param.struct") return StructName::Parameter;
  return StructName::None;
}

// The token index just after the parenthesised group that opens at `open`.
size_t Assembler::after_parentheses(size_t open) const {
  int depth = 0;
  for (size_t k = open; k < toks_.size(); ++k) {
    const Token& t = toks_[k];
    if (t.kind == Tok::End) break;
    if (t.kind == Tok::Punct && t.text == "(") ++depth;
    if (t.kind == Tok::Punct && t.text == ")" && --depth == 0) return k + 1;
  }
  fail("expected ')'");
}

// .long[2], .long[4](i), .fstr[1], .type#N[f]: field type, field number and,
// for an array field, the subscripts of its element.
void Assembler::structure_field() {
  if (peek().kind != Tok::Ident || peek().text.size() < 2 || peek().text[0] != '.')
    fail("expected a field such as .long[0]");
  const std::string name = ident().substr(1);
  const bool raw = name.starts_with("type#");
  int type = raw ? std::stoi(name.substr(5)) : var_type_code(name);
  if (type < 0 || type > 255) fail("unknown field type '" + name + "'");
  expect("[");
  const int field = static_cast<int>(integer(0, 65535));
  expect("]");
  const bool element = is("(");
  if (!raw) {
    if (type < 1 || type > 8) fail("fields are byte to double or fstr: write other types as type#N");
    if (element) type += 13;
  } else if (element != (type >= 14 && type <= 21)) {
    fail(element ? "only array fields (type#14 to type#21) have subscripts"
                 : "an array field needs the subscripts of its element");
  }
  put8(type);
  put16(field);
  if (element) subscripts();
}

// A structure operand: a field, .size or .addr of struct[n], structs[a](subs)
// or param.struct[k]. False when none starts here.
bool Assembler::structure_operand() {
  const StructName form = struct_name();
  if (form == StructName::None) return false;
  ++at_;
  expect("[");
  const int number = static_cast<int>(form == StructName::Parameter ? integer(0, 255) : integer(0, 65535));
  expect("]");
  // The subscripts of an element come before the suffix in the text, after
  // the tag in the image, and the suffix chooses the tag.
  const size_t subscripts_at = at_;
  // The element's subscripts precede the suffix in the text, but the tag must be chosen from the
  // suffix first. So the parenthesised group is skipped here, and element_subscripts goes back to
  // emit it after the tag.
  if (form == StructName::Element) {
    if (!is("(")) fail("expected the subscripts of the element: structs[a](i)");
    at_ = after_parentheses(at_);
  }
  const bool size = accept(".size");
  const bool address = !size && accept(".addr");
  const size_t suffix_end = at_;
  // Jumps back to the skipped subscripts, emits them, then resumes after the suffix.
  auto element_subscripts = [&] {
    at_ = subscripts_at;
    subscripts();
    at_ = suffix_end;
  };
  if (form == StructName::Variable) {
    // For a structure variable: size is kTagStructSize, 37, number; address is kTagStructAddress,
    // number; a field is kTagStructField, number, 1 and the field.
    if (size) put8(tailrun::kTagStructSize), put8(37), put16(number);
    else if (address) put8(tailrun::kTagStructAddress), put16(number);
    else put8(tailrun::kTagStructField), put16(number), put8(1), structure_field();
  } else if (form == StructName::Element) {
    // For a structure array the size marker is 38, and the subscripts follow the number in every
    // case.
    if (size) put8(tailrun::kTagStructSize), put8(38), put16(number), element_subscripts();
    else if (address) put8(tailrun::kTagStructArrayAddress), put16(number), element_subscripts();
    else put8(tailrun::kTagStructArrayField), put16(number), element_subscripts(), structure_field();
  } else {
    // A parameter structure writes kTagParameter, 29 and the slot, then 39 for .size, 40 and a
    // slot for .addr, or 37 and a field.
    put8(tailrun::kTagParameter);
    put8(29);
    put8(number);
    if (size) {
      put8(39);
    } else if (address) {
      put8(40);
      int slot = number;
      // An optional [s] after .addr supplies the second slot byte; without it the structure's own
      // slot is repeated.
      if (accept("[")) slot = static_cast<int>(integer(0, 255)), expect("]");
      put8(slot);
    } else {
      put8(37);
      structure_field();
    }
  }
  return true;
}

// declare [global] struct[n] {fields}  /  declare [global] structs[a](dims) {fields}
void Assembler::structure_declaration() {
  put8(accept("global") ? 1 : 0);
  const bool array = accept("structs");
  if (!array && !accept("struct")) fail("expected struct[n] or structs[a](dimensions)");
  expect("[");
  const int number = static_cast<int>(integer(0, 65535));
  expect("]");
  put8(array ? 3 : 1);
  if (array) dimension_list();
  put16(number);
  expect("{");
  for (bool first = true; !accept("}"); first = false) {
    if (!first) expect(",");
    field_entry();
  }
  put8(tailrun::kEndTag);
}

// byte .. double; fstr(length); TYPE[m](dims), fstr(length)[m](dims) or
// type#N[m](dims) for an array field, optionally after field#T to give the
// entry's first byte when it is not the array field type.
void Assembler::field_entry() {
  int entry = -1;
  if (peek().kind == Tok::Ident && peek().text.starts_with("field#")) {
    entry = std::stoi(ident().substr(6));
    // The entry byte may not collide with the scalar field codes 1 to 8 or with kEndTag.
    if (entry < 0 || entry > 255 || (entry >= 1 && entry <= 8) || entry == tailrun::kEndTag)
      fail("field#T takes an entry byte other than 1 to 8 and 11");
  }
  const std::string name = ident();
  const bool raw = name.starts_with("type#");
  const int code = raw ? std::stoi(name.substr(5)) : var_type_code(name);
  if (code < 0 || code > 255) fail("unknown field type '" + name + "'");
  size_t length_at = 0;  // the token of fstr's "(length)"
  if (!raw && code == 8) {
    if (!is("(")) fail("expected the length: fstr(n)");
    length_at = at_;
    // Skips the "(n)" so the array part can be read first; `length` goes back to it when the
    // layout needs the length.
    at_ = after_parentheses(at_);
  }
  auto length = [&] {
    const size_t resume = at_;
    at_ = length_at;
    expect("(");
    expression();
    expect(")");
    at_ = resume;
  };
  if (!is("[")) {  // a scalar field
    // field#T applies only to array fields, and raw type#N scalars are not accepted.
    if (raw || code < 1 || code > 8 || entry >= 0) fail("scalar fields are byte to double or fstr(n)");
    put8(code);
    if (code == 8) length();
    return;
  }
  const int array_type = raw ? code : 13 + code;
  // A type#21 field would have no fstr(length) tokens to read the length from, yet that type is
  // written with a length.
  if (array_type == 21 && raw) fail("write an array of fixed strings as fstr(length)[m](dims)");
  expect("[");
  const int number = static_cast<int>(integer(-32768, 32767));
  expect("]");
  if (!is("(")) fail("expected the dimensions of the array field");
  // The entry byte is the field#T value when given, otherwise the array type, which is also
  // repeated after the dimensions.
  put8(entry >= 0 ? entry : array_type);
  dimension_list();
  put8(array_type);
  put16(number);
  if (array_type == 21) length();
}

// (a, b to c): each bound, 9 and an upper bound or 0, then 11 after the last.
void Assembler::dimension_list() {
  expect("(");
  do {
    infix(0);
    put8(tailrun::kEndTag);
    if (accept("to")) {
      put8(9);
      expression();
    } else {
      put8(0);
    }
    put8(is(")") ? tailrun::kEndTag : 0);
  } while (accept(","));
  expect(")");
}

// scopy [u] struct[n], source  /  sacopy [u] structs[a](subs), source
void Assembler::copy_statement(bool element) {
  // The byte after the tag, which the runtime does not use: 0 unless given.
  put8(peek().kind == Tok::Number ? static_cast<int>(integer(0, 255)) : 0);
  // The destination is its 16-bit number, with subscripts for an element; the source follows the
  // comma.
  if (!accept(element ? "structs" : "struct"))
    fail(element ? "expected the destination element: structs[a](i)" : "expected struct[n]");
  expect("[");
  put16(static_cast<int>(integer(0, 65535)));
  expect("]");
  if (element) subscripts();
  expect(",");
  copy_source();
}

// param.struct[k], struct[n] or structs[a](subs).
void Assembler::copy_source() {
  // A parameter source is 12 and a slot byte; otherwise 37 (variable) or 38 (element), a 16-bit
  // number, and subscripts for an element.
  const StructName form = struct_name();
  if (form == StructName::None) fail("expected struct[n], structs[a](i) or param.struct[k]");
  ++at_;
  expect("[");
  if (form == StructName::Parameter) {
    put8(12);
    put8(static_cast<int>(integer(0, 255)));
  } else {
    put8(form == StructName::Variable ? 37 : 38);
    put16(static_cast<int>(integer(0, 65535)));
  }
  expect("]");
  if (form == StructName::Element) subscripts();
}

// A result or argument type: str .. variant, or type#N.
int Assembler::library_type() {
  const std::string name = ident();
  const int type = name.starts_with("type#") ? std::stoi(name.substr(5)) : var_type_code(name);
  if (type < 0 || type > 255) fail("unknown type '" + name + "'");
  return type;
}

// "library"."function"(args) or "library"."function" general(args): the
// names, the count byte, the result type (value forms), the arguments. Up to
// 200 arguments give their count; "general" writes 255 minus the count, so
// that even one or two arguments take the general path.
void Assembler::library_call(int result_type) {
  // The library name, then '.', then the function name, each written as a 16-bit length followed
  // by the text.
  for (int k = 0; k < 2; ++k) {
    if (k == 1) expect(".");
    if (peek().kind != Tok::String) fail(k ? "expected the function name" : "expected the library name");
    const std::string name = toks_[at_++].text;
    if (name.size() > 32767) fail("name too long");
    put16(static_cast<int>(name.size()));
    put_text(name);
  }
  const bool general_form = accept("general");
  if (!is("(")) fail("expected the arguments: (TYPE: value, ...)");
  // The count decides the layout of the arguments, so it is counted first.
  int count = 0;
  // Commas are counted at depth 1, the inside of the outer parentheses, so "(long: 1, long: f(2,
  // 3))" counts 2 arguments. Only punctuation tokens are considered, so commas inside strings do
  // not count.
  const size_t end = after_parentheses(at_);
  int depth = 0;
  for (size_t k = at_; k + 1 < end; ++k) {
    const std::string& t = toks_[k].kind == Tok::Punct ? toks_[k].text : std::string();
    if (t == "(" || t == "[" || t == "{") ++depth;
    if (t == ")" || t == "]" || t == "}") --depth;
    if (depth == 1 && t == ",") ++count;
  }
  // Anything between the parentheses means one more argument than there are commas; "()" keeps the
  // count at 0.
  if (end > at_ + 2) ++count;
  // With general capped at 54 arguments, 255 minus the count is at least 201, above every plain
  // count (at most 200), so the two forms cannot be confused.
  if (count > (general_form ? 54 : 200)) fail("too many arguments");
  put8(general_form ? 255 - count : count);
  if (result_type >= 0) put8(result_type);
  expect("(");
  for (int k = 0; k < count; ++k) {
    if (k > 0) expect(",");
    // Both the general form and any call with more than two arguments take the general argument
    // layout.
    library_argument(general_form || count > 2);
  }
  expect(")");
}

// TYPE: value; on the general path also kind#K[index] or kind#K[param s].
void Assembler::library_argument(bool general) {
  // Objects are written kind#K followed by an index, or FF FF and a slot for [param s]; they are
  // allowed only on the general path and for kinds 30 to 255.
  if (peek().kind == Tok::Ident && peek().text.starts_with("kind#")) {
    const int kind = std::stoi(ident().substr(5));
    if (!general || kind < 30 || kind > 255)
      fail("object arguments kind#30 to kind#255 take the general path");
    put8(kind);
    expect("[");
    if (accept("param")) {
      put16(-1);
      put8(static_cast<int>(integer(0, 255)));
    } else {
      put16(static_cast<int>(integer(-32768, 32767)));
    }
    expect("]");
    return;
  }
  const int type = library_type();
  // Otherwise each argument is a type byte and, after ':', an expression; object types are
  // rejected here.
  if (general && type >= 30) fail("on the general path an object is written kind#K[index]");
  put8(type);
  expect(":");
  expression();
}

// lib:T "library"."function"(args), or lib:T:R when the function's result
// type R differs from the type T the operand pushes.
void Assembler::library_operand() {
  // Skips "lib". The outer type is what the operand pushes; the inner type, which defaults to the
  // outer, becomes library_call's result byte.
  ++at_;
  expect(":");
  const int outer = library_type();
  const int inner = accept(":") ? library_type() : outer;
  // Accepts outer types 0 and 2 to 7 only.
  if (outer == 1 || outer > 7) fail("library results are str or short to double");
  put8(tailrun::kTagLibraryCall);
  put8(outer);
  library_call(inner);
}

// "tools/a.s" gives "tools", and a path with no '/' gives an empty directory.
std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

// Lines are numbered from 1 and a trailing CR is dropped, so CRLF sources work. A number
// conversion that throws in std::stoi, stoll or stod is reported as an AsmError at the current
// line and column 1.
std::vector<uint8_t> assemble(const std::string& source, const std::string& source_path) {
  Assembler a(directory_of(source_path), 0);
  std::istringstream in(source);
  std::string text;
  int number = 0;
  try {
    while (std::getline(in, text)) {
      if (!text.empty() && text.back() == '\r') text.pop_back();
      a.line(text, ++number);
    }
    return a.finish();
  } catch (const std::invalid_argument&) {
    throw AsmError(number, 1, "bad number");
  } catch (const std::out_of_range&) {
    throw AsmError(number, 1, "number out of range");
  }
}

// Assembles a single line at `origin` with the given labels. Labels it defines are not returned,
// and a reference to a label missing from the map fails in finish().
std::vector<uint8_t> assemble_line(const std::string& line, int64_t origin,
                                   const std::map<std::string, int64_t>& labels) {
  Assembler a("", origin);
  a.labels = labels;
  a.line(line, 1);
  return a.finish();
}

}  // namespace tailasm

namespace tailasm {

// ---- objects

// Kind[i], Kind[a](subscripts), param.Kind[k] or kind#N[...].
bool Assembler::looks_like_object() const {
  // Object kinds are recognised by kind_code_of on the name with any "param." prefix removed; like
  // the variable check, it also needs '[' next and consumes nothing.
  if (peek().kind != Tok::Ident || !is("[", 1)) return false;
  std::string_view t = peek().text;
  if (t.starts_with("param.")) t.remove_prefix(6);
  return kind_code_of(t) >= 0;
}

// A parameter slot runs 0 to 255 and other indexes are signed 16-bit; only a direct name followed
// by '(' becomes an Element.
Assembler::ObjectName Assembler::object_name() {
  ObjectName o;
  std::string_view t = peek().text;
  if (t.starts_with("param.")) o.form = ObjectName::Param, t.remove_prefix(6);
  o.kind = static_cast<uint8_t>(kind_code_of(t));
  ++at_;
  expect("[");
  o.index = o.form == ObjectName::Param ? integer(0, 255) : integer(-32768, 32767);
  expect("]");
  if (o.form == ObjectName::Direct && is("(")) o.form = ObjectName::Element;
  return o;
}

// The index part: a slot byte, or the 16-bit index and for an element its
// subscripts ("()" stands for none, where a member reads none).
void Assembler::object_index(const ObjectName& o, bool subscripts_allowed) {
  if (o.form == ObjectName::Param) {
    put8(static_cast<int>(o.index));
    return;
  }
  put16(static_cast<int>(o.index));
  if (o.form != ObjectName::Element) return;
  if (!subscripts_allowed) {
    expect("(");
    expect(")");
    return;
  }
  subscripts();
}

// Indexed by ObjectName::Form, so its order must match that enum: Direct, Element, Param.
constexpr uint8_t kTagOf[] = {tailrun::kTagObjectMember, tailrun::kTagObjectArrayMember,
                              tailrun::kTagParameter};

// Object.member operands (a statement) or Object.member(operands) (a query).
void Assembler::object_member(bool query) {
  const ObjectName o = object_name();
  put8(kTagOf[o.form]);
  put8(o.kind);
  object_index(o, true);
  if (peek().kind != Tok::Ident) fail("expected a member such as .count");
  const int code = member_code_of(o.kind, peek().text);
  if (code < 0) fail("unknown member '" + peek().text + "' of " + kind_text(o.kind));
  ++at_;
  put8(code);
  const std::string_view forms = member_forms(o.kind, static_cast<uint8_t>(code), query);
  if (forms == "*") {
    if (query) fail("this member's layout is not known to the assembler");
    if (o.kind == tailrun::kRegistryKind) registry_binary();
    else if (is_automation_call(o.kind, static_cast<uint8_t>(code))) automation_call();
    else if (is_window_shape(o.kind, static_cast<uint8_t>(code))) window_shape();
    else fail("this member's layout is not known to the assembler");
    return;
  }
  member_operands(forms, query);
}

// 'i' forms write ignored_byte's value with nothing in the text. Parentheses are required only
// when at least one operand appears in the text, so a query with none is written without "()".
void Assembler::member_operands(std::string_view forms, bool parenthesised) {
  size_t shown = 0;  // operands written in the text (ignored bytes are not)
  for (char f : forms) shown += f != 'i';
  if (parenthesised && shown > 0) expect("(");
  bool first = true;
  for (size_t k = 0; k < forms.size(); ++k) {
    if (forms[k] == 'i') {
      put8(ignored_byte(forms, k));
      continue;
    }
    if (!first) expect(",");
    first = false;
    member_operand(forms, k);
  }
  if (parenthesised && shown > 0) expect(")");
}

void Assembler::member_operand(std::string_view forms, size_t at) {
  switch (forms[at]) {
    case 'n': case 'f': case 't': case 'x': case 'g': expression(); return;
    case 'l': item_list(); return;
    case 'p': position_operand(false); return;
    case 'r': put8(static_cast<int>(integer(0, 255))); return;
    case 'o': object_reference(); return;
    case 'S': stream_reference(true); return;
    case 's': stream_reference(false); return;
    case 'A': array_operand(); return;
    case 'F': field_operand(); return;
    default: fail("bad operand form in a member table");
  }
}

// The reference tag first, then the kind: Form[0], param.Form[k], an element
// Form[1](i), or kind#0[0] for no object.
void Assembler::object_reference() {
  if (!looks_like_object()) fail("expected an object such as Form[0]");
  const ObjectName o = object_name();
  put8(kTagOf[o.form]);
  put8(o.kind);
  object_index(o, true);
}

// Kind first, then the reference tag (8 for a plain index).
void Assembler::stream_reference(bool subscripts_allowed) {
  if (!looks_like_object()) fail("expected an object such as MemoryStream[0]");
  const ObjectName o = object_name();
  put8(o.kind);
  put8(kTagOf[o.form]);
  object_index(o, subscripts_allowed);
}

// long[2](0), n  /  param.array.long[k](0), n: the first element and the count.
void Assembler::array_operand() {
  if (!looks_like_variable()) fail("expected an array element such as long[2](0)");
  const VarRef v = parse_type_and_index(false);
  if (v.where == VarRef::Param) {
    if (v.type < 13 || v.type > 21) fail("expected an array parameter such as param.array.long[0]");
    if (v.index < 0 || v.index > 255) fail("parameter slots are 0 to 255");
    put8(tailrun::kTagParameter);
    put8(v.type - 13);
    put8(static_cast<int>(v.index));
  } else {
    if (v.where != VarRef::Global || v.type > 8) fail("expected an array element such as long[2](0)");
    put8(tailrun::kTagArrayElement);
    put8(v.type);
    put16(static_cast<int>(v.index));
  }
  subscripts();
  expect(",");
  expression();
}

// struct[n].long[f] or structs[a](subscripts).long[f]: an array field,
// named by its element type (or .type#N[f] for any field type byte).
void Assembler::field_operand() {
  const bool element = is("structs");
  if (!accept("struct") && !accept("structs")) fail("expected struct[n].long[f]");
  put8(element ? 38 : 37);
  expect("[");
  put16(static_cast<int>(integer(0, 65535)));
  expect("]");
  if (element) subscripts();
  if (peek().kind != Tok::Ident || peek().text[0] != '.') fail("expected a field such as .long[0]");
  const std::string name = ident().substr(1);
  const int t = name.starts_with("type#") ? std::stoi(name.substr(5)) : var_type_code(name);
  if (t < 0 || t > 255 || (!name.starts_with("type#") && (t < 1 || t > 8)))
    fail("expected an array field type such as long");
  put8(name.starts_with("type#") ? t : t + 13);
  expect("[");
  put16(static_cast<int>(integer(0, 65535)));
  expect("]");
}

// OleObject[0].call name, [arguments] calls a method (mode 0);
// OleObject[0].call name, [indexes], value writes a property (mode 1).
void Assembler::automation_call() {
  put8(1);
  expression();
  expect(",");
  item_list();
  if (accept(",")) {
    put8(1);
    expression();
  } else {
    put8(0);
  }
}

// Registry.writebinary name, byte[a], n  (or param.array.byte[k] for a
// byte array passed by reference): ignored bytes around each part.
void Assembler::registry_binary() {
  put8(1);
  expression();
  put8(1);
  expect(",");
  if (!looks_like_variable()) fail("expected a byte array such as byte[2]");
  const VarRef v = parse_type_and_index(true);
  if (v.where == VarRef::Param) {
    put16(-1);
    put8(static_cast<int>(v.index));
  } else {
    put16(static_cast<int>(v.index));
  }
  put8(1);
  expect(",");
  expression();
  put8(tailrun::kEndTag);
}

// Form[0].shape resource 3, colour  /  Form[0].shape "file.bmp", colour
void Assembler::window_shape() {
  if (accept("resource")) {
    put8(kShapeResourceMarker);
    put8(static_cast<int>(integer(0, 255)));
  } else {
    put8(1);
    expression();
  }
  expect(",");
  expression();
}

// declare [global] Kind[n], declare Kind[a](dims), declare Printer (kinds
// whose declaration carries no index), redim [preserve] Kind[a](dims).
bool Assembler::object_declaration(bool redim, bool flag) {
  if (peek().kind != Tok::Ident) return false;
  const int kind = kind_code_of(peek().text);
  if (kind < 0 || (tailrun::find_kind(static_cast<uint8_t>(kind)) == nullptr &&
                   !peek().text.starts_with("kind#")))
    return false;
  ++at_;
  const bool indexed = is("[");
  if (!indexed && (redim || tailrun::declaration_has_index(static_cast<uint8_t>(kind))))
    fail("expected an index such as " + kind_text(static_cast<uint8_t>(kind)) + "[0]");
  int64_t index = 0;
  if (indexed) {
    expect("[");
    index = integer(-32768, 32767);
    expect("]");
  }
  // The bytes follow the variable layout with the kind in place of the type; the index is left out
  // only for a single declaration of a kind that carries none.
  const bool array = is("(");
  if (redim && !array) fail("expected the dimensions: redim StringList[0](10)");
  // The runtime reads no index after a single declaration of these kinds.
  if (indexed && !array && !tailrun::declaration_has_index(static_cast<uint8_t>(kind)))
    fail(kind_text(static_cast<uint8_t>(kind)) + " declarations carry no index: declare " +
         kind_text(static_cast<uint8_t>(kind)));
  if (!redim) {
    put8(flag ? 1 : 0);
    put8(array ? 3 : 1);
  }
  if (array) dimension_list();
  if (redim) put8(flag ? 1 : tailrun::kEndTag);
  put8(kind);
  if (indexed || array) put16(static_cast<int>(index));
  return true;
}

}  // namespace tailasm
