// Member lookup and IDispatch::Invoke: arguments become variants (in reverse
// order, as COM wants them), results come back as numbers, texts or objects,
// and a failure carries the server's own error text.
#include <vector>

#include "base/error.hpp"
#include "os/win32/com_object_win32.hpp"

namespace tailrun::os {

namespace {

// object must be a DispatchObject; the static cast does not check.
IDispatch* dispatch_of(AutomationObject& object) {
  return static_cast<DispatchObject&>(object).get();
}

// The variants of the arguments, last argument first; texts are freed with it.
class ArgumentVariants {
 public:
  // Argument 0 lands in the last slot: for (a, b, c) the array is {c, b, a}.
  explicit ArgumentVariants(std::span<const AutomationArgument> arguments)
      : variants_(arguments.size()) {
    const size_t n = arguments.size();
    for (size_t i = 0; i < n; ++i) set(variants_[n - 1 - i], arguments[i]);
  }
  ~ArgumentVariants() {
    // Only texts were allocated here; object arguments hold the caller's pointer without an added
    // reference, so clearing them would release a reference this class never took.
    for (VARIANTARG& v : variants_)
      if (V_VT(&v) == VT_BSTR) VariantClear(&v);
  }
  ArgumentVariants(const ArgumentVariants&) = delete;
  ArgumentVariants& operator=(const ArgumentVariants&) = delete;

  VARIANTARG* data() { return variants_.data(); }

 private:
  static void set(VARIANTARG& v, const AutomationArgument& a) {
    VariantInit(&v);
    switch (a.type) {
      case ArgumentType::Int32:
        V_VT(&v) = VT_I4;
        V_I4(&v) = a.int32;
        break;
      case ArgumentType::Double:
        V_VT(&v) = VT_R8;
        V_R8(&v) = a.number;
        break;
      case ArgumentType::Object:  // the caller keeps its reference during the call
        V_VT(&v) = VT_DISPATCH;
        V_DISPATCH(&v) = a.object ? dispatch_of(*a.object) : nullptr;
        break;
      case ArgumentType::Text: {
        const std::wstring text = wide_text(a.text);
        V_VT(&v) = VT_BSTR;
        // The length is passed, so the whole converted text goes in, embedded nulls too.
        V_BSTR(&v) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        break;
      }
    }
  }
  std::vector<VARIANTARG> variants_;
};

// "source: description" from the server's exception record, freeing it.
std::string exception_text(EXCEPINFO& info) {
  // The deferred fill runs before any field is read, so a server that fills the record only on
  // request still gives its text.
  if (info.pfnDeferredFillIn != nullptr) info.pfnDeferredFillIn(&info);
  const std::string source = ansi_text(info.bstrSource);
  const std::string description = ansi_text(info.bstrDescription);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  // SysFreeString ignores null, so fields the server left empty need no check.
  SysFreeString(info.bstrHelpFile);
  if (!description.empty()) return source.empty() ? description : source + ": " + description;
  // Without a description the code comes from scode, or from wCode as an interface-facility
  // failure: wCode 1000 gives 0x800403E8.
  const HRESULT code = info.scode != 0 ? info.scode : MAKE_HRESULT(1, FACILITY_ITF, info.wCode);
  return source.empty() ? com_error_text(code) : source + ": " + com_error_text(code);
}

[[noreturn]] void raise_invoke_error(const std::string& name, HRESULT hr, EXCEPINFO& info,
                                     UINT bad_argument, size_t count) {
  if (hr == DISP_E_EXCEPTION) raise(exception_text(info));
  std::string text = "OLE call '" + name + "' failed: " + com_error_text(hr);
  // bad_argument indexes the reversed array, so count - bad_argument is the 1-based position in
  // caller order: with 3 arguments, index 0 is argument 3.
  if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND) && bad_argument < count)
    text += " (argument " + std::to_string(count - bad_argument) + ")";
  raise(text);
}

