// The clipboard on Windows. It is opened for a hidden window of its own, since
// a clipboard opened without a window cannot take new data; the first change
// within an open empties it, as the platform's clipboard class does.
#include <windows.h>

#include <cstring>

#include "base/error.hpp"
#include "os/registry.hpp"

namespace tailrun::os {

namespace {

// Opens nest through opens_: only the outermost open and close reach the system clipboard, and
// each member that reads or writes holds a Session, so it works inside a caller's open and alone.
class Win32Clipboard final : public Clipboard {
 public:
  void open() override {
    if (opens_ == 0) {
      if (!OpenClipboard(window())) raise("Cannot open clipboard");
      // A new outermost open resets emptied_, so the first put after it empties the clipboard
      // once.
      emptied_ = false;
    }
    ++opens_;
  }

  void close() override {
    // Unbalanced closes are ignored.
    if (opens_ == 0) return;
    if (--opens_ == 0) CloseClipboard();
  }

  void clear() override {
    Session s(*this);
    EmptyClipboard();
    // A put later in the same open then does not empty it a second time.
    emptied_ = true;
  }

  void set_text(const std::string& text) override {
    // Only the text up to its first null byte is copied, stored with a terminator.
    const size_t n = strnlen(text.c_str(), text.size());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, n + 1);
    if (block == nullptr) raise("Out of memory");
    char* at = static_cast<char*>(GlobalLock(block));
    std::memcpy(at, text.data(), n);
    at[n] = 0;
    GlobalUnlock(block);
    put(CF_TEXT, block);
  }

  std::string text() override {
    Session s(*this);
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data == nullptr) return {};
    const char* at = static_cast<const char*>(GlobalLock(data));
    // Reading is bounded by the block size, so a block without a terminator is not read past its
    // end.
    std::string out =
        at != nullptr ? std::string(at, strnlen(at, GlobalSize(data))) : std::string();
    GlobalUnlock(data);
    return out;
  }

  bool has_format(uint32_t format) override { return IsClipboardFormatAvailable(format) != 0; }

  uint32_t handle_of(uint32_t format) override {
    Session s(*this);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetClipboardData(format)));
  }

  void set_handle(uint32_t format, uint32_t handle) override {
    put(format, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle)));
  }

  int32_t format_count() override { return CountClipboardFormats(); }

  uint32_t format_at(int32_t index) override {
    Session s(*this);
    UINT format = 0;
    // Enumerating from 0 index + 1 times gives the format at index: index 2 gives the third; 0
    // comes back past the end or for a negative index.
    for (int32_t i = 0; i <= index; ++i) {
      format = EnumClipboardFormats(format);
      if (format == 0) break;
    }
    return format;
  }

 private:
  // Keeps the clipboard open while a member works with it.
  struct Session {
    explicit Session(Win32Clipboard& c) : c_(c) { c_.open(); }
    ~Session() { c_.close(); }
    Win32Clipboard& c_;
  };

  void put(UINT format, HANDLE data) {
    Session s(*this);
    // Empties only once per open, so several formats set within one open all stay on the
    // clipboard.
    if (!emptied_) {
      EmptyClipboard();
      emptied_ = true;
    }
    SetClipboardData(format, data);
  }

  static HWND window() {
    // Created once on first use, as a message-only window, and kept for the life of the process.
    static HWND hidden = CreateWindowExA(0, "STATIC", "tailrun clipboard", 0, 0, 0, 0, 0,
                                         HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
    return hidden;
  }

  int opens_ = 0;
  bool emptied_ = false;
};

}  // namespace

Clipboard* system_clipboard() {
  static Win32Clipboard clipboard;
  return &clipboard;
}

}  // namespace tailrun::os
