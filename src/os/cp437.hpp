// The console's code page (437) on a UTF-8 terminal: each byte the runtime
// shows becomes the glyph the system console shows for it, one cell wide, and
// characters typed on the terminal become bytes of the code page again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tailrun::os {

// The glyph of a cell's character, UTF-8 encoded: control codes show their
// symbols (1 a smiling face ...), 0 shows as a space.
std::string_view cp437_glyph(uint8_t byte);

// Text written to the terminal: ASCII stays, so control codes keep their
// effect; bytes from 128 up become their glyphs.
void append_display_text(std::string& out, std::string_view text);

// The byte of the code page for a Unicode character, or nothing.
std::optional<uint8_t> cp437_from_unicode(uint32_t code_point);

// UTF-8 text typed on the terminal in the code page: characters it lacks
// become '?', bytes that are not UTF-8 stay as they are.
std::string cp437_from_utf8(std::string_view text);

}  // namespace tailrun::os
