// The system registry, as one registry object uses it: a root key, at most
// one open key with its path, and the keys and values reached from them.
// Key names are relative to the open key, or to the root key when they begin
// with a backslash. Where the system has no registry, open_registry gives null.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tailrun::os {

inline constexpr uint32_t kCurrentUserKey = 0x80000001;

// Value types as the registry members number them.
enum class RegistryData : uint8_t {
  Unknown = 0,
  String = 1,
  ExpandString = 2,
  Integer = 3,
  Binary = 4
};

class Registry {
 public:
  virtual ~Registry() = default;

  virtual uint32_t root_key() const = 0;
  virtual void set_root_key(uint32_t key) = 0;  // closes the open key
  virtual uint32_t current_key() const = 0;     // 0 when no key is open
  virtual std::string current_path() const = 0;

  // Opens the key (creating it when asked); after a failure no key is open.
  virtual bool open_key(const std::string& key, bool create) = 0;
  virtual void close_key() = 0;
  virtual bool create_key(const std::string& key) = 0;
  virtual bool delete_key(const std::string& key) = 0;  // with its subkeys
  virtual bool key_exists(const std::string& key) = 0;
  virtual bool has_subkeys() = 0;
  // Copies the key with its values and subkeys, when it exists and the new
  // one does not; then deletes the old one when asked.
  virtual void move_key(const std::string& from, const std::string& to, bool remove) = 0;
  // Connects to another computer's registry under the root key, which the
  // connection then replaces.
  virtual bool connect(const std::string& machine) = 0;

  // The names of the open key's subkeys or values, in the system's order.
  virtual std::vector<std::string> key_names() = 0;
  virtual std::vector<std::string> value_names() = 0;

  // A value of the open key (the root key when none is open): false when it
  // does not exist.
  virtual bool read_value(const std::string& name, RegistryData& type, std::string& data) = 0;
  // Raises "Failed to set data for 'name'" when the system refuses.
  virtual void write_value(const std::string& name, RegistryData type, const std::string& data) = 0;
  virtual bool delete_value(const std::string& name) = 0;
};

std::unique_ptr<Registry> open_registry();

// The system clipboard. Where there is none, system_clipboard gives null.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Opening nests: the clipboard stays open until every open is closed.
  // A failing open raises "Cannot open clipboard".
  virtual void open() = 0;
  virtual void close() = 0;
  virtual void clear() = 0;
  virtual void set_text(const std::string& text) = 0;  // up to its first zero byte
  virtual std::string text() = 0;                      // "" when it holds no text
  virtual bool has_format(uint32_t format) = 0;
  virtual uint32_t handle_of(uint32_t format) = 0;
  virtual void set_handle(uint32_t format, uint32_t handle) = 0;
  virtual int32_t format_count() = 0;
  virtual uint32_t format_at(int32_t index) = 0;  // 0 beyond the last
};

Clipboard* system_clipboard();

}  // namespace tailrun::os