AutomationResult result_of(VARIANT& value) {
  AutomationResult r;
  r.variant_type = V_VT(&value);
  switch (V_VT(&value)) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR:
      return r;
    case VT_BSTR:
      r.kind = AutomationResult::Kind::Text;
      r.text = ansi_text(V_BSTR(&value));
      return r;
    case VT_BOOL:
      r.kind = AutomationResult::Kind::Number;
      // True becomes -1 and false 0.
      r.number = V_BOOL(&value) ? -1 : 0;
      return r;
    case VT_DISPATCH:
      if (V_DISPATCH(&value) == nullptr) return r;
      // The caller clears the variant afterwards, so the object takes a reference of its own.
      V_DISPATCH(&value)->AddRef();
      r.kind = AutomationResult::Kind::Object;
      r.object = std::make_shared<DispatchObject>(V_DISPATCH(&value));
      return r;
    case VT_UNKNOWN: {
      IDispatch* dispatch = nullptr;
      // A null or non-dispatch unknown gives no object; a successful query already adds the
      // reference the object keeps.
      if (V_UNKNOWN(&value) == nullptr || FAILED(V_UNKNOWN(&value)->QueryInterface(
                                              IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return r;
      r.kind = AutomationResult::Kind::Object;
      r.object = std::make_shared<DispatchObject>(dispatch);
      return r;
    }
    default:
      break;
  }
  // Every other number (integers of any width, currency, decimals, dates as
  // their day count) through the system's conversion; arrays give nothing.
  VARIANT number;
  VariantInit(&number);
  // A failed conversion, arrays among them, leaves r with its default kind and only variant_type
  // set.
  if (SUCCEEDED(VariantChangeType(&number, &value, 0, VT_R8))) {
    r.kind = AutomationResult::Kind::Number;
    r.number = V_R8(&number);
  }
  VariantClear(&number);
  return r;
}

}  // namespace

int32_t automation_member_id(AutomationObject& object, const std::string& name) {
  std::wstring text = wide_text(name);
  LPOLESTR names[] = {text.data()};
  DISPID id = DISPID_UNKNOWN;
  const HRESULT hr = dispatch_of(object)->GetIDsOfNames(IID_NULL, names, 1, GetThreadLocale(), &id);
  // An unknown name is not raised: id stays DISPID_UNKNOWN and is returned for the caller to act
  // on.
  if (FAILED(hr) && hr != DISP_E_UNKNOWNNAME)
    raise_com_error("OLE name '" + name + "' cannot be looked up", hr);
  return id;
}

AutomationResult automation_invoke(AutomationObject& object, int32_t id, uint16_t kind,
                                   std::span<const AutomationArgument> arguments, bool want_result,
                                   const std::string& name) {
  ArgumentVariants variants(arguments);
  DISPID put_id = DISPID_PROPERTYPUT;
  // A property put needs its value named DISPID_PROPERTYPUT; with no arguments there is no value
  // to name.
  const bool put = (kind & (kPropertyPut | kPropertyPutRef)) != 0 && !arguments.empty();
  DISPPARAMS parameters{variants.data(), put ? &put_id : nullptr,
                        static_cast<UINT>(arguments.size()), put ? 1u : 0u};
  VARIANT result;
  VariantInit(&result);
  // Zeroed so exception_text sees null texts and no deferred fill when the server fills nothing.
  EXCEPINFO info{};
  UINT bad_argument = 0;
  const HRESULT hr = dispatch_of(object)->Invoke(
      id, IID_NULL, 0, kind, &parameters, want_result ? &result : nullptr, &info, &bad_argument);
  if (FAILED(hr)) {
    VariantClear(&result);
    raise_invoke_error(name, hr, info, bad_argument, arguments.size());
  }
  AutomationResult r;
  if (want_result) {
    VARIANT value;
    VariantInit(&value);
    // VariantCopyInd follows a by-reference result to its value, so result_of sees the value
    // itself.
    if (SUCCEEDED(VariantCopyInd(&value, &result))) r = result_of(value);
    VariantClear(&value);
  }
  VariantClear(&result);
  return r;
}

}  // namespace tailrun::os
