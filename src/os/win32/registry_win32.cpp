// The registry on Windows, with the rules of the platform's registry class:
// keys relative to the open key or, after a leading backslash, to the root
// key; every key opened with full access.
#include <windows.h>

#include "base/error.hpp"
#include "os/registry.hpp"

namespace tailrun::os {

namespace {

// Root and open keys travel as 32-bit numbers; these casts turn a number into a key handle and
// back, keeping only the low 32 bits.
HKEY as_key(uint32_t k) { return reinterpret_cast<HKEY>(static_cast<uintptr_t>(k)); }
uint32_t as_number(HKEY k) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(k)); }

// A name is relative unless its first character is a backslash; an empty name is relative, so it
// names the base key itself.
bool is_relative(const std::string& key) { return key.empty() || key[0] != '\\'; }

// Only the four value kinds of the registry interface are mapped; any other stored type reads as
// Unknown, and writing Unknown stores REG_NONE.
RegistryData data_of(DWORD type) {
  switch (type) {
    case REG_SZ:
      return RegistryData::String;
    case REG_EXPAND_SZ:
      return RegistryData::ExpandString;
    case REG_DWORD:
      return RegistryData::Integer;
    case REG_BINARY:
      return RegistryData::Binary;
    default:
      return RegistryData::Unknown;
  }
}

DWORD type_of(RegistryData data) {
  switch (data) {
    case RegistryData::String:
      return REG_SZ;
    case RegistryData::ExpandString:
      return REG_EXPAND_SZ;
    case RegistryData::Integer:
      return REG_DWORD;
    case RegistryData::Binary:
      return REG_BINARY;
    default:
      return REG_NONE;
  }
}

// Lists subkey names, or value names when values is true, by index from zero until the first call
// that does not succeed, normally ERROR_NO_MORE_ITEMS.
std::vector<std::string> enumerate(HKEY key, bool values) {
  std::vector<std::string> names;
  char name[16384];
  for (DWORD i = 0;; ++i) {
    // Reset on every pass because each call overwrites it with the length of the returned name,
    // without the terminator.
    DWORD n = sizeof name;
    const LONG r = values ? RegEnumValueA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr)
                          : RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr);
    if (r != ERROR_SUCCESS) break;
    names.emplace_back(name, n);
  }
  return names;
}

// Deletes a key's subkeys, then the key.
bool delete_tree(HKEY parent, const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    // The names are all collected before any deletion, so removing subkeys cannot shift the
    // indices being walked; each subkey is emptied recursively first, since RegDeleteKeyA removes
    // only keys without subkeys.
    for (const std::string& sub : enumerate(key, false)) delete_tree(key, sub);
    RegCloseKey(key);
  }
  // Attempted even when the key could not be opened; the result reports only this last deletion.
  return RegDeleteKeyA(parent, name.c_str()) == ERROR_SUCCESS;
}

