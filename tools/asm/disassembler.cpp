/*
 * Turns a program image back into the assembler's text form. disassemble first rebuilds the
 * leading blocks (skip, resource and data) as directives, and keeps them only if assembling that
 * text gives the image's first bytes exactly. It then walks the code from the end of the data
 * block one statement at a time through a Decoder, whose Reader throws Undecodable on any
 * unexpected byte or read past the end. Jump and call targets are written as placeholders
 * "\x01target:raw\x02" during decoding and replaced by labels afterwards. Each statement's final
 * text is assembled again with assemble_line and printed only when it gives the same bytes;
 * otherwise that statement appears as .byte lines.
 */
#include "asm/disassembler.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "asm/assembler.hpp"
#include "asm/object_syntax.hpp"
#include "exec/object_entry.hpp"
#include "eval/builtins.hpp"
#include "eval/tokens.hpp"
#include "exec/statements.hpp"

namespace tailasm {

namespace {

// A decoding failure: the token cannot be shown in the text form.
struct Undecodable {};

// Reads the image for decoding; running past the end is a failure.
class Reader {
 public:
  // The vector is held by reference, so it must outlive the Reader. Every read checks against
  // `end`, not the vector's size, so a Reader given a data block's range cannot run into the code
  // after it.
  Reader(const std::vector<uint8_t>& bytes, int64_t pos, int64_t end)
      : b_(bytes), pos_(pos), end_(end) {}
  int64_t pos() const { return pos_; }
  bool at_end() const { return pos_ >= end_; }
  void seek(int64_t p) { pos_ = p; }
  template <typename T>
  T get() {
    // Fails before copying when fewer than sizeof(T) bytes remain, e.g. pos 98, end 100 and a
    // 4-byte read. Values are copied with memcpy, so they are in the host's byte order.
    if (pos_ + static_cast<int64_t>(sizeof(T)) > end_) throw Undecodable{};
    T v;
    std::memcpy(&v, b_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  uint8_t u8() { return get<uint8_t>(); }
  std::string text(int64_t n) {
    // A negative length, which a signed 16-bit length field can give, fails here instead of
    // building a string.
    if (n < 0 || pos_ + n > end_) throw Undecodable{};
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_), static_cast<size_t>(n));
    pos_ += n;
    return s;
  }

 private:
  const std::vector<uint8_t>& b_;
  int64_t pos_, end_;
};

// Quote and backslash get a backslash, printable ASCII stays as it is, and any other byte becomes
// \x with two uppercase hex digits, so byte 10 becomes \x0A.
std::string quote(const std::string& s) {
  std::string out = "\"";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c >= 32 && c < 127) out += static_cast<char>(c);
    else out += "\\x", out += hex[c >> 4], out += hex[c & 15];
  }
  return out + "\"";
}

