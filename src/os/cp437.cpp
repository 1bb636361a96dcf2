/*
 * Builds a 256-entry table of UTF-8 glyphs at compile time from two code-point tables, one for the
 * 32 control bytes and one for bytes 128 to 255, with byte 127 and the other ASCII bytes handled
 * in code_point_of; the output functions index that table, and the input functions search the
 * upper-half table to map Unicode back to bytes.
 */
#include "os/cp437.hpp"

#include <array>

namespace tailrun::os {

namespace {

constexpr uint16_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr uint16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

constexpr uint16_t code_point_of(int byte) {
  if (byte < 32) return kControlGlyphs[byte];
  if (byte == 127) return 0x2302;
  if (byte > 127) return kUpperHalf[byte - 128];
  return static_cast<uint16_t>(byte);
}

struct Glyph {
  char bytes[4] = {};
  uint8_t length = 0;
};

// Encodes a 16-bit code point in one to three bytes; 0xE9, for example, is below 0x800 and becomes
// 0xC3 0xA9.
constexpr Glyph utf8_of(uint16_t cp) {
  Glyph g;
  if (cp < 0x80) {
    g.bytes[0] = static_cast<char>(cp);
    g.length = 1;
  } else if (cp < 0x800) {
    g.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    g.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    g.length = 2;
  } else {
    g.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    g.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    g.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    g.length = 3;
  }
  return g;
}

constexpr std::array<Glyph, 256> make_glyphs() {
  std::array<Glyph, 256> glyphs{};
  for (int b = 0; b < 256; ++b) glyphs[b] = utf8_of(code_point_of(b));
  return glyphs;
}

constexpr std::array<Glyph, 256> kGlyphs = make_glyphs();

}  // namespace

std::string_view cp437_glyph(uint8_t byte) {
  const Glyph& g = kGlyphs[byte];
  return {g.bytes, g.length};
}

void append_display_text(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 128)
      out += c;
    else
      out.append(cp437_glyph(byte));
  }
}

std::optional<uint8_t> cp437_from_unicode(uint32_t code_point) {
  if (code_point < 128) return static_cast<uint8_t>(code_point);
  // Only the upper half is searched, so a character shown for a control code or for 127 gets no
  // byte here.
  for (int b = 128; b < 256; ++b)
    if (kUpperHalf[b - 128] == code_point) return static_cast<uint8_t>(b);
  return std::nullopt;
}

std::string cp437_from_utf8(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    // The lead byte gives the length; for length n the mask 0x7F >> n keeps its payload bits, 0x1F
    // for a two-byte lead such as 0xC3.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    uint32_t cp = lead & (0x7F >> length);
    // Single bytes, including stray continuation bytes, and sequences cut off by the end of the
    // text are not decoded.
    bool valid = length > 1 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto c = static_cast<uint8_t>(text[i + k]);
      valid = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!valid) {
      // An undecodable lead byte is copied and decoding resumes at the next byte, so one bad byte
      // costs only itself.
      out += text[i++];
      continue;
    }
    // Decoded characters outside the code page become '?', one byte per character.
    out += static_cast<char>(cp437_from_unicode(cp).value_or('?'));
    i += length;
  }
  return out;
}

}  // namespace tailrun::os