// Copies every value and subkey of `from` into `to`.
void copy_tree(HKEY from, HKEY to) {
  for (const std::string& name : enumerate(from, true)) {
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only learns the type and byte size; a value that cannot
    // be queried is skipped.
    if (RegQueryValueExA(from, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      continue;
    // Values are copied byte for byte with their stored type, so unknown types come across
    // unchanged.
    std::string data(size, '\0');
    if (RegQueryValueExA(from, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &size) == ERROR_SUCCESS)
      RegSetValueExA(to, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()), size);
  }
  for (const std::string& name : enumerate(from, false)) {
    HKEY sub_from = nullptr, sub_to = nullptr;
    // Each subkey is opened read-only on the source side and created, or opened if present, on the
    // target, then copied recursively; a subkey failing either step is skipped.
    if (RegOpenKeyExA(from, name.c_str(), 0, KEY_READ, &sub_from) != ERROR_SUCCESS) continue;
    if (RegCreateKeyExA(to, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub_to,
                        nullptr) == ERROR_SUCCESS) {
      copy_tree(sub_from, sub_to);
      RegCloseKey(sub_to);
    }
    RegCloseKey(sub_from);
  }
}

// Holds one root key and at most one open key; relative names resolve against the open key when
// there is one, otherwise against the root, and path_ holds the open key's path from the root.
class Win32Registry final : public Registry {
 public:
  ~Win32Registry() override {
    close_key();
    close_root();
  }

  uint32_t root_key() const override { return as_number(root_); }
  // Any open key and a connected remote root are closed first; a root set here is never closed
  // later, since connected_ stays false.
  void set_root_key(uint32_t key) override {
    close_key();
    close_root();
    root_ = as_key(key);
  }
  uint32_t current_key() const override { return as_number(current_); }
  std::string current_path() const override { return path_; }

  bool open_key(const std::string& key, bool create) override {
    HKEY opened = nullptr;
    const bool ok = open_from(key, create, KEY_ALL_ACCESS, opened);
    // Computed before close_key because joined_path and open_from read current_ and path_, which
    // close_key resets.
    const std::string path = joined_path(key);
    close_key();  // after a failure too: no key is left open
    if (!ok) return false;
    current_ = opened;
    path_ = path;
    return true;
  }

  void close_key() override {
    if (current_ != nullptr) RegCloseKey(current_);
    current_ = nullptr;
    path_.clear();
  }

  bool create_key(const std::string& key) override {
    HKEY made = nullptr;
    if (!open_from(key, true, KEY_ALL_ACCESS, made)) return false;
    RegCloseKey(made);
    return true;
  }

  bool delete_key(const std::string& key) override {
    // For an absolute name the backslash is dropped and the deletion starts at the root, as in
    // open_from.
    const std::string name = is_relative(key) ? key : key.substr(1);
    return delete_tree(is_relative(key) ? base() : root_, name);
  }

  bool key_exists(const std::string& key) override {
    HKEY k = nullptr;
    if (!open_from(key, false, KEY_READ, k)) return false;
    RegCloseKey(k);
    return true;
  }

  bool has_subkeys() override {
    DWORD count = 0;
    // The fifth argument receives the base key's subkey count; a failed query answers false.
    return RegQueryInfoKeyA(base(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           count > 0;
  }

  void move_key(const std::string& from, const std::string& to, bool remove) override {
    // Nothing happens when the source is missing or the target already exists, so an existing key
    // is never merged into.
    if (!key_exists(from) || key_exists(to)) return;
    HKEY source = nullptr, target = nullptr;
    if (!open_from(from, false, KEY_READ, source)) return;
    if (open_from(to, true, KEY_ALL_ACCESS, target)) {
      copy_tree(source, target);
      RegCloseKey(target);
    }
    RegCloseKey(source);
    // Deletion runs after the copy and does not depend on whether the copy took place.
    if (remove) delete_key(from);
  }

  bool connect(const std::string& machine) override {
    HKEY remote = nullptr;
    // Connects to the same predefined root on the named machine; on failure the current keys stay
    // as they were.
    if (RegConnectRegistryA(machine.c_str(), root_, &remote) != ERROR_SUCCESS) return false;
    close_key();
    close_root();
    root_ = remote;
    // Marks the root as a handle this object opened, so close_root and the destructor close it.
    connected_ = true;
    return true;
  }

  std::vector<std::string> key_names() override { return enumerate(base(), false); }
  std::vector<std::string> value_names() override { return enumerate(base(), true); }

  bool read_value(const std::string& name, RegistryData& type, std::string& data) override {
    DWORD t = 0, size = 0;
    if (RegQueryValueExA(base(), name.c_str(), nullptr, &t, nullptr, &size) != ERROR_SUCCESS)
      return false;
    // Sized from the first query; the second writes the data and stores its actual length back
    // into size, to which data is trimmed.
    data.assign(size, '\0');
    if (RegQueryValueExA(base(), name.c_str(), nullptr, &t, reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS)
      return false;
    data.resize(size);
    type = data_of(t);
    return true;
  }

  void write_value(const std::string& name, RegistryData type, const std::string& data) override {
    // Exactly data.size() bytes are stored, with no terminator added; a failure raises instead of
    // returning false.
    if (RegSetValueExA(base(), name.c_str(), 0, type_of(type),
                       reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size())) != ERROR_SUCCESS)
      raise("Failed to set data for '" + name + "'");
  }

  bool delete_value(const std::string& name) override {
    return RegDeleteValueA(base(), name.c_str()) == ERROR_SUCCESS;
  }

 private:
  // Where relative names start: the open key, or the root key.
  HKEY base() const { return current_ != nullptr ? current_ : root_; }

  bool open_from(const std::string& key, bool create, REGSAM access, HKEY& out) const {
    // Picks the starting handle and the name without its leading backslash; with create, an
    // existing key is opened as well as a new one made.
    const HKEY from = is_relative(key) ? base() : root_;
    const std::string name = is_relative(key) ? key : key.substr(1);
    if (create)
      return RegCreateKeyExA(from, name.c_str(), 0, nullptr, 0, access, nullptr, &out, nullptr) ==
             ERROR_SUCCESS;
    return RegOpenKeyExA(from, name.c_str(), 0, access, &out) == ERROR_SUCCESS;
  }

  // Path of a key from the root. Example: with "Software" open, "App" gives "Software\App"; "\X\Y"
  // gives "X\Y"; with no key open, "App" stays "App".
  std::string joined_path(const std::string& key) const {
    if (!is_relative(key)) return key.substr(1);
    if (path_.empty() || current_ == nullptr) return key;
    return path_ + "\\" + key;
  }

  void close_root() {
    // Only a connected remote root is closed; a root set by number is left alone.
    if (connected_) RegCloseKey(root_);
    connected_ = false;
  }

  // Starts at the root numbered kCurrentUserKey, not connected, with no key open.
  HKEY root_ = as_key(kCurrentUserKey);
  HKEY current_ = nullptr;
  std::string path_;
  bool connected_ = false;
};

}  // namespace

std::unique_ptr<Registry> open_registry() { return std::make_unique<Win32Registry>(); }

}  // namespace tailrun::os