// to_chars gives the shortest text that reads back to the same double. A result with no '.' or 'e'
// gets ".0" so it still reads as a float, e.g. 3 becomes "3.0". NaN and infinities have no text
// form and fail.
std::string float_text(double v) {
  if (!std::isfinite(v)) throw Undecodable{};
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// Codes 0 to 9 index kVarTypeNames; any other code prints as type#N.
std::string type_name(uint8_t t) {
  return t < 10 ? std::string(tailrun::kVarTypeNames[t]) : "type#" + std::to_string(t);
}

// One decoded expression item: an operand's text, an operator, or raw bytes.
struct Item {
  // A Raw item holds a tag that expression does not know; a single Raw item makes render fall back
  // to postfix.
  enum Kind { Operand, Operator, Raw } kind;
  std::string text;
  const tailrun::OperatorInfo* op = nullptr;
};

// Each method reads one construct at the Reader's position and returns its text. They call each
// other recursively (expressions inside subscripts, calls inside expressions), so they all share
// one Reader position, and each byte must be consumed exactly once.
class Decoder {
 public:
  Decoder(const std::vector<uint8_t>& bytes, int64_t pos, int64_t end) : r(bytes, pos, end) {}
  Reader r;

  std::string expression();
  std::string subscripts();
  std::string operand_text(uint8_t tag);
  std::string parameter(bool assignment = false);
  // structures and library calls
  std::string structure_field();
  std::string structure_operand(uint8_t tag);
  std::string structure_parameter(int slot, bool assignment);
  std::string structure_declaration();
  std::string copy_source();
  std::string library_call(bool value_form, int outer = -1);
  std::string arguments(int count);
  std::string item_list();
  std::string call(uint8_t tag);
  std::string dimensions();
  std::string builtin_arguments(std::string_view forms);
  std::string builtin_operand(char form);
  // objects
  std::string object_member(uint8_t tag, bool query);
  std::string member_part(uint8_t kind, const std::string& object, bool query);
  std::string stream_reference(bool subscripts_allowed);
  std::string object_reference();
  std::string array_operand();
  std::string field_operand();
  std::string registry_binary();
  std::string automation_call();
  std::string window_shape();
  std::string object_declaration(std::string out, uint8_t kind, uint8_t form,
                                 const std::string& dims);
  // When set, each absolute routine position read by a call, a built-in 'R' form or a member 'p'
  // form is appended here, and disassemble builds its routine headers from them. Where it is null,
  // as in data_items, these three forms skip the recording.
  std::vector<int64_t>* entries = nullptr;  // routine entries that calls name
};

// The arguments of a built-in function, by its argument forms (eval/builtins.hpp).
std::string Decoder::builtin_arguments(std::string_view forms) {
  // A list form 'l' takes any number of expressions, each preceded by marker 1, and ends at
  // kEndTag.
  std::vector<std::string> parts;
  for (size_t i = 0; i < forms.size(); ++i) {
    char form = forms[i];
    if (form == 'l') {
      for (uint8_t marker = r.u8(); marker != tailrun::kEndTag; marker = r.u8()) {
        if (marker != 1) throw Undecodable{};
        parts.push_back(expression());
      }
      continue;
    }
    // '?' makes the next form optional. Its presence byte is kEndTag for absent and 1 for present,
    // e.g. forms "e?b" with presence kEndTag give a single argument.
    if (form == '?') {
      form = forms[++i];
      const uint8_t presence = r.u8();
      if (presence == tailrun::kEndTag) {
        if (i + 1 != forms.size()) throw Undecodable{};  // only a last operand may be left out
        continue;
      }
      if (presence != 1) throw Undecodable{};
    }
    parts.push_back(builtin_operand(form));
  }
  std::string out;
  for (size_t k = 0; k < parts.size(); ++k) out += (k ? ", " : "") + parts[k];
  return out;
}

// Decodes one built-in operand by its form character; an unknown form fails.
std::string Decoder::builtin_operand(char form) {
  switch (form) {
    case 'e': return expression();
    case 'b': return std::to_string(r.u8());
    case 'h': return std::to_string(r.get<int16_t>());
    case 'R': {
      // An absolute routine position. It is recorded as a call target and written as a placeholder
      // whose target and raw value are the same.
      const int32_t at = r.get<int32_t>();
      if (entries) entries->push_back(at);
      return "\x01" + std::to_string(at) + ":" + std::to_string(at) + "\x02";
    }
    case 'a': {
      // An array argument. First byte 12 names a parameter array by slot and element type (0 to
      // 9); 3 names a program array by type and 16-bit number; any other byte fails.
      const uint8_t first = r.u8();
      if (first == 12) {
        const int slot = r.u8();
        const uint8_t t = r.u8();
        if (t > 9) throw Undecodable{};
        return "param.array." + type_name(t) + "[" + std::to_string(slot) + "]";
      }
      if (first != 3) throw Undecodable{};
      const uint8_t t = r.u8();
      return type_name(t) + "[" + std::to_string(r.get<int16_t>()) + "]";
    }
    case 'v': {
      // Kind 1 is a variant variable, 3 an element of a variant array followed by its subscripts,
      // and 12 a parameter. Parameter types 13 to 22 are arrays of element type t - 13, e.g. 15
      // gives array of type 2, and read subscripts too.
      const uint8_t kind = r.u8();
      if (kind == 1 || kind == 3) {
        const std::string variable = "variant[" + std::to_string(r.get<int16_t>()) + "]";
        return kind == 1 ? variable : variable + subscripts();
      }
      if (kind != 12) throw Undecodable{};
      const uint8_t t = r.u8();
      const std::string slot = "[" + std::to_string(r.u8()) + "]";
      if (t == 9) return "param.variant" + slot;
      const std::string name = t >= 13 && t <= 22 ? "array." + type_name(static_cast<uint8_t>(t - 13))
                                                  : type_name(t);
      return "param." + name + slot + subscripts();
    }
    case 'm': {
      // The 16-bit number comes before the type byte. Kind 1 is a global, 42 a local and 3 an
      // array element, whose type must be 0 to 7 and which then reads subscripts.
      const uint8_t kind = r.u8();
      const std::string number = "[" + std::to_string(r.get<int16_t>()) + "]";
      const uint8_t t = r.u8();
      if (kind == 1) return type_name(t) + number;
      if (kind == 42) return "local." + type_name(t) + number;
      if (kind != 3 || t > 7) throw Undecodable{};
      return type_name(t) + number + subscripts();
    }
    default:
      throw Undecodable{};
  }
}

// Reads a type byte and a slot. Type 29 is a structure. Object kinds from kFirstKind become member
// queries unless this is an assignment target. Types 0 to 9 are scalars, and 13 to 22 are arrays
// of type t - 13 that add subscripts.
std::string Decoder::parameter(bool assignment) {
  const uint8_t t = r.u8();
  const int slot = r.u8();
  if (t == 29) return structure_parameter(slot, assignment);
  if (t >= tailrun::kFirstKind && !assignment)
    return member_part(t, "param." + kind_text(t) + "[" + std::to_string(slot) + "]", true);
  std::string name;
  if (t <= 9) name = type_name(t);
  else if (t >= 13 && t <= 22) name = "array." + type_name(static_cast<uint8_t>(t - 13));
  else throw Undecodable{};
  std::string out = "param." + name + "[" + std::to_string(slot) + "]";
  if (t == 8) throw Undecodable{};  // fixed-string slots read nothing: not a parameter form
  if (t >= 13) out += subscripts();
  return out;
}

// .long[2], .long[4](subs), .type#N[f]: a field type, a field number and
// the subscripts of an array field's element.
std::string Decoder::structure_field() {
  const uint8_t t = r.u8();
  const std::string field = "[" + std::to_string(r.get<uint16_t>()) + "]";
  if (t >= 1 && t <= 8) return "." + type_name(t) + field;
  // Types 14 to 21 are array fields of element type t - 13, e.g. 16 gives type 3, and carry the
  // element's subscripts; 1 to 8 are scalar fields.
  if (t >= 14 && t <= 21) return "." + type_name(static_cast<uint8_t>(t - 13)) + field + subscripts();
  return ".type#" + std::to_string(t) + field;
}

std::string Decoder::structure_operand(uint8_t tag) {
  // Only the size token has a marker byte, and it comes before the number. It tells a single
  // structure (37) from an array element (38).
  const uint8_t marker = tag == tailrun::kTagStructSize ? r.u8() : 0;
  const uint16_t number = r.get<uint16_t>();
  switch (tag) {
    case tailrun::kTagStructField:
      if (r.u8() != 1) throw Undecodable{};  // the token ends at another marker
      return "struct[" + std::to_string(number) + "]" + structure_field();
    case tailrun::kTagStructArrayField: {
      // The element's subscripts come before the field's bytes.
      const std::string element = subscripts();
      return "structs[" + std::to_string(number) + "]" + element + structure_field();
    }
    case tailrun::kTagStructSize:
      if (marker == 37) return "struct[" + std::to_string(number) + "].size";
      if (marker != 38) throw Undecodable{};
      return "structs[" + std::to_string(number) + "]" + subscripts() + ".size";
    case tailrun::kTagStructAddress:
      return "struct[" + std::to_string(number) + "].addr";
    default:
      // kTagStructArrayAddress is the only other tag operand_text sends here.
      return "structs[" + std::to_string(number) + "]" + subscripts() + ".addr";
  }
}

// After the type 29 and the slot: 37 and a field, 39 (the size) or 40 and a
// second slot (the address); an assignment has 37, 63 and a field.
std::string Decoder::structure_parameter(int slot, bool assignment) {
  const std::string name = "param.struct[" + std::to_string(slot) + "]";
  const uint8_t marker = r.u8();
  if (assignment) {
    if (marker != 37 || r.u8() != 63) throw Undecodable{};
    return name + structure_field();
  }
  if (marker == 37) return name + structure_field();
  if (marker == 39) return name + ".size";
  if (marker != 40) throw Undecodable{};
  const int other = r.u8();
  return name + ".addr" + (other == slot ? "" : "[" + std::to_string(other) + "]");
}

// [global] struct[n] {fields} or [global] structs[a](dims) {fields}.
std::string Decoder::structure_declaration() {
  // The scope byte is 0 or 1, then form 1 (single) or 3 (array).
  const uint8_t scope = r.u8();
  if (scope > 1) throw Undecodable{};
  std::string out = scope ? "global " : "";
  const uint8_t form = r.u8();
  if (form == 1) {
    out += "struct[" + std::to_string(r.get<uint16_t>()) + "]";
  } else if (form == 3) {
    // For an array of structures the dimensions come before the 16-bit number in the bytes but are
    // printed after it.
    const std::string dims = dimensions();
    out += "structs[" + std::to_string(r.get<uint16_t>()) + "]" + dims;
  } else {
    throw Undecodable{};
  }
  out += " {";
  for (bool first = true;; first = false) {
    const uint8_t t = r.u8();
    if (t == tailrun::kEndTag) break;
    out += first ? "" : ", ";
    // Field codes 1 to 7 are plain types, and 8 is a fixed string whose length is an expression.
    // Any other code is an array field with dimensions, an element code `a` and a 16-bit number.
    if (t >= 1 && t <= 7) {
      out += type_name(t);
    } else if (t == 8) {
      out += "fstr(" + expression() + ")";
    } else {
      const std::string dims = dimensions();
      const uint8_t a = r.u8();
      const std::string number = "[" + std::to_string(r.get<int16_t>()) + "]";
      // When the field code differs from the element code, the field code is printed as "field#t"
      // ahead of the element, so the text still carries both.
      if (t != a) out += "field#" + std::to_string(t) + " ";
      // Element code 21 is a fixed-string array, which also carries a length expression.
      if (a == 21) out += "fstr(" + expression() + ")" + number + dims;
      else if (a >= 13 && a <= 22) out += type_name(static_cast<uint8_t>(a - 13)) + number + dims;
      else out += "type#" + std::to_string(a) + number + dims;
    }
  }
  return out + "}";
}

std::string Decoder::copy_source() {
  // Form 12 takes a parameter structure by its slot byte. Forms 37 and 38 take a 16-bit number,
  // and 38 is followed by the array element's subscripts.
  const uint8_t form = r.u8();
  if (form == 12) return "param.struct[" + std::to_string(r.u8()) + "]";
  const std::string number = "[" + std::to_string(r.get<uint16_t>()) + "]";
  if (form == 37) return "struct" + number;
  if (form != 38) throw Undecodable{};
  return "structs" + number + subscripts();
}

// The names, count, result type and arguments of a library call. A value
// form's text starts with ":TYPE", left out when it equals `outer`.
std::string Decoder::library_call(bool value_form, int outer) {
  // Two names, each with a signed 16-bit length, are printed quoted and joined by a dot.
  std::string names;
  for (int k = 0; k < 2; ++k) {
    const int16_t n = r.get<int16_t>();
    if (n < 0) throw Undecodable{};
    names += (k ? "." : "") + quote(r.text(n));
  }
  // The count byte carries two things. Above 200 it stands for 255 - byte arguments and adds the
  // "general" keyword, e.g. 253 gives two. Above 2 it also lets argument types of 30 and up be
  // read as references.
  const int count_byte = r.u8();
  const bool general = count_byte > 2;
  const int count = count_byte > 200 ? 255 - count_byte : count_byte;
  std::string out;
  if (value_form) {
    // The result type is printed only when it differs from `outer`. With outer -1 it can never
    // match a byte, so ":TYPE" is always written.
    const uint8_t inner = r.u8();
    if (inner != outer) out = ":" + type_name(inner);
  }
  out += " " + names + (count_byte > 200 ? " general(" : "(");
  for (int k = 0; k < count; ++k) {
    out += k ? ", " : "";
    const uint8_t t = r.u8();
    // A reference argument is a 16-bit number, or -1 followed by a parameter slot.
    if (general && t >= 30) {
      const int16_t index = r.get<int16_t>();
      const std::string at = index == -1 ? "param " + std::to_string(r.u8()) : std::to_string(index);
      out += "kind#" + std::to_string(t) + "[" + at + "]";
    } else {
      out += type_name(t) + ": " + expression();
    }
  }
  return out + ")";
}

// Each argument starts with a type byte. Variants (9) and types 13 and up are passed by reference:
// a 16-bit number, or -1 and a parameter slot. For variants and types 29 and up, a numbered
// reference also reads a selector: 3 for an element with subscripts, 0 for the whole.
std::string Decoder::arguments(int count) {
  std::string out = "(";
  for (int k = 0; k < count; ++k) {
    if (k) out += ", ";
    const uint8_t t = r.u8();
    if (t == 9 || t >= 13) {
      std::string kind;
      if (t == 9) kind = "variant";
      else if (t <= 22) kind = "array." + type_name(static_cast<uint8_t>(t - 13));
      else if (t == 29) kind = "struct";
      else kind = "kind#" + std::to_string(t);
      const int16_t index = r.get<int16_t>();
      if (index == -1) {
        out += "ref " + kind + "[param " + std::to_string(r.u8()) + "]";
        continue;
      }
      out += "ref " + kind + "[" + std::to_string(index) + "]";
      if (t == 9 || t >= 29) {
        const uint8_t selector = r.u8();
        if (selector == 3) out += subscripts();
        else if (selector != 0) throw Undecodable{};
      }
      continue;
    }
    // Type 7 is printed with no prefix. Other types up to 8 use their names, and the rest use
    // type#N.
    if (t != 7) out += (t <= 8 ? type_name(t) : "type#" + std::to_string(t)) + ": ";
    out += expression();
  }
  return out + ")";
}

std::string Decoder::item_list() {
  std::string out = "[";
  for (bool any = false;; any = true) {
    const uint8_t marker = r.u8();
    if (marker == tailrun::kEndTag) break;
    if (marker != 1) throw Undecodable{};
    out += (any ? ", " : "") + expression();
  }
  return out + "]";
}

// Reads a result type, an argument count, then either an absolute entry or a computed target
// expression, then the arguments.
std::string Decoder::call(uint8_t tag) {
  const uint8_t result = r.u8();
  const bool varargs = tag == tailrun::kTagVarArgCall || tag == tailrun::kTagIndirectVarArgCall;
  const bool computed = tag == tailrun::kTagIndirectCall || tag == tailrun::kTagIndirectVarArgCall;
  // The mnemonic follows from the tag: vcall for the variadic tags, an x suffix for a computed
  // target, then ":" and the result type, e.g. "vcallx:TYPE ".
  std::string out = std::string(varargs ? "vcall" : "call") + (computed ? "x" : "") + ":" +
                    (result <= 9 ? type_name(result) : "type#" + std::to_string(result)) + " ";
  if (result == 1 || result > 9) throw Undecodable{};  // the token ends at such a byte
  const uint8_t count = r.u8();
  // A variadic call carries its arguments as an item list, so its count byte must be 0.
  if (varargs && count != 0) throw Undecodable{};
  if (computed) {
    out += "(" + expression() + ")";
  } else {
    const int32_t at = r.get<int32_t>();
    if (entries) entries->push_back(at);
    out += "\x01" + std::to_string(at) + ":" + std::to_string(at) + "\x02";
  }
  return out + (varargs ? item_list() : arguments(count));
}

// Reads one or more dimensions. Each is an expression, a separator byte (9 adds an upper bound
// after " to ", 0 adds none) and a continuation byte (0 for another dimension, kEndTag to stop),
// e.g. "(10, 1 to 5)".
std::string Decoder::dimensions() {
  std::string out = "(";
  for (bool first = true;; first = false) {
    out += (first ? "" : ", ") + expression();
    const uint8_t sep = r.u8();
    if (sep == 9) out += " to " + expression();
    else if (sep != 0) throw Undecodable{};
    const uint8_t end = r.u8();
    if (end == tailrun::kEndTag) break;
    if (end != 0) throw Undecodable{};
  }
  return out + ")";
}

std::string Decoder::subscripts() {
  // A count of 0 still reads one expression, and prints "#0: " before it so the zero count stays
  // visible in the text. A count of 3 reads three expressions.
  const int count = r.u8();
  std::string out = "(";
  if (count == 0) out += "#0: ";
  for (int i = 0; i < std::max(count, 1); ++i) out += (i ? ", " : "") + expression();
  return out + ")";
}

std::string Decoder::operand_text(uint8_t tag) {
  switch (tag) {
    case tailrun::kTagVariable:
    case tailrun::kTagLocal: {
      // A type byte, then an unsigned 16-bit index.
      const uint8_t t = r.u8();
      const uint16_t i = r.get<uint16_t>();
      return (tag == tailrun::kTagLocal ? "local." : "") + type_name(t) + "[" + std::to_string(i) + "]";
    }
    case tailrun::kTagArrayElement: {
      const uint8_t t = r.u8();
      const uint16_t n = r.get<uint16_t>();
      return type_name(t) + "[" + std::to_string(n) + "]" + subscripts();
    }
    case tailrun::kTagConstant: {
      // The suffixes :byte, :short, :word, :dword and :single keep the encoded width in the text;
      // types 3 and 7 print bare.
      switch (const uint8_t t = r.u8()) {
        case 0: {
          const int16_t n = r.get<int16_t>();
          if (n < 0) throw Undecodable{};
          return quote(r.text(n));
        }
        case 1: return std::to_string(r.u8()) + ":byte";
        case 2: return std::to_string(r.get<int16_t>()) + ":short";
        case 3: return std::to_string(r.get<int32_t>());
        case 4: return std::to_string(r.get<uint16_t>()) + ":word";
        case 5: return std::to_string(r.get<int32_t>()) + ":dword";
        case 6: return float_text(r.get<float>()) + ":single";
        case 7: return float_text(r.get<double>());
        default: (void)t; throw Undecodable{};
      }
    }
    case tailrun::kTagParameter:
      return parameter();
    case tailrun::kTagObjectMember:
    case tailrun::kTagObjectArrayMember:
      return object_member(tag, true);
    case tailrun::kTagCall:
    case tailrun::kTagVarArgCall:
    case tailrun::kTagIndirectCall:
    case tailrun::kTagIndirectVarArgCall:
      return call(tag);
    case tailrun::kTagLibraryCall: {
      // The token's own result type is passed as `outer`, so library_call leaves out a matching
      // ":TYPE".
      const uint8_t outer = r.u8();
      if (outer == 1 || outer > 7) throw Undecodable{};  // such a token makes no call
      return "lib:" + type_name(outer) + library_call(true, outer);
    }
    case tailrun::kTagStructField:
    case tailrun::kTagStructArrayField:
    case tailrun::kTagStructSize:
    case tailrun::kTagStructAddress:
    case tailrun::kTagStructArrayAddress:
      return structure_operand(tag);
    case tailrun::kTagBuiltin: {
      // The built-in is looked up by its code byte, and its argument forms string drives
      // builtin_arguments.
      const tailrun::BuiltinInfo* fn = tailrun::find_builtin(r.u8());
      if (fn == nullptr) throw Undecodable{};
      return std::string(fn->name) + "(" + builtin_arguments(fn->args) + ")";
    }
    default:
      throw Undecodable{};
  }
}

// ---- objects

// The object of a statement or query token (its tag already read), then the member.
std::string Decoder::object_member(uint8_t tag, bool query) {
  // A kind byte and a signed 16-bit index name the object. An array member adds the element's
  // subscripts before the member code.
  const uint8_t kind = r.u8();
  const int16_t index = r.get<int16_t>();
  std::string object = kind_text(kind) + "[" + std::to_string(index) + "]";
  if (tag == tailrun::kTagObjectArrayMember) object += subscripts();
  return member_part(kind, object, query);
}

// ".member operands" or ".member(operands)"; the forms come from the member row.
std::string Decoder::member_part(uint8_t kind, const std::string& object, bool query) {
  const uint8_t code = r.u8();
  // A kind that has a row but no member table yet: its operands are unknown.
  if (tailrun::find_kind(kind) != nullptr && members_of(kind) == nullptr) throw Undecodable{};
  std::string out = object + member_text(kind, code);
  // member_forms gives one character per operand. "*" means a layout with its own decoder, allowed
  // only in statements.
  const std::string_view forms = member_forms(kind, code, query);
  if (forms == "*") {
    if (query) throw Undecodable{};
    if (kind == tailrun::kRegistryKind) return out + " " + registry_binary();
    if (is_automation_call(kind, code)) return out + " " + automation_call();
    if (is_window_shape(kind, code)) return out + " " + window_shape();
    throw Undecodable{};
  }
  std::string operands;
  bool any = false;
  for (size_t k = 0; k < forms.size(); ++k) {
    const char f = forms[k];
    if (f == 'i') {
      // An 'i' byte is not printed, so it must equal ignored_byte for that position or the text
      // could not reproduce it.
      if (r.u8() != ignored_byte(forms, k)) throw Undecodable{};
      continue;
    }
    std::string text;
    switch (f) {
      case 'n': case 'f': case 't': case 'x': case 'g': text = expression(); break;
      case 'l': text = item_list(); break;
      case 'r': text = std::to_string(r.u8()); break;
      case 'p': {
        const int32_t at = r.get<int32_t>();
        if (entries) entries->push_back(at);
        text = "\x01" + std::to_string(at) + ":" + std::to_string(at) + "\x02";
        break;
      }
      case 'o': text = object_reference(); break;
      case 'S': text = stream_reference(true); break;
      case 's': text = stream_reference(false); break;
      case 'A': text = array_operand(); break;
      case 'F': text = field_operand(); break;
      default: throw Undecodable{};
    }
    operands += (any ? ", " : "") + text;
    any = true;
  }
  if (!any) return out;
  // A query puts its operands in parentheses and a statement after a space, e.g. ".m(a, b)"
  // against ".m a, b". A member with no printed operands gets neither.
  return query ? out + "(" + operands + ")" : out + " " + operands;
}

// The reference tag first, then the kind; written as the object itself.
std::string Decoder::object_reference() {
  // The tag comes first, then the kind. A parameter reference ends with its slot byte, and an
  // object reference with a 16-bit index.
  const uint8_t tag = r.u8();
  const uint8_t kind = r.u8();
  if (tag == tailrun::kTagParameter)
    return "param." + kind_text(kind) + "[" + std::to_string(r.u8()) + "]";
  if (tag != tailrun::kTagObjectMember && tag != tailrun::kTagObjectArrayMember) throw Undecodable{};
  std::string out = kind_text(kind) + "[" + std::to_string(r.get<int16_t>()) + "]";
  if (tag == tailrun::kTagObjectArrayMember) out += subscripts();
  return out;
}

// Unlike object_reference, the kind comes before the tag. When subscripts are not allowed, an
// array member reads nothing more and prints "()".
std::string Decoder::stream_reference(bool subscripts_allowed) {
  const uint8_t kind = r.u8();
  const uint8_t tag = r.u8();
  if (tag == tailrun::kTagParameter)
    return "param." + kind_text(kind) + "[" + std::to_string(r.u8()) + "]";
  if (tag != tailrun::kTagObjectMember && tag != tailrun::kTagObjectArrayMember) throw Undecodable{};
  std::string out = kind_text(kind) + "[" + std::to_string(r.get<int16_t>()) + "]";
  if (tag == tailrun::kTagObjectArrayMember) out += subscripts_allowed ? subscripts() : "()";
  return out;
}

// The element type must be 0 to 8. The array reference and its subscripts are followed by one more
// expression in the same operand.
std::string Decoder::array_operand() {
  const uint8_t tag = r.u8();
  const uint8_t t = r.u8();
  if (t > 8) throw Undecodable{};
  std::string out;
  if (tag == tailrun::kTagArrayElement)
    out = type_name(t) + "[" + std::to_string(r.get<int16_t>()) + "]";
  else if (tag == tailrun::kTagParameter)
    out = "param.array." + type_name(t) + "[" + std::to_string(r.u8()) + "]";
  else
    throw Undecodable{};
  out += subscripts();
  return out + ", " + expression();
}

// Only array field types 14 to 21 get a name (type t - 13); other codes print as type#N.
std::string Decoder::field_operand() {
  const uint8_t form = r.u8();
  std::string out;
  if (form == 37) {
    out = "struct[" + std::to_string(r.get<uint16_t>()) + "]";
  } else if (form == 38) {
    out = "structs[" + std::to_string(r.get<uint16_t>()) + "]";
    out += subscripts();
  } else {
    throw Undecodable{};
  }
  const uint8_t t = r.u8();
  const std::string type = t >= 14 && t <= 21 ? type_name(static_cast<uint8_t>(t - 13))
                                              : "type#" + std::to_string(t);
  return out + "." + type + "[" + std::to_string(r.get<uint16_t>()) + "]";
}

// name, [arguments] (mode 0) or name, [indexes], value (mode 1).
std::string Decoder::automation_call() {
  // Marker 1 precedes the name expression.
  if (r.u8() != 1) throw Undecodable{};
  std::string out = expression();
  out += ", " + item_list();
  const uint8_t mode = r.u8();
  if (mode == 1) return out + ", " + expression();
  if (mode != 0) throw Undecodable{};
  return out;
}

std::string Decoder::window_shape() {
  // Marker kShapeResourceMarker is followed by a resource number byte, and marker 1 by an
  // expression. A second expression always follows.
  const uint8_t marker = r.u8();
  std::string out;
  if (marker == kShapeResourceMarker) out = "resource " + std::to_string(r.u8());
  else if (marker == 1) out = expression();
  else throw Undecodable{};
  return out + ", " + expression();
}

std::string Decoder::registry_binary() {
  // Three parts, each preceded by marker 1: an expression, a byte array (a 16-bit number, or -1
  // and a parameter slot) and an expression, closed by kEndTag.
  if (r.u8() != 1) throw Undecodable{};
  std::string out = expression();
  if (r.u8() != 1) throw Undecodable{};
  const int16_t a = r.get<int16_t>();
  out += a == -1 ? ", param.array.byte[" + std::to_string(r.u8()) + "]"
                 : ", byte[" + std::to_string(a) + "]";
  if (r.u8() != 1) throw Undecodable{};
  out += ", " + expression();
  if (r.u8() != tailrun::kEndTag) throw Undecodable{};
  return out;
}

// The rest of an object declaration, after its type byte (a kind code).
std::string Decoder::object_declaration(std::string out, uint8_t kind, uint8_t form,
                                        const std::string& dims) {
  // The index is read for every array declaration, and for a single one only when its kind has an
  // index. The dimensions are printed after the index.
  out += " " + kind_text(kind);
  if (form == 1 && !tailrun::declaration_has_index(kind)) return out;
  return out + "[" + std::to_string(r.get<int16_t>()) + "]" + dims;
}

// Renders the items infix when they form one well-formed tree, else postfix.
std::string render(const std::vector<Item>& items) {
  struct Node {
    std::string text;
    int precedence;
    bool literal;
  };
  // The items are postfix; evaluating them on a stack of text nodes builds the infix form.
  // Operands get precedence 100, so they are never parenthesized by precedence.
  std::vector<Node> stack;
  bool infix = true;
  for (const Item& it : items) {
    if (it.kind == Item::Raw) {
      infix = false;
      break;
    }
    if (it.kind == Item::Operand) {
      // Marks a number or a negative literal, which operator 73 must parenthesize.
      const bool literal = !it.text.empty() && (std::isdigit(static_cast<unsigned char>(it.text[0])) || it.text[0] == '-');
      stack.push_back({it.text, 100, literal});
      continue;
    }
    const auto& op = *it.op;
    if (op.unary) {
      if (stack.empty()) { infix = false; break; }
      Node x = stack.back();
      stack.pop_back();
      // Operator 73 is written directly against its operand with no space. A literal, or any
      // operand whose text starts with '-', is parenthesized, so applying it to 5 gives its infix
      // followed by "(5)".
      if (op.code == 73 && (x.literal || x.text[0] == '-')) x.text = "(" + x.text + ")";
      else if (x.precedence < op.precedence) x.text = "(" + x.text + ")";
      stack.push_back({std::string(op.infix) + (op.code == 73 ? "" : " ") + x.text, op.precedence, false});
      continue;
    }
    if (stack.size() < 2) { infix = false; break; }
    Node rhs = stack.back();
    stack.pop_back();
    Node lhs = stack.back();
    stack.pop_back();
    // The left operand is parenthesized only when its precedence is lower, and the right one also
    // when it is equal. This keeps left-to-right grouping: items a b c - - give "a - (b - c)",
    // while a b - c - give "a - b - c".
    if (lhs.precedence < op.precedence) lhs.text = "(" + lhs.text + ")";
    if (rhs.precedence <= op.precedence) rhs.text = "(" + rhs.text + ")";
    stack.push_back({lhs.text + " " + std::string(op.infix) + " " + rhs.text, op.precedence, false});
  }
  // Anything but exactly one node left over falls back to postfix in braces, with operator
  // mnemonics. That covers extra operands, missing operands and raw tags.
  if (infix && stack.size() == 1) return stack[0].text;
  std::string out = "{";
  for (const Item& it : items) out += " " + (it.kind == Item::Operator ? std::string(it.op->mnemonic) : it.text);
  return out + " }";
}

// Reads tags until kEndTag. The operator table is checked first, then the listed operand tags are
// decoded in full, and any other tag is kept as a single raw byte.
std::string Decoder::expression() {
  std::vector<Item> items;
  for (;;) {
    const uint8_t tag = r.u8();
    if (tag == tailrun::kEndTag) break;
    if (const tailrun::OperatorInfo* op = tailrun::find_operator(tag)) {
      items.push_back({Item::Operator, "", op});
    } else if (tag == 1 || tag == 2 || tag == 3 || tag == 6 || tag == 42 || tag == 12 ||
               tag == 13 || tag == 15 || tag == 27 || tag == 28 || tag == 17 || tag == 8 ||
               tag == 29 || (tag >= 37 && tag <= 41)) {
      items.push_back({Item::Operand, operand_text(tag)});
    } else {
      items.push_back({Item::Raw, "@(" + std::to_string(tag) + ")"});  // skipped by the evaluator
    }
  }
  return render(items);
}

// ---- statements

struct Line {
  // The statement's byte range in the image, end excluded.
  int64_t start, end;
  std::string text;  // with position placeholders \x01target:raw\x02
  // Set when the bytes could not be decoded; the line is then printed as .byte.
  bool raw = false;
  // Set for a 4-byte routine header at a call target.
  bool routine = false;
};

// `target` is the position used for labelling. `raw` is the number printed when the target has no
// label, which is the relative offset for jumps.
std::string placeholder(int64_t target, int64_t raw) {
  return "\x01" + std::to_string(target) + ":" + std::to_string(raw) + "\x02";
}

// Decodes a statement's operands by its form string. The first operand printed is preceded by a
// space and later ones by ", ".
std::string decode_operands(Decoder& d, std::string_view forms, std::vector<int64_t>& entries) {
  std::string out;
  bool first = true;
  for (size_t i = 0; i < forms.size(); ++i) {
    char form = forms[i];
    const bool optional = form == '?';
    if (optional) form = forms[++i];
    if (form == 'n') {
      const uint8_t b = d.r.u8();
      // Newline byte 1 prints nothing, kNewlineStay prints "stay", and any other value prints its
      // number.
      if (b == tailrun::kNewlineStay) out += ", stay";
      else if (b != 1) out += ", " + std::to_string(b);
      continue;
    }
    std::string part;
    if (optional) {
      const uint8_t presence = d.r.u8();
      if (presence == tailrun::kEndTag) {
        if (i + 1 != forms.size()) throw Undecodable{};
        continue;
      }
      if (presence != 1) throw Undecodable{};
    }
    switch (form) {
      case 'b': part = std::to_string(d.r.u8()); break;
      case 'h': part = std::to_string(d.r.get<int16_t>()); break;
      case 'H': part = std::to_string(d.r.get<uint16_t>()); break;
      case 'w': part = std::to_string(d.r.get<int32_t>()); break;
      case 'r': {
        const int32_t rel = d.r.get<int32_t>();
        // A relative jump counts from the end of its 4-byte offset. An offset read at 100 with
        // value -20 gives 104 - 20 = 84.
        part = placeholder(d.r.pos() + rel, rel);
        break;
      }
      case 'R': {
        const int32_t at = d.r.get<int32_t>();
        entries.push_back(at);
        part = placeholder(at, at);
        break;
      }
      case 'e': part = d.expression(); break;
      case 'v': case 'V': {
        std::string prefix;
        // 'V' has a scope byte (0 local, 1 global); 'v' has none.
        if (form == 'V') {
          const uint8_t scope = d.r.u8();
          if (scope == 0) prefix = "local.";
          else if (scope != 1) throw Undecodable{};
        }
        const uint8_t t = d.r.u8();
        part = prefix + type_name(t) + "[" + std::to_string(d.r.get<uint16_t>()) + "]";
        break;
      }
      case 'a': {
        const uint8_t t = d.r.u8();
        const uint16_t number = d.r.get<uint16_t>();  // read before the subscripts that follow
        part = type_name(t) + "[" + std::to_string(number) + "]" + d.subscripts();
        break;
      }
      case 'A': {
        const uint8_t t = d.r.u8();
        part = type_name(t) + "[" + std::to_string(d.r.get<int16_t>()) + "]";
        break;
      }
      case 's': part = d.subscripts(); break;
      case 'l': {
        part = "[";
        for (bool any = false;; any = true) {
          const uint8_t marker = d.r.u8();
          if (marker == tailrun::kEndTag) break;
          if (marker != 1) throw Undecodable{};
          part += (any ? ", " : "") + d.expression();
        }
        part += "]";
        break;
      }
      default: throw Undecodable{};
    }
    out += (first ? " " : ", ") + part;
    first = false;
  }
  return out;
}

// A presence byte as the assembler writes it: 1 or 11.
bool present(Decoder& d) {
  const uint8_t b = d.r.u8();
  if (b != 1 && b != tailrun::kEndTag) throw Undecodable{};
  return b == 1;
}

// color fg  /  color fg, bg  /  color , bg
std::string decode_colour(Decoder& d) {
  if (!present(d)) return "color , " + d.expression();
  std::string out = "color " + d.expression();
  if (present(d)) out += ", " + d.expression();
  return out;
}

// cursor row [, column] [, size]; empty slots stay empty.
std::string decode_cursor(Decoder& d) {
  std::string out = "cursor ";
  // After the optional row comes one byte. kEndTag ends a statement with a row, but with no row a
  // size follows. Byte 2 after a row means only a size follows. Byte 1 means a column, then an
  // optional size.
  const bool row = present(d);
  if (row) out += d.expression();
  const uint8_t next = d.r.u8();
  if (next == tailrun::kEndTag && row) return out;
  if (next == tailrun::kEndTag || (row && next == 2)) return out + ", , " + d.expression();
  if (next != 1) throw Undecodable{};
  out += ", " + d.expression();
  if (present(d)) out += ", " + d.expression();
  return out;
}

// Statements whose layout is irregular.
std::string decode_custom(Decoder& d, const tailrun::StatementInfo& row) {
  const std::string_view m = row.mnemonic;
  if (m == "color") return decode_colour(d);
  if (m == "cursor") return decode_cursor(d);
  // declare has scope and form bytes. redim has neither, always takes the array path (form 3), and
  // has a preserve byte after its dimensions.
  if (m == "declare" || m == "redim") {
    std::string out(m);
    uint8_t form = 3;
    if (m == "declare") {
      const uint8_t scope = d.r.u8();
      if (scope == 1) out += " global";
      else if (scope != 0) throw Undecodable{};
      form = d.r.u8();
      if (form != 1 && form != 3) throw Undecodable{};
    }
    std::string dims = form == 3 ? d.dimensions() : "";
    if (m == "redim") {
      const uint8_t preserve = d.r.u8();
      if (preserve == 1) out += " preserve";
      else if (preserve != tailrun::kEndTag) throw Undecodable{};
    }
    const uint8_t t = d.r.u8();
    // Type bytes 10 to 86 are object kinds and go to object_declaration.
    if (t >= 10 && t < 87) return d.object_declaration(out, t, form, dims);
    const int16_t index = d.r.get<int16_t>();
    out += " " + type_name(t) + "[" + std::to_string(index) + "]" + dims;
    // A fixed string (type 8) also carries its length expression.
    if (t == 8) out += ", " + d.expression();
    return out;
  }
  if (m == "call" || m == "callx") {
    // The argument count comes before the target.
    const int count = d.r.u8();
    std::string out(m);
    if (m == "call") {
      const int32_t at = d.r.get<int32_t>();
      d.entries->push_back(at);
      out += " " + placeholder(at, at);
    } else {
      out += " (" + d.expression() + ")";
    }
    return out + d.arguments(count);
  }
  if (m == "case") {
    // Each item has a kind byte: 2 for "= value", 19 for "if condition", and 1 for a range "a to
    // b". A range's bounds are separated by a 0 byte and use two of the count's slots, so a count
    // of 3 holds one range and one other item. A relative jump follows the items.
    const int count = d.r.u8();
    std::string out = "case [";
    for (int k = 0; k < count; ++k) {
      if (k) out += ", ";
      const uint8_t kind = d.r.u8();
      if (kind == 2) out += "= " + d.expression();
      else if (kind == 19) out += "if " + d.expression();
      else if (kind == 1) {
        out += d.expression();
        if (d.r.u8() != 0) throw Undecodable{};
        out += " to " + d.expression();
        ++k;
        if (k >= count) throw Undecodable{};
      } else throw Undecodable{};
    }
    const int32_t rel = d.r.get<int32_t>();
    return out + "], " + placeholder(d.r.pos() + rel, rel);
  }
  if (m == "obj") return d.object_member(tailrun::kTagObjectMember, false);
  if (m == "obja") return d.object_member(tailrun::kTagObjectArrayMember, false);
  if (m == "setparam") {
    // The first byte is only peeked to tell an object member from a plain parameter.
    const int64_t at = d.r.pos();
    const uint8_t t = d.r.u8();
    if (t >= tailrun::kFirstKind) {
      const std::string object = "param." + kind_text(t) + "[" + std::to_string(d.r.u8()) + "]";
      return d.member_part(t, object, false);
    }
    // Rewinds so parameter reads the type and slot itself.
    d.r.seek(at);
    const std::string target = d.parameter(true);  // the target's bytes come first
    return target + " = " + d.expression();
  }
  if (m == "struct") {  // a declaration (marker 0) or a field assignment (marker 63)
    const uint8_t marker = d.r.u8();
    if (marker == 0) return "declare " + d.structure_declaration();
    if (marker != 63) throw Undecodable{};
    const uint16_t number = d.r.get<uint16_t>();
    const std::string field = d.structure_field();
    return "struct[" + std::to_string(number) + "]" + field + " = " + d.expression();
  }
  if (m == "structs") {
    if (d.r.u8() != 63) throw Undecodable{};
    const uint16_t array = d.r.get<uint16_t>();
    const std::string element = d.subscripts();
    const std::string field = d.structure_field();
    return "structs[" + std::to_string(array) + "]" + element + field + " = " + d.expression();
  }
  if (m == "scopy" || m == "sacopy") {
    // This byte is printed only when it is nonzero.
    const uint8_t unused = d.r.u8();
    std::string out(m);
    if (unused != 0) out += " " + std::to_string(unused);
    const uint16_t number = d.r.get<uint16_t>();
    out += m == "scopy" ? " struct[" + std::to_string(number) + "]"
                        : " structs[" + std::to_string(number) + "]" + d.subscripts();
    return out + ", " + d.copy_source();
  }
  if (m == "libcall") return "libcall" + d.library_call(false);
  // With no outer type, library_call's text always starts with ":TYPE". Dropping the colon gives
  // "libcallv TYPE names(...)".
  if (m == "libcallv") return "libcallv " + d.library_call(true).substr(1);
  throw Undecodable{};
}

// Decodes the statement at `pos`; nullopt when it cannot be shown as text.
std::optional<Line> decode_statement(const std::vector<uint8_t>& image, int64_t pos,
                                     std::vector<int64_t>& entries) {
  // The Reader may read up to the image's end; a statement ends where its last operand ends.
  Decoder d(image, pos, static_cast<int64_t>(image.size()));
  try {
    const uint8_t tag = d.r.u8();
    const tailrun::StatementInfo* row = nullptr;
    // A general statement takes two bytes: kGeneralTag, then a code looked up in a second table.
    if (tag == tailrun::kGeneralTag) row = tailrun::find_general_statement(d.r.u8());
    else row = tailrun::find_tag_statement(tag);
    if (row == nullptr) return std::nullopt;
    d.entries = &entries;
    std::string text;
    if (row->operands == "*") {
      text = decode_custom(d, *row);
      return Line{pos, d.r.pos(), text};
    }
    // Tags 1, 3 and 42 are assignments. The target is decoded with form 'a' for tag 3 (an array
    // element) and 'v' otherwise, and its leading space is dropped.
    if (tag == 1 || tag == 3 || tag == 42) {  // assignments read as "target = value"
      std::string target = decode_operands(d, tag == 3 ? "a" : "v", entries).substr(1);
      text = (tag == 42 ? "local." : "") + target + " = " + d.expression();
    } else {
      text = std::string(row->mnemonic) + decode_operands(d, row->operands, entries);
    }
    return Line{pos, d.r.pos(), text};
  } catch (const Undecodable&) {
    return std::nullopt;
  }
}

// Writes the range as .byte lines of at most 16 values.
std::string byte_lines(const std::vector<uint8_t>& image, int64_t from, int64_t to) {
  std::string out;
  for (int64_t p = from; p < to; p += 16) {
    out += "    .byte ";
    for (int64_t q = p; q < std::min(to, p + 16); ++q) out += (q > p ? ", " : "") + std::to_string(image[q]);
    out += "\n";
  }
  return out;
}

// Replaces each placeholder by its target's label, or by its raw number when the target has no
// label. Text outside placeholders is copied unchanged.
std::string resolve(const std::string& text, const std::map<int64_t, std::string>& names) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\x01') {
      out += text[i];
      continue;
    }
    size_t colon = text.find(':', i), end = text.find('\x02', i);
    const int64_t target = std::stoll(text.substr(i + 1, colon - i - 1));
    auto it = names.find(target);
    out += it != names.end() ? it->second : text.substr(colon + 1, end - colon - 1);
    i = end;
  }
  return out;
}

