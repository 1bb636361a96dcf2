/*
 * Moves values between a ByteStream and the runtime: numbers in a byte width chosen by a width
 * code, fixed-length texts, CR LF lines, whole streams, image resources, and the elements of
 * arrays and of structure array fields. Reads of numbers and texts accept a short stream and leave
 * zeros or spaces for the missing bytes, while copy_stream raises instead. The array transfers
 * first decode an operand from rt.code into an ArrayRange. They then take a numeric,
 * variable-string or fixed-string path that moves the elements in order. Byte counts are checked
 * against kMaxStoreBytes before buffers are allocated.
 */
#include "services/streams/stream_transfer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/evaluator.hpp"
#include "eval/operands.hpp"
#include "image/resources.hpp"
#include "native/structures.hpp"
#include "store/convert.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr int64_t kLinePiece = 255;
constexpr int64_t kCountPiece = 32000;

// Raises kOutOfMemory before a buffer of more than kMaxStoreBytes would be allocated.
void check_size(int64_t n) {
  if (n > kMaxStoreBytes) raise(kOutOfMemory);
}

// Reads n bytes and throws them away (the position still moves).
void skip_bytes(ByteStream& stream, int64_t n) {
  char sink[4096];
  while (n > 0) {
    const int64_t want = std::min<int64_t>(n, sizeof sink);
    const int64_t got = stream.read(sink, want);
    // A short read means the stream has ended, so the loop stops instead of asking again for bytes
    // that will not come.
    if (got < want) return;
    n -= got;
  }
}

void write_zeros(ByteStream& stream, int64_t n) {
  // One shared 256-byte block of zeros is written repeatedly, so 600 zeros go out as 256, 256 and
  // 88.
  static const char zeros[256] = {};
  while (n > 0) {
    const int64_t k = std::min<int64_t>(n, sizeof zeros);
    stream.write_all(zeros, k);
    n -= k;
  }
}

}  // namespace

void write_number(ByteStream& stream, double value, int32_t code) {
  switch (code) {
    case 1: {
      // The uint8_t cast keeps only the low byte of trunc32's result, so a result of 300 writes
      // 44.
      const auto v = static_cast<uint8_t>(trunc32(value));
      return stream.write_all(&v, 1);
    }
    case 2:
    case 3: {
      // Codes 2 and 3 write the same two bytes; signedness only matters when read_number reads
      // them back.
      const auto v = static_cast<uint16_t>(trunc32(value));
      return stream.write_all(&v, 2);
    }
    case 4:
    case 5: {
      const int32_t v = trunc32(value);
      return stream.write_all(&v, 4);
    }
    case 6: {
      const float v = to_single(value);
      return stream.write_all(&v, 4);
    }
    default:
      break;
  }
  // Codes outside the cases above: below 1 writes nothing, 7 writes the first 7 bytes of the
  // double's image, and 12 writes all 8 of them and then 4 zeros.
  if (code < 1) return;
  stream.write_all(&value, std::min(code, 8));
  if (code > 8) write_zeros(stream, code - 8);
}

double read_number(ByteStream& stream, double code) {
  // The absolute value of the rounded code is used, so a code of -2 reads exactly as 2 does.
  const int64_t w = std::llabs(int64_t{round32(code)});
  uint8_t buffer[8] = {};
  switch (w) {
    case 1:
      stream.read(buffer, 1);
      return buffer[0];
    case 2:
    case 3: {
      stream.read(buffer, 2);
      uint16_t v;
      std::memcpy(&v, buffer, 2);
      // The same two bytes give different numbers: all bits set read as -1 for code 2 and as 65535
      // for code 3.
      return w == 2 ? static_cast<double>(static_cast<int16_t>(v)) : v;
    }
    case 4:
    case 5:
    case 6: {
      stream.read(buffer, 4);
      if (w == 6) {
        float f;
        std::memcpy(&f, buffer, 4);
        return f;
      }
      int32_t v;
      std::memcpy(&v, buffer, 4);
      return v;
    }
    case 8:
      break;  // a double: the cleared buffer read over
    default:
      std::memcpy(buffer, &code, 8);  // other widths read over the double of the code
      break;
  }
  // Width 0 reads nothing and returns the code itself; widths 7 and below replace only that many
  // leading bytes of the buffer.
  const int64_t got = stream.read(buffer, std::min<int64_t>(w, 8));
  // Bytes past the first 8 are consumed and dropped, but only when all 8 arrived; otherwise the
  // stream has already ended.
  if (w > 8 && got == 8) skip_bytes(stream, w - 8);
  double v;
  std::memcpy(&v, buffer, 8);
  return v;
}

