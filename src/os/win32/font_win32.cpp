// Fonts on Windows: the screen's font families and GDI font handles.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "os/font.hpp"

namespace tailrun::os {

namespace {

// Called once for each enumerated face; returning nonzero keeps the enumeration going.
int CALLBACK add_family(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(list);
  if (font->lfFaceName[0] != '@') names->emplace_back(font->lfFaceName);  // not vertical fonts
  return 1;
}

}  // namespace

std::vector<std::string> screen_font_names() {
  std::vector<std::string> names;
  HDC screen = GetDC(nullptr);
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  // DEFAULT_CHARSET with an empty face name enumerates every family once per character set, so the
  // same name can arrive several times.
  EnumFontFamiliesExA(screen, &all, add_family, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, screen);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) < 0;
  });
  // Drops the exact repeats that sorting has placed side by side.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

int32_t screen_pixels_per_inch() {
  HDC screen = GetDC(nullptr);
  const int ppi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Falls back to 96 when the device reports no value.
  return ppi > 0 ? ppi : 96;
}

// lstrcpynA truncates the face name to LF_FACESIZE-1 characters and always terminates it. If
// creation fails the result is 0.
uint32_t create_font_handle(const FontDescription& font) {
  LOGFONTA f{};
  f.lfHeight = font.height;
  f.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  f.lfItalic = font.italic;
  f.lfUnderline = font.underline;
  f.lfStrikeOut = font.strike_out;
  f.lfCharSet = font.charset;
  f.lfPitchAndFamily = font.pitch;
  lstrcpynA(f.lfFaceName, font.name.c_str(), LF_FACESIZE);
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(CreateFontIndirectA(&f)));
}

void delete_font_handle(uint32_t handle) {
  if (handle != 0) DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(handle)));
}

bool describe_font_handle(uint32_t handle, FontDescription& out) {
  LOGFONTA f{};
  HGDIOBJ object = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(handle));
  // GetObjectA returns the number of bytes copied; anything short of a full LOGFONTA means a
  // failed call or a handle that is not a font.
  if (GetObjectA(object, sizeof f, &f) != sizeof f) return false;
  out.name = f.lfFaceName;
  out.height = f.lfHeight;
  // A weight of 600, for example, reads as not bold.
  out.bold = f.lfWeight >= FW_BOLD;
  out.italic = f.lfItalic != 0;
  out.underline = f.lfUnderline != 0;
  out.strike_out = f.lfStrikeOut != 0;
  out.charset = f.lfCharSet;
  // Keeps only the pitch bits: FIXED_PITCH|FF_MODERN, which is 0x31, becomes 1.
  out.pitch = f.lfPitchAndFamily & 3;
  return true;
}

}  // namespace tailrun::os