// ---- header: blocks and data section

struct Header {
  std::string text;
  int64_t code_start = 0;
  bool ok = false;
};

// Compares a prefix: true when `a` fits in the image at `from` and matches it byte for byte,
// whatever follows.
bool same_bytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& image, int64_t from) {
  return from + static_cast<int64_t>(a.size()) <= static_cast<int64_t>(image.size()) &&
         std::equal(a.begin(), a.end(), image.begin() + from);
}

// Each item is a string (byte 2 and a 16-bit length) or a value (a leading byte, then an
// expression).
std::string data_items(const std::vector<uint8_t>& image, int64_t from, int64_t to) {
  std::string out;
  int64_t p = from;
  while (p < to) {
    Decoder d(image, p, to);
    std::string line;
    try {
      if (d.r.u8() == 2) {
        const uint16_t n = d.r.get<uint16_t>();
        line = "    string " + quote(d.r.text(n));
      } else {
        line = "    value " + d.expression();
      }
      // The item is assembled alone, and the 5 bytes before its item bytes (the block's tag byte
      // and 32-bit length) are dropped. It is kept only if the rest matches the image, covers
      // exactly what was decoded, and begins with 2 for a string or 0 for a value. Any failure
      // prints the rest of the block from p as raw bytes.
      std::vector<uint8_t> bytes = assemble(".data\n" + line + "\n");
      bytes.erase(bytes.begin(), bytes.begin() + 5);
      if (!same_bytes(bytes, image, p) || p + static_cast<int64_t>(bytes.size()) != d.r.pos() ||
          image[p] != (line.starts_with("    string") ? 2 : 0))
        throw Undecodable{};
    } catch (...) {
      return out + byte_lines(image, p, to);
    }
    out += line + "\n";
    p = d.r.pos();
  }
  return out;
}

