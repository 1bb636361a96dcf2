// Creating automation objects: by class, on another computer, or by
// attaching to a running instance. A class identifier in braces is used
// directly, so classes without a programmatic identifier can be made too.
#include <cstring>

#include "base/error.hpp"
#include "os/win32/com_object_win32.hpp"
#include "os/win32/remote_server_info_win32.hpp"

namespace tailrun::os {

namespace {

// Counts successes only, S_FALSE included since SUCCEEDED accepts it, so stop_automation calls
// OleUninitialize as many times.
int automation_starts = 0;  // successful OleInitialize calls not yet undone

// Takes over the caller's reference to unknown and releases it whether or not the query succeeds;
// a queried IDispatch reference goes to the DispatchObject.
AutomationRef dispatch_of(IUnknown* unknown, const std::string& context) {
  IDispatch* dispatch = nullptr;
  const HRESULT hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  unknown->Release();
  if (FAILED(hr)) raise_com_error(context, hr);
  return std::make_shared<DispatchObject>(dispatch);
}

}  // namespace

CLSID class_of(const std::string& class_text, ClassId& id) {
  const std::wstring text = wide_text(class_text);
  CLSID clsid{};
  // A leading brace picks CLSIDFromString, anything else is looked up as a programmatic
  // identifier; failure raises before id is written.
  const bool braced = !class_text.empty() && class_text[0] == '{';
  const HRESULT hr =
      braced ? CLSIDFromString(text.c_str(), &clsid) : CLSIDFromProgID(text.c_str(), &clsid);
  if (FAILED(hr)) raise_com_error("Invalid class '" + class_text + "'", hr);
  std::memcpy(id.data(), &clsid, sizeof clsid);
  return clsid;
}

AutomationRef create_automation(const std::string& class_text, ClassId& id) {
  const CLSID clsid = class_of(class_text, id);
  IDispatch* dispatch = nullptr;
  // Only in-process and local servers here; remote creation is create_remote_automation's.
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                      IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (FAILED(hr)) raise_com_error("Cannot create OLE object '" + class_text + "'", hr);
  return std::make_shared<DispatchObject>(dispatch);
}

AutomationRef create_remote_automation(const std::string& machine, const std::string& class_text,
                                       ClassId& id) {
  const CLSID clsid = class_of(class_text, id);
  const std::string context = "Cannot create OLE object '" + class_text + "' on '" + machine + "'";
  RemoteServerInfo info(wide_text(machine));
  // Only IUnknown is asked for; IDispatch is queried afterwards through dispatch_of.
  MULTI_QI query{&IID_IUnknown, nullptr, S_OK};
  HRESULT hr = CoCreateInstanceEx(clsid, nullptr,
                                  CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
                                  &info.server, 1, &query);
  // CoCreateInstanceEx can succeed overall while the interface query failed, so the query's own
  // result decides.
  if (SUCCEEDED(hr)) hr = query.hr;
  if (FAILED(hr)) raise_com_error(context, hr);
  IUnknown* unknown = query.pItf;
  // If securing throws, the reference is released here, as nothing else owns it yet.
  try {
    secure_proxy(unknown);
  } catch (...) {
    unknown->Release();
    throw;
  }
  AutomationRef object = dispatch_of(unknown, context);
  // The IDispatch is passed through secure_proxy as well; if that throws, the shared pointer
  // releases it.
  secure_proxy(static_cast<DispatchObject&>(*object).get());
  return object;
}

AutomationRef active_automation(const std::string& class_text, ClassId& id) {
  const CLSID clsid = class_of(class_text, id);
  IUnknown* unknown = nullptr;
  // unknown then goes to dispatch_of, which releases it.
  const HRESULT hr = GetActiveObject(clsid, nullptr, &unknown);
  if (FAILED(hr)) raise_com_error("No running OLE object of '" + class_text + "'", hr);
  return dispatch_of(unknown, "No running OLE object of '" + class_text + "'");
}

void start_automation() {
  if (SUCCEEDED(OleInitialize(nullptr))) ++automation_starts;
}

void stop_automation() {
  // Calls beyond the counted starts do nothing.
  if (automation_starts == 0) return;
  --automation_starts;
  OleUninitialize();
}

}  // namespace tailrun::os
