// Creation on another computer asks for an encrypted, authenticated
// connection: the server description carries packet privacy.
#if defined(_WIN32)
#include <gtest/gtest.h>

#include "os/win32/remote_server_info_win32.hpp"

namespace tailrun::os {
namespace {

TEST(OleRemote, ServerInfoAsksForPacketPrivacy) {
  RemoteServerInfo info(L"other-computer");
  ASSERT_NE(info.server.pAuthInfo, nullptr);
  EXPECT_EQ(info.server.pAuthInfo, &info.auth);
  EXPECT_EQ(info.auth.dwAuthnLevel, static_cast<DWORD>(RPC_C_AUTHN_LEVEL_PKT_PRIVACY));
  EXPECT_EQ(info.auth.dwAuthnSvc, static_cast<DWORD>(RPC_C_AUTHN_WINNT));
  EXPECT_EQ(info.auth.dwImpersonationLevel, static_cast<DWORD>(RPC_C_IMP_LEVEL_IMPERSONATE));
  EXPECT_STREQ(info.server.pwszName, L"other-computer");
}

// An object made in this process is no proxy: securing it is not an error.
TEST(OleRemote, ObjectsInThisProcessNeedNoSecuring) {
  IUnknown* unknown = nullptr;
  ASSERT_HRESULT_SUCCEEDED(
      CreateILockBytesOnHGlobal(nullptr, TRUE, reinterpret_cast<ILockBytes**>(&unknown)));
  EXPECT_NO_THROW(secure_proxy(unknown));
  unknown->Release();
}

}  // namespace
}  // namespace tailrun::os
#endif
