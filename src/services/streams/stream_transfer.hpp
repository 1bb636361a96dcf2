// What the stream members transfer: numbers by WidthCode, texts, CR LF lines,
// array elements, structure array fields, resources and other streams. The
// same operations serve file streams and memory streams.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/runtime.hpp"
#include "services/streams/byte_stream.hpp"

namespace tailrun {

// WidthCode 1 u8, 2 i16, 3 u16, 4 and 5 i32, 6 single, 8 double; any other
// code w: w bytes of the value's double image, zeros after its 8 bytes.
void write_number(ByteStream& stream, double value, int32_t code);
// Reads by WidthCode |code|: the buffer is cleared first, so a short read
// yields zeros for the missing bytes. Any other width w reads w bytes over
// the double value of the code and keeps the first 8.
double read_number(ByteStream& stream, double code);

// The first n bytes of s, then zero bytes where s is shorter; nothing for n < 1.
void write_text(ByteStream& stream, std::string_view s, int64_t n);
// Exactly n bytes: those read, then spaces where the stream ended.
std::string read_text(ByteStream& stream, int64_t n);

void write_line(ByteStream& stream, const std::string& s);  // s, CR, LF
// A line up to its line feed; a CR before the LF is dropped, also when the
// two fall into different 255-byte reads.
std::string read_line(ByteStream& stream);
// The line feeds from the start to the end; the position is kept.
int32_t line_count(ByteStream& stream);

// Copies n bytes from the source at its position; n = 0 copies the whole
// source from its beginning. A source that ends early raises "Stream read error".
void copy_stream(ByteStream& to, ByteStream& from, int64_t n);

// Writes the resource block whose length field is at image position p;
// a position that is not a resource raises "Resource not found".
void write_resource(Runtime& rt, ByteStream& stream, int64_t p);

// Reads an ArrayOperand and writes the elements to the stream, or reads them
// from it. A null stream transfers nothing (the operand is still read).
void transfer_array(Runtime& rt, ByteStream* stream, bool to_stream);

// Reads a StructArrayFieldOperand and writes or reads every element of the
// field's array.
void transfer_structure_field(Runtime& rt, ByteStream* stream, bool to_stream);

}  // namespace tailrun
