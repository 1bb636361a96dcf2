// Texts between the runtime's ANSI strings and COM's wide strings, and the
// error texts of COM results.
#include <cstdio>

#include "base/error.hpp"
#include "os/win32/com_object_win32.hpp"

namespace tailrun::os {

std::wstring wide_text(const std::string& text) {
  // The conversion calls fail on zero length, so empty text returns early.
  if (text.empty()) return {};
  // The first call measures and the second converts into a buffer of that size.
  const int n =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string ansi_text(const wchar_t* text, int length) {
  if (text == nullptr || length <= 0) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), n, nullptr, nullptr);
  return out;
}

std::string ansi_text(BSTR text) {
  // The BSTR's own length is used, so embedded nulls are kept and no terminator is needed.
  return text == nullptr ? std::string() : ansi_text(text, static_cast<int>(SysStringLen(text)));
}

namespace {

// Texts for the results automation meets most, where the system has none.
struct KnownError {
  HRESULT hr;
  const char* text;
};
constexpr KnownError kKnownErrors[] = {
    {CO_E_CLASSSTRING, "Invalid class string"},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {CO_E_SERVER_EXEC_FAILURE, "Server execution failed"},
    {MK_E_UNAVAILABLE, "Operation unavailable"},
    {E_NOINTERFACE, "No such interface supported"},
    {DISP_E_UNKNOWNNAME, "Unknown name"},
    {DISP_E_MEMBERNOTFOUND, "Member not found"},
    {DISP_E_TYPEMISMATCH, "Type mismatch"},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters"},
    {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional"},
    {DISP_E_PARAMNOTFOUND, "Parameter not found"},
    {DISP_E_BADINDEX, "Invalid index"},
    {DISP_E_OVERFLOW, "Out of present range"},
    {DISP_E_BADVARTYPE, "Bad variable type"},
    {DISP_E_EXCEPTION, "Exception occurred"},
};

std::string known_error_text(HRESULT hr) {
  for (const KnownError& e : kKnownErrors)
    if (e.hr == hr) return e.text;
  return {};
}

}  // namespace

std::string com_error_text(HRESULT hr) {
  char* buffer = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  // n is 0 when FormatMessage finds nothing, leaving the text empty.
  std::string text(buffer != nullptr ? buffer : "", n);
  if (buffer != nullptr) LocalFree(buffer);
  // Trailing line ends, spaces and full stops are trimmed so the text fits inside a sentence.
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  if (text.empty()) text = known_error_text(hr);
  char code[32];
  std::snprintf(code, sizeof code, "OLE error 0x%08lX", static_cast<unsigned long>(hr));
  // code + 10 skips "OLE error ", so a found text reads like "Class not registered (0x80040154)";
  // with no text the whole "OLE error 0x80040154" is returned.
  return text.empty() ? std::string(code) : text + " (" + (code + 10) + ")";
}

void raise_com_error(const std::string& context, HRESULT hr) {
  raise(context + ": " + com_error_text(hr));
}

}  // namespace tailrun::os
