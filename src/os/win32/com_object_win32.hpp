// The Windows side of automation objects: an IDispatch reference held by an
// AutomationObject, texts to and from the wide strings COM speaks, and the
// runtime errors made from COM results.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include <string>

#include "os/automation.hpp"

namespace tailrun::os {

class DispatchObject final : public AutomationObject {
 public:
  // Takes over one reference to `dispatch`.
  explicit DispatchObject(IDispatch* dispatch) : dispatch_(dispatch) {}
  ~DispatchObject() override { dispatch_->Release(); }
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  IDispatch* get() const { return dispatch_; }

 private:
  IDispatch* dispatch_;
};

// Text in the system's ANSI code page to a wide string and back.
std::wstring wide_text(const std::string& text);
std::string ansi_text(const wchar_t* text, int length);
std::string ansi_text(BSTR text);

// The system's text for a COM result, "OLE error 0x8..." when it has none.
std::string com_error_text(HRESULT hr);
// Raises "<context>: <system text>".
[[noreturn]] void raise_com_error(const std::string& context, HRESULT hr);

// The class a class text names; a text in braces is a class identifier.
CLSID class_of(const std::string& class_text, ClassId& id);

}  // namespace tailrun::os