void write_text(ByteStream& stream, std::string_view s, int64_t n) {
  if (n < 1) return;
  // For s = "ab" and n = 4 this writes a, b and two zero bytes; for n = 1 it writes only "a".
  const int64_t have = std::min<int64_t>(n, static_cast<int64_t>(s.size()));
  stream.write_all(s.data(), have);
  write_zeros(stream, n - have);
}

std::string read_text(ByteStream& stream, int64_t n) {
  if (n < 1) return {};
  check_size(n);
  // The text is filled with spaces first, so bytes the stream does not deliver stay spaces, and
  // the result is always n long.
  std::string out(static_cast<size_t>(n), ' ');
  stream.read(out.data(), n);
  return out;
}

void write_line(ByteStream& stream, const std::string& s) {
  stream.write_all(s.data(), static_cast<int64_t>(s.size()));
  const char end[2] = {kCR, kLF};
  stream.write_all(end, 2);
}

std::string read_line(ByteStream& stream) {
  std::string result;
  char piece[kLinePiece];
  for (;;) {
    // The line is read in 255-byte pieces, and any bytes read past the line feed are returned to
    // the stream by the seek below.
    const int64_t got = stream.read(piece, kLinePiece);
    const auto* lf = static_cast<const char*>(std::memchr(piece, kLF, static_cast<size_t>(got)));
    if (lf != nullptr) {
      const int64_t p = lf - piece;    // bytes before the line feed
      // With got = 255 and the LF at p = 10, this seeks back 244 bytes, leaving the position on
      // byte 11.
      stream.seek(-(got - p - 1), 1);  // just after the line feed
      if (p > 0 && piece[p - 1] == kCR) {
        result.append(piece, static_cast<size_t>(p - 1));
      } else {
        result.append(piece, static_cast<size_t>(p));
        // A CR that ended the previous piece belongs to this line end.
        if (p == 0 && !result.empty() && result.back() == kCR) result.pop_back();
      }
      return result;
    }
    result.append(piece, static_cast<size_t>(got));
    // Without a line feed, the line ends at the end of the stream, and any trailing CR is kept in
    // the result.
    if (got == 0 || stream.position() >= stream.size()) return result;
  }
}

int32_t line_count(ByteStream& stream) {
  const int64_t saved = stream.position();
  // Counting always starts at byte 0, whatever the current position is; the saved position is
  // restored afterwards.
  stream.set_position(0);
  std::vector<char> piece(kCountPiece);
  int64_t count = 0;
  for (;;) {
    const int64_t got = stream.read(piece.data(), kCountPiece);
    // Only the bytes actually read are scanned, so stale bytes left in the buffer by an earlier
    // piece are not counted.
    count += std::count(piece.begin(), piece.begin() + got, kLF);
    // A stream whose length is an exact multiple of 32000 takes one more read, which returns 0
    // bytes.
    if (got < kCountPiece) break;
  }
  stream.set_position(saved);
  return static_cast<int32_t>(count);
}