// Reads the blocks ahead of the code. h.ok stays false when they cannot be read or their text does
// not assemble back to the same bytes.
Header header(const std::vector<uint8_t>& image) {
  Header h;
  Reader r(image, 0, static_cast<int64_t>(image.size()));
  std::ostringstream out;
  try {
    uint8_t tag = r.u8();
    // Tag 10 blocks come first. Their 32-bit length counts its own 4 bytes, so n = 4 gives an
    // empty .skip and n below 4 marks the image as malformed.
    while (tag == 10) {
      const int32_t n = r.get<int32_t>();
      if (n < 4) return h;
      std::string content = r.text(n - 4);
      out << ".skip" << (content.empty() ? "" : " ");
      for (size_t i = 0; i < content.size(); ++i) out << (i ? ", " : "") << int(uint8_t(content[i]));
      out << "\n";
      tag = r.u8();
    }
    // Tag 18 resource blocks follow; their length counts only the content.
    while (tag == 18) {
      const int32_t n = r.get<int32_t>();
      std::string content = r.text(n);
      out << ".resource" << (content.empty() ? "" : " ");
      for (size_t i = 0; i < content.size(); ++i) out << (i ? ", " : "") << int(uint8_t(content[i]));
      out << "\n";
      tag = r.u8();
    }
    // The next block's tag may be any value and is printed as tag=N unless it is 0. Its length
    // also counts its own 4 bytes, and the code starts right after it.
    const int32_t n = r.get<int32_t>();
    if (n < 4) return h;
    const int64_t data_start = r.pos();
    r.text(n - 4);
    out << ".data" << (tag ? " tag=" + std::to_string(tag) : "") << "\n";
    out << data_items(image, data_start, data_start + n - 4);
    out << ".code\n";
    h.code_start = r.pos();
  } catch (const Undecodable&) {
    return h;
  }
  h.text = out.str();
  // The header text is accepted only if assembling it alone gives exactly the image's first
  // code_start bytes.
  std::vector<uint8_t> again = assemble(h.text);
  h.ok = static_cast<int64_t>(again.size()) == h.code_start && same_bytes(again, image, 0);
  return h;
}

}  // namespace

