// The server description of a creation on another computer: the computer's
// name and an authentication request for an encrypted, authenticated
// connection (packet privacy), which the returned proxies keep as well.
#pragma once

#include <objbase.h>
#include <windows.h>

#include <string>

namespace tailrun::os {

struct RemoteServerInfo {
  std::wstring machine;
  COAUTHINFO auth{};
  COSERVERINFO server{};

  explicit RemoteServerInfo(std::wstring name);
  RemoteServerInfo(const RemoteServerInfo&) = delete;
  RemoteServerInfo& operator=(const RemoteServerInfo&) = delete;
};

// Sets the same authentication on a proxy. Objects that are no proxies (made
// in this process) have nothing to set; other failures raise.
void secure_proxy(IUnknown* proxy);

}  // namespace tailrun::os