void copy_stream(ByteStream& to, ByteStream& from, int64_t n) {
  // A count of 0 means the whole source, so the source is rewound first; a negative count copies
  // nothing.
  if (n == 0) {
    from.set_position(0);
    n = from.size();
  }
  // The buffer holds at most 64 KiB, so larger copies are made in chunks of that size.
  std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(n, 0), 65536)));
  while (n > 0) {
    const int64_t want = std::min<int64_t>(n, static_cast<int64_t>(buffer.size()));
    // Chunks written before a failed read stay written in the target.
    if (from.read(buffer.data(), want) != want) raise("Stream read error");
    to.write_all(buffer.data(), want);
    n -= want;
  }
}

void write_resource(Runtime& rt, ByteStream& stream, int64_t p) {
  const auto* begin = rt.layout.resources.data();
  const auto* end = begin + rt.layout.resource_count;
  // Linear search of the resource table, so only positions listed there are accepted.
  if (std::find(begin, end, p) == end) raise("Resource not found");
  const CodeStream& bytes = read_resource_at(rt, p);
  stream.write_all(bytes.bytes().data(), bytes.size());
}

namespace {

// The array of an ArrayOperand: its VarType, array number and first element.
struct ArrayRange {
  VarType type = VarType::kString;
  // Start position of the first element, as read_element_position returns it; later elements
  // follow at +1, +2 and so on.
  int64_t position = 0;
  int64_t count = 0;
  // Set only once every part of the operand has been decoded; the transfers do nothing while it is
  // false.
  bool valid = false;
};

ArrayRange read_array_operand(Runtime& rt) {
  ArrayRange range;
  const uint8_t tag = rt.code.u8();
  const uint8_t type = rt.code.u8();
  // A type code of 9 or more leaves the range invalid, and no array number or count is read.
  if (type >= 9) return range;
  int32_t number = 0;
  // Tag 3 carries the array number inline; any other tag names a reference slot at the current
  // call depth, whose index is used.
  if (tag == 3)
    number = rt.code.i16();
  else
    number = read_ref_slot(rt, rt.frames.call_depth, rt.code.u8()).index;
  range.type = static_cast<VarType>(type);
  range.position = read_element_position(rt, range.type, number);
  // The element count comes from an evaluated expression, truncated.
  range.count = eval_trunc(rt);
  range.valid = true;
  return range;
}

void numeric_elements(Runtime& rt, ByteStream& stream, const ArrayRange& r, bool to_stream) {
  TypedStore& store = rt.stores.arrays.numeric_store(r.type);
  // The size is count times element width, so 3 elements of an 8-byte type move 24 bytes, copied
  // one byte at a time from r.position.
  const int64_t bytes = r.count * element_size(r.type);
  check_size(bytes);
  std::vector<uint8_t> buffer(static_cast<size_t>(bytes));
  if (to_stream) {
    for (int64_t k = 0; k < bytes; ++k)
      buffer[static_cast<size_t>(k)] = store.load<uint8_t>(r.position + k);
    stream.write_all(buffer.data(), bytes);
    return;
  }
  const int64_t got = stream.read(buffer.data(), bytes);
  // Only the bytes actually delivered are stored; elements past a short read keep their values.
  for (int64_t k = 0; k < got; ++k)
    store.store<uint8_t>(r.position + k, buffer[static_cast<size_t>(k)]);
}

void string_elements(Runtime& rt, ByteStream& stream, const ArrayRange& r, bool to_stream) {
  // No length prefix is written: each element moves as many bytes as its current text has, so
  // reading back needs texts of the same lengths.
  for (int64_t k = 0; k < r.count; ++k) {
    std::string text = rt.stores.read_element(VarType::kString, r.position + k).text;
    if (to_stream) {
      stream.write_all(text.data(), static_cast<int64_t>(text.size()));
    } else {
      // Reading overwrites the text in place, so "abc" followed by a stream that delivers only
      // "xy" becomes "xyc".
      const int64_t got = stream.read(text.data(), static_cast<int64_t>(text.size()));
      (void)got;  // the bytes not delivered keep their old characters
      rt.stores.write_element(VarType::kString, r.position + k, Value::from_text(std::move(text)));
    }
  }
}

// Each element padded to its declared length, or to `common` when given.
void fixed_elements(Runtime& rt, ByteStream& stream, const ArrayRange& r, bool to_stream,
                    int32_t common = -1) {
  for (int64_t k = 0; k < r.count; ++k) {
    TFixString& item = rt.stores.arrays.fixed_strings.at(r.position + k);
    std::string text = item.text;
    // The text is padded with spaces or cut to the length, so with length 5, "ab" becomes "ab   "
    // and "abcdefg" becomes "abcde".
    text.resize(static_cast<size_t>(std::max(common >= 0 ? common : item.length, 0)), ' ');
    if (to_stream) {
      stream.write_all(text.data(), static_cast<int64_t>(text.size()));
    } else {
      stream.read(text.data(), static_cast<int64_t>(text.size()));
      item.text = std::move(text);
    }
  }
}

}  // namespace

