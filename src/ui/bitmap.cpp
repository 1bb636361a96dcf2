/*
 * Keeps a picture as a 32-bit top-down DIB section selected into the Bitmap's own memory DC, so
 * the canvas draws into the same memory that pixels() exposes. reset alone replaces that section;
 * sizing, loading and every assign go through it. The pixel format only governs saving:
 * set_pixel_format round-trips the pixels through it, load records the file's, and save writes a
 * BMP file in it. GdiFlush precedes each direct access to the memory so batched drawing has
 * landed.
 */
#include "ui/bitmap.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/error.hpp"
#include "ui/file_bytes.hpp"
#include "ui/icon.hpp"

namespace tailrun::ui {

namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
// Far above any real picture; a larger header is taken for a broken file
// rather than allowed to exhaust memory.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

[[noreturn]] void invalid() { raise("Bitmap image is not valid"); }

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// The bits per pixel a format is saved in; Device takes the modern screen's.
int bits_of(PixelFormat f) {
  // Bits15 and Bits16 both save in 16 bits, told apart by the masks info_for adds; every other
  // code reaches 32.
  switch (f) {
    case PixelFormat::Bits1:
      return 1;
    case PixelFormat::Bits4:
      return 4;
    case PixelFormat::Bits8:
      return 8;
    case PixelFormat::Bits15:
    case PixelFormat::Bits16:
      return 16;
    case PixelFormat::Bits24:
      return 24;
    default:
      return 32;
  }
}

PixelFormat format_of(int bits, uint32_t compression) {
  switch (bits) {
    case 1:
      return PixelFormat::Bits1;
    case 4:
      return PixelFormat::Bits4;
    case 8:
      return PixelFormat::Bits8;
    case 16:
      return compression == BI_BITFIELDS ? PixelFormat::Bits16 : PixelFormat::Bits15;
    case 24:
      return PixelFormat::Bits24;
    default:
      return PixelFormat::Bits32;
  }
}

// Rows pad to 4-byte words: width 10 at 4 bits is 40 bits, (40 + 31) / 32 = 2 words, 8 bytes.
int64_t stride_of(int width, int bits) { return ((int64_t{width} * bits + 31) / 32) * 4; }

// A header with room for 256 colours or three masks after it.
struct Info {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

// Example: 10 x 3 at 24 bits gives a stride of 32 and biSizeImage 96.
Info info_for(int width, int height, PixelFormat f) {
  Info info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;  // bottom-up, as files hold them
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bits_of(f));
  info.header.biCompression = BI_RGB;
  if (f == PixelFormat::Bits16) {
    info.header.biCompression = BI_BITFIELDS;
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.colors, masks, sizeof masks);
  }
  info.header.biSizeImage = static_cast<DWORD>(stride_of(width, bits_of(f)) * height);
  return info;
}

// Table entries after a header: three masks for BI_BITFIELDS above 8 bits, none for other deep
// formats, else biClrUsed or, when that is 0, 2^bits.
int colors_in(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return h.biCompression == BI_BITFIELDS ? 3 : 0;
  return h.biClrUsed != 0 ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount;
}

// Packs the pixels as indexes into a table of their own colours, when they
// have few enough: a colour that fits the table survives saving exactly.
bool pack_indexed(const uint32_t* pixels, int width, int height, int bits, Info& info,
                  std::vector<uint8_t>& out) {
  // Meeting one colour more than 2^bits gives up before `info` or `out` is touched, so save falls
  // back to GetDIBits.
  std::vector<uint32_t> colors;
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t c = pixels[i] & 0xFFFFFF;
    if (std::find(colors.begin(), colors.end(), c) != colors.end()) continue;
    if (colors.size() == (size_t{1} << bits)) return false;
    colors.push_back(c);
  }
  // Sorted so the table does not depend on the order the pixels hold the colours.
  std::sort(colors.begin(), colors.end());
  for (size_t k = 0; k < colors.size(); ++k) std::memcpy(&info.colors[k], &colors[k], 4);
  const int64_t stride = stride_of(width, bits);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = out.data() + (height - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
      const auto index =
          static_cast<uint8_t>(std::find(colors.begin(), colors.end(), c) - colors.begin());
      // `out` must start zeroed as indexes are ORed in, the first pixel in the highest bits: at 4
      // bits x 0 shifts by 4 and x 1 by 0.
      const int bit = x * bits;
      row[bit / 8] |= static_cast<uint8_t>(index << (8 - bits - bit % 8));
    }
  }
  return true;
}

}  // namespace