// Decodes the code into lines, names their targets, then prints each line as text or as bytes.
std::string disassemble(const std::vector<uint8_t>& image) {
  Header h = header(image);
  if (!h.ok) return "; the image's blocks are malformed: shown as raw bytes\n" +
                    byte_lines(image, 0, static_cast<int64_t>(image.size()));

  const int64_t end = static_cast<int64_t>(image.size());
  // Positions named by calls become 4-byte routine headers, which changes how the bytes after them
  // decode and so can change the calls found. The passes stop when one finds exactly the entries
  // it used, or after three passes.
  std::set<int64_t> routine_entries;
  std::vector<Line> lines;
  // Decode twice: the first pass finds the routine entries that calls name.
  for (int pass = 0; pass < 3; ++pass) {
    lines.clear();
    std::vector<int64_t> entries;
    for (int64_t p = h.code_start; p < end;) {
      // A routine header is taken only when all 4 of its bytes are in the image.
      if (routine_entries.count(p) && p + 4 <= end) {
        lines.push_back({p, p + 4, "", false, true});
        p += 4;
        continue;
      }
      std::optional<Line> line = decode_statement(image, p, entries);
      if (!line || line->end > end) {
        // An undecodable statement becomes a raw line of one byte, or of two when it starts with a
        // zero byte that has a byte after it.
        const bool general = image[p] == 0 && p + 1 < end;
        lines.push_back({p, p + (general ? 2 : 1), "", true});
      } else {
        lines.push_back(*line);
      }
      p = lines.back().end;
    }
    std::set<int64_t> found(entries.begin(), entries.end());
    if (found == routine_entries) break;
    routine_entries = found;
  }

  // Name every jump and call target that is a statement start.
  std::set<int64_t> starts;
  for (const Line& l : lines) starts.insert(l.start);
  std::map<int64_t, std::string> names;
  for (const Line& l : lines) {
    // Each placeholder's target that starts a line gets a label: R for a routine entry, L
    // otherwise. Targets inside a statement get none and print as raw numbers.
    for (size_t i = l.text.find('\x01'); i != std::string::npos; i = l.text.find('\x01', i + 1)) {
      const int64_t target = std::stoll(l.text.substr(i + 1));
      if (starts.count(target))
        names[target] = (routine_entries.count(target) ? "R" : "L") + std::to_string(target);
    }
  }
  // Every routine entry that starts a line is named, even when no text refers to it.
  for (int64_t e : routine_entries)
    if (starts.count(e)) names[e] = "R" + std::to_string(e);
  // The reverse map lets assemble_line resolve the labels just made.
  std::map<std::string, int64_t> labels;
  for (const auto& [pos, name] : names) labels[name] = pos;

  std::string out = h.text;
  for (const Line& l : lines) {
    auto name = names.find(l.start);
    if (l.routine) {
      int32_t v;
      // The header's 32-bit value is printed after the label only when it is nonzero.
      std::memcpy(&v, &image[l.start], 4);
      const std::string label = name != names.end() ? name->second : "R" + std::to_string(l.start);
      out += "\nroutine " + label + (v ? ", " + std::to_string(v) : "") + "\n";
      continue;
    }
    if (name != names.end()) out += name->second + ":\n";
    std::string text = l.raw ? "" : resolve(l.text, names);
    if (!text.empty()) {
      try {
        // The resolved text is assembled at its own position with all the labels. It is printed
        // only if that gives the statement's exact bytes and length; otherwise the statement
        // appears as .byte lines.
        if (!same_bytes(assemble_line(text, l.start, labels), image, l.start) ||
            assemble_line(text, l.start, labels).size() != size_t(l.end - l.start))
          text.clear();
      } catch (const AsmError&) {
        text.clear();
      }
    }
    out += text.empty() ? byte_lines(image, l.start, l.end) : "    " + text + "\n";
  }
  return out;
}

}  // namespace tailasm