void transfer_array(Runtime& rt, ByteStream* stream, bool to_stream) {
  const ArrayRange range = read_array_operand(rt);
  // The operand is decoded first, so code position stays in step even when nothing is transferred.
  if (!range.valid || stream == nullptr || range.count < 1) return;
  if (is_numeric(range.type))
    numeric_elements(rt, *stream, range, to_stream);
  else if (range.type == VarType::kString)
    string_elements(rt, *stream, range, to_stream);
  else
    fixed_elements(rt, *stream, range, to_stream);
}

namespace {

// The array that an array field of a structure or structure array element
// holds: its element type, the element's share of it and the element count.
ArrayRange field_array(Runtime& rt, int64_t number, uint8_t type, uint16_t field, int32_t k) {
  ArrayRange range;
  if (!is_array_field(type)) return range;
  const StructRecord& r = structure_record(rt, number);
  if (field >= r.field_arrays.size())
    raise("Structure field " + std::to_string(field) + " is not declared");
  // A field without a stride entry gets stride 0, so every element k uses the same place in the
  // field array.
  const int64_t stride = field < r.field_strides.size() ? r.field_strides[field] : 0;
  // Array field type codes are element VarTypes offset by 13.
  range.type = static_cast<VarType>(type - 13);
  const ArrayDescriptor& d = rt.stores.descriptor(range.type, r.field_arrays[field]);
  // With base 100, stride 4 and k = 2, the element's share starts at 108.
  range.position = d.base + k * stride;
  // The count is the first multiplier of the descriptor.
  range.count = d.multiplier[0];
  range.valid = true;
  return range;
}

}  // namespace

void transfer_structure_field(Runtime& rt, ByteStream* stream, bool to_stream) {
  const uint8_t form = rt.code.u8();
  int64_t number = 0;
  int32_t k = 0;
  // Form 37 names a single structure, whose k stays 0; form 38 names an element of a structure
  // array, and that element's offset becomes k.
  if (form == 37) {
    number = rt.code.u16();
  } else if (form == 38) {
    const StructElement e = read_structure_element(rt, rt.code.u16(), ElementRounding::Trunc);
    number = e.number;
    k = e.offset;
  } else {
    // Any other form consumes its 16-bit number and returns, before the type and field are read.
    rt.code.u16();
    return;
  }
  const uint8_t type = rt.code.u8();
  const uint16_t field = rt.code.u16();
  const ArrayRange range = field_array(rt, number, type, field, k);
  if (!range.valid || stream == nullptr || range.count < 1) return;
  if (is_numeric(range.type)) return numeric_elements(rt, *stream, range, to_stream);
  // Every element of a non-numeric field is padded to the declared length of the first element.
  const int32_t first = rt.stores.arrays.fixed_strings.at(range.position).length;
  fixed_elements(rt, *stream, range, to_stream, first);
}

}  // namespace tailrun
