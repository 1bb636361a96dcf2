/*
 * Implements the COM objects an embedded OLE object calls back into. ClientSite passes the
 * client-site, in-place-site and advise-sink notifications to its OleSite. When the object asks
 * for its window context, ClientSite hands out a new InPlaceFrame for the control's top-level
 * window. Both count references with interlocked operations, start at 1 for their creator and
 * delete themselves when the count reaches zero. Callbacks that need the control test owner_
 * first, so after detach() they answer with a default or E_UNEXPECTED.
 */
#include "ui/ole_client_site.hpp"

#include <new>

#include "ui/guard.hpp"
#include "ui/ole_site.hpp"

namespace tailrun::ui {

// ---- the frame

HRESULT InPlaceFrame::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  // The four interfaces form one inheritance chain, so the same pointer serves each of them.
  if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow ||
      iid == IID_IOleInPlaceFrame) {
    *out = static_cast<IOleInPlaceFrame*>(this);
    // The pointer handed out carries a reference, which the caller must Release.
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG InPlaceFrame::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG InPlaceFrame::Release() {
  const LONG n = InterlockedDecrement(&references_);
  // The destructor is private, so Release is the only way an instance ends.
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

HRESULT InPlaceFrame::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = window_;
  return S_OK;
}

// The control has no menu bar: the server's menus are not merged.
HRESULT InPlaceFrame::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS widths) {
  if (widths != nullptr)
    for (LONG& width : widths->width) width = 0;
  return S_OK;
}

// ---- the client site

HRESULT ClientSite::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  // IUnknown resolves through IOleClientSite, so every IUnknown query yields the same identity.
  // Each other base needs its own cast, since each has its own vtable pointer.
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *out = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *out = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IAdviseSink) {
    *out = static_cast<IAdviseSink*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG ClientSite::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG ClientSite::Release() {
  const LONG n = InterlockedDecrement(&references_);
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

// Returns E_UNEXPECTED after detach().
HRESULT ClientSite::SaveObject() { return owner_ ? owner_->save_object() : E_UNEXPECTED; }

HRESULT ClientSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker != nullptr) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT ClientSite::GetContainer(IOleContainer** container) {
  // The out pointer is set to null before the failure, as callers may read it either way.
  if (container != nullptr) *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT ClientSite::OnShowWindow(BOOL show) {
  if (owner_ != nullptr) owner_->object_shown(show != FALSE);
  return S_OK;
}

HRESULT ClientSite::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = owner_ ? owner_->handle() : nullptr;
  // Returns E_FAIL while the control has no window, or after detach().
  return *window ? S_OK : E_FAIL;
}

HRESULT ClientSite::CanInPlaceActivate() {
  // S_FALSE declines in-place activation when the control forbids it, has no window, or is gone.
  return owner_ && owner_->allow_in_place && owner_->handle() ? S_OK : S_FALSE;
}

HRESULT ClientSite::OnInPlaceActivate() {
  if (owner_ == nullptr) return E_UNEXPECTED;
  owner_->in_place_active(true);
  return S_OK;
}

HRESULT ClientSite::OnUIActivate() {
  if (owner_ == nullptr) return E_UNEXPECTED;
  owner_->ui_active(true);
  return S_OK;
}

HRESULT ClientSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                     LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (frame == nullptr || doc == nullptr || position == nullptr || clip == nullptr ||
      info == nullptr)
    return E_POINTER;
  *frame = nullptr;
  *doc = nullptr;
  if (owner_ == nullptr || owner_->handle() == nullptr) return E_UNEXPECTED;
  // The frame handed out is the control's top-level window, not the control itself.
  HWND top = GetAncestor(owner_->handle(), GA_ROOT);
  *frame = new (std::nothrow) InPlaceFrame(top);  // no exception may reach the server
  if (*frame == nullptr) return E_OUTOFMEMORY;
  *position = owner_->object_rect();
  GetClientRect(owner_->handle(), clip);
  info->fMDIApp = FALSE;
  info->hwndFrame = top;
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT ClientSite::OnUIDeactivate(BOOL) {
  if (owner_ != nullptr) owner_->ui_active(false);
  return S_OK;
}

HRESULT ClientSite::OnInPlaceDeactivate() {
  if (owner_ != nullptr) owner_->in_place_active(false);
  return S_OK;
}

HRESULT ClientSite::DeactivateAndUndo() {
  if (owner_ != nullptr && owner_->in_place_object() != nullptr)
    owner_->in_place_object()->UIDeactivate();
  return S_OK;
}

// The move handler runs program code, whose errors stay on our side.
HRESULT ClientSite::OnPosRectChange(LPCRECT position) {
  if (owner_ == nullptr || position == nullptr) return E_UNEXPECTED;
  try {
    EntryScope entry;
    owner_->object_moved(*position);
  } catch (...) {
    // The error is turned into an HRESULT for the server.
    return E_UNEXPECTED;
  }
  return S_OK;
}

void ClientSite::OnDataChange(FORMATETC*, STGMEDIUM*) {
  if (owner_ != nullptr) owner_->object_changed();
}

void ClientSite::OnViewChange(DWORD, LONG) {
  if (owner_ != nullptr) owner_->view_changed();
}

// Reports the object as hidden and asks the control to redraw it.
void ClientSite::OnClose() {
  if (owner_ == nullptr) return;
  owner_->object_shown(false);
  owner_->view_changed();
}

}  // namespace tailrun::ui
