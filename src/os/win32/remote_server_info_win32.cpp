/*
 * Describes a COM creation on another machine: the constructor fills a server record with the
 * machine name and a request for Windows NT authentication with packet privacy and impersonation,
 * and secure_proxy sets the same blanket on a returned proxy.
 */
#include "os/win32/remote_server_info_win32.hpp"

#include "base/error.hpp"
#include "os/win32/com_object_win32.hpp"

namespace tailrun::os {

RemoteServerInfo::RemoteServerInfo(std::wstring name) : machine(std::move(name)) {
  auth.dwAuthnSvc = RPC_C_AUTHN_WINNT;
  auth.dwAuthzSvc = RPC_C_AUTHZ_NONE;
  auth.pwszServerPrincName = nullptr;
  auth.dwAuthnLevel = RPC_C_AUTHN_LEVEL_PKT_PRIVACY;
  auth.dwImpersonationLevel = RPC_C_IMP_LEVEL_IMPERSONATE;
  auth.pAuthIdentityData = nullptr;
  auth.dwCapabilities = EOAC_NONE;
  // Points into this object's own machine and auth members, so the record stays valid only while
  // this object lives in place; copying is deleted.
  server.pwszName = machine.data();
  server.pAuthInfo = &auth;
}

void secure_proxy(IUnknown* proxy) {
  const HRESULT hr = CoSetProxyBlanket(proxy, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                                       RPC_C_AUTHN_LEVEL_PKT_PRIVACY, RPC_C_IMP_LEVEL_IMPERSONATE,
                                       nullptr, EOAC_NONE);
  if (FAILED(hr) && hr != E_NOINTERFACE) raise_com_error("Cannot secure the OLE connection", hr);
}

}  // namespace tailrun::os