Bitmap::Bitmap() {
  dc_ = CreateCompatibleDC(nullptr);
  canvas_.attach(dc_);
}

// The original bitmap goes back first, as one still selected into a DC is not to be deleted.
Bitmap::~Bitmap() {
  if (old_bitmap_ != nullptr) SelectObject(dc_, old_bitmap_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  if (dc_ != nullptr) DeleteDC(dc_);
}

// A new, white pixel block of the size; the old one is dropped.
void Bitmap::reset(int width, int height) {
  // Up to 2^26 pixels pass: 8192 x 8192 does, 8193 x 8192 raises. The check precedes dropping the
  // old section, so a refused size keeps the picture.
  if (width < 0 || height < 0 || int64_t{width} * height > kMaxPixels)
    raise("Bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
          " is not supported");
  if (old_bitmap_ != nullptr) SelectObject(dc_, old_bitmap_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  old_bitmap_ = nullptr;
  bitmap_ = nullptr;
  bits_ = nullptr;
  // A size with one side 0 holds no pixels but keeps the other side.
  width_ = width;
  height_ = height;
  if (width == 0 || height == 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  // Top-down rows put pixel (x, y) at bits_[y * width + x], the order the copies and pack_indexed
  // rely on.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap_ == nullptr) {
    // Keeps the recorded size matching the absent pixel block.
    width_ = height_ = 0;
    raise("Out of system resources");
  }
  bits_ = static_cast<uint32_t*>(bits);
  // White with the alpha byte 0, as the system's drawing leaves every pixel:
  // colour comparisons (flood fills, transparent colours) see whole values.
  std::fill_n(bits_, static_cast<size_t>(width) * static_cast<size_t>(height), 0x00FFFFFFu);
  old_bitmap_ = SelectObject(dc_, bitmap_);
}

uint32_t* Bitmap::pixels() {
  GdiFlush();
  return bits_;
}

const uint32_t* Bitmap::pixels() const {
  GdiFlush();
  return bits_;
}

void Bitmap::set_size(int width, int height) {
  // Pixels are copied out before reset deletes the section; the top-left overlap comes back and
  // the rest stays white: 4 x 3 to 2 x 5 keeps two pixels of rows 0 to 2.
  if (width == width_ && height == height_) return;
  const int old_width = width_, old_height = height_;
  std::vector<uint32_t> old;
  if (bits_ != nullptr) old.assign(bits_, bits_ + static_cast<size_t>(old_width) * old_height);
  reset(width, height);
  if (bits_ == nullptr || old.empty()) return;
  const int w = std::min(width, old_width), h = std::min(height, old_height);
  for (int y = 0; y < h; ++y)
    std::memcpy(bits_ + static_cast<size_t>(y) * width,
                old.data() + static_cast<size_t>(y) * old_width, static_cast<size_t>(w) * 4);
}

void Bitmap::set_pixel_format(int format) {
  if (format < 0 || format >= static_cast<int>(PixelFormat::Custom)) raise("Invalid pixel format");
  format_ = static_cast<PixelFormat>(format);
  // Only the code is stored for an empty bitmap or a 32-bit format.
  if (empty() || bits_of(format_) == 32) return;
  // Through the format's own bits and back, so pixels hold what it can.
  Info info = info_for(width_, height_, format_);
  // For palette formats GetDIBits also fills info's colour table, which SetDIBits then reads back.
  std::vector<uint8_t> bits(info.header.biSizeImage);
  GdiFlush();
  GetDIBits(dc_, bitmap_, 0, static_cast<UINT>(height_), bits.data(),
            reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  SetDIBits(dc_, bitmap_, 0, static_cast<UINT>(height_), bits.data(),
            reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
}

void Bitmap::set_monochrome(bool on) {
  if (on != monochrome())
    set_pixel_format(static_cast<int>(on ? PixelFormat::Bits1 : PixelFormat::Device));
}

COLORREF Bitmap::transparent_color() const {
  // Outside mode 1 the colour is the bottom-left pixel (x 0, y height - 1).
  if (transparent_mode == 1 || empty()) return transparent_color_;
  GdiFlush();
  return GetPixel(dc_, 0, height_ - 1);
}

void Bitmap::set_transparent_color(COLORREF color) {
  transparent_color_ = color;
  transparent_mode = 1;
}

void Bitmap::load(const std::vector<uint8_t>& b) {
  // Fewer than 54 bytes or no 'BM' signature is not a bitmap.
  if (b.size() < kFileHeader + kInfoHeader || b[0] != 'B' || b[1] != 'M') invalid();
  const uint32_t offset = u32(b, 10);
  BITMAPINFOHEADER h;
  std::memcpy(&h, b.data() + kFileHeader, sizeof h);
  const int bits = h.biBitCount;
  // A negative biHeight marks a top-down file; INT32_MIN is refused as its negation overflows int.
  if (h.biSize < kInfoHeader || h.biSize > b.size() || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == INT32_MIN || h.biPlanes != 1)
    invalid();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) invalid();
  const bool masks = h.biCompression == BI_BITFIELDS;
  if (h.biCompression != BI_RGB && !(masks && (bits == 16 || bits == 32))) invalid();
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const int colors = colors_in(h);
  if (colors > 256) invalid();
  // The header and the colours (or masks) as the file gives them.
  const size_t table = kFileHeader + h.biSize;
  // The table starts where the header ends: byte 54 for a 40-byte header, 122 for a 108-byte one.
  if (table + colors * 4 > b.size() || offset > b.size()) invalid();
  if (static_cast<int64_t>(h.biWidth) * height > kMaxPixels) invalid();
  // The data from offset must hold the stride * height bytes SetDIBits reads.
  if (static_cast<int64_t>(b.size() - offset) < stride_of(h.biWidth, bits) * height) invalid();
  Info info{};
  info.header = h;
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  // Newer, longer headers hold the colour masks themselves.
  const size_t from = masks && h.biSize >= kInfoHeader + 12 ? kFileHeader + kInfoHeader : table;
  // With masks, `from` is byte 54 for either header length: the table of a 40-byte header or the
  // mask fields of a longer one.
  std::memcpy(info.colors, b.data() + from, static_cast<size_t>(colors) * 4);
  reset(h.biWidth, height);
  // info keeps the file's height sign, so SetDIBits puts bottom-up files upright in the top-down
  // section.
  SetDIBits(dc_, bitmap_, 0, static_cast<UINT>(height), b.data() + offset,
            reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  // Alpha bytes of 32-bit files go: the pixels compare as the system draws them.
  GdiFlush();
  for (size_t i = 0; i < static_cast<size_t>(width_) * height_; ++i) bits_[i] &= 0xFFFFFF;
  format_ = format_of(bits, h.biCompression);
}

std::vector<uint8_t> Bitmap::save() const {
  Info info = info_for(width_, height_, format_);
  // Palette formats always write 2^bits entries, matching biClrUsed 0: Bits4 writes 16, so the
  // pixels start at 14 + 40 + 64 = 118.
  const int colors = bits_of(format_) <= 8 ? 1 << bits_of(format_) : colors_in(info.header);
  GdiFlush();
  std::vector<uint8_t> pixels(info.header.biSizeImage);
  const int bits = bits_of(format_);
  // A palette format takes pack_indexed's exact table when the colours fit; otherwise GetDIBits
  // converts and fills info.colors itself.
  if (!empty() &&
      !(bits <= 8 && pack_indexed(this->pixels(), width_, height_, bits, info, pixels))) {
    GetDIBits(dc_, bitmap_, 0, static_cast<UINT>(height_), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  }
  // GetDIBits fills in what it was asked for; the file states the rest.
  info.header.biSizeImage = static_cast<DWORD>(pixels.size());
  info.header.biXPelsPerMeter = info.header.biYPelsPerMeter = 0;
  info.header.biClrUsed = info.header.biClrImportant = 0;
  const uint32_t offset = kFileHeader + kInfoHeader + static_cast<uint32_t>(colors) * 4;
  const uint32_t size = offset + static_cast<uint32_t>(pixels.size());
  // 'BM', the total size at byte 2 and the pixel offset at byte 10; bytes 6 to 9 stay 0.
  std::vector<uint8_t> out(kFileHeader, 0);
  out[0] = 'B';
  out[1] = 'M';
  std::memcpy(out.data() + 2, &size, 4);
  std::memcpy(out.data() + 10, &offset, 4);
  const auto* header = reinterpret_cast<const uint8_t*>(&info.header);
  out.insert(out.end(), header, header + kInfoHeader);
  const auto* table = reinterpret_cast<const uint8_t*>(info.colors);
  out.insert(out.end(), table, table + colors * 4);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

void Bitmap::load_file(const std::string& path) {
  // A file that cannot be read whole loads as no bytes: not a bitmap.
  load(read_file_bytes(path, UINT32_MAX).value_or(std::vector<uint8_t>{}));
}

void Bitmap::save_file(const std::string& path) const { write_file_bytes(path, save()); }

void Bitmap::assign(const Bitmap& other) {
  // Without this return, reset would drop the pixels before copying them.
  if (&other == this) return;
  reset(other.width_, other.height_);
  if (!empty()) {
    GdiFlush();
    // Same size and layout after reset, so one copy of width * height * 4 bytes suffices.
    std::memcpy(bits_, other.bits_, static_cast<size_t>(width_) * height_ * 4);
  }
  format_ = other.format_;
  transparent = other.transparent;
  transparent_mode = other.transparent_mode;
  transparent_color_ = other.transparent_color_;
}

void Bitmap::assign(HBITMAP other) {
  BITMAP info{};
  if (other == nullptr || GetObjectA(other, sizeof info, &info) == 0)
    raise("Invalid bitmap handle");
  reset(info.bmWidth, info.bmHeight);
  HDC source = CreateCompatibleDC(nullptr);
  // The caller's bitmap is selected out again before the temporary DC is deleted.
  HGDIOBJ kept = SelectObject(source, other);
  BitBlt(dc_, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
  SelectObject(source, kept);
  DeleteDC(source);
  format_ = PixelFormat::Device;
}

void Bitmap::assign(HICON icon) {
  const SIZE size = icon_size(icon);
  reset(size.cx, size.cy);
  // The icon lands on reset's white, so its transparent parts read as white.
  if (!empty()) DrawIconEx(dc_, 0, 0, icon, width_, height_, 0, nullptr, DI_NORMAL);
  format_ = PixelFormat::Device;
}

void Bitmap::draw_to(HDC dc, RECT to, DWORD rop) const {
  if (empty()) return;
  GdiFlush();
  const int w = to.right - to.left, h = to.bottom - to.top;
  // Keyed on the transparent colour; rop is not used.
  if (transparent) {
    GdiTransparentBlt(dc, to.left, to.top, w, h, dc_, 0, 0, width_, height_, transparent_color());
    return;
  }
  // COLORONCOLOR while stretching; the destination's mode is restored afterwards.
  const int kept = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, to.left, to.top, w, h, dc_, 0, 0, width_, height_, rop);
  SetStretchBltMode(dc, kept);
}

}  // namespace tailrun::ui
