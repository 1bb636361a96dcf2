// The container control's embedded object: creating it (from a class or
// from the clipboard), its verbs, closing, saving into the control's own
// storage, the clipboard copy, its state, and where it is drawn.
#include <algorithm>

#include "ui/ole_client_site.hpp"
#include "ui/ole_site.hpp"

namespace tailrun::ui {

namespace {

// A compound-file storage in memory for one embedded object.
HRESULT new_storage(IStorage** storage) {
  // The lock bytes allocate their own memory and free it on their last release, so the storage
  // lives only in memory.
  ILockBytes* bytes = nullptr;
  HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
  if (FAILED(hr)) return hr;
  hr = StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                    storage);
  // Our reference goes either way; on success the storage holds the bytes itself.
  bytes->Release();
  return hr;
}

// The object's natural size in screen pixels; false when it gives none.
bool object_extent(IOleObject* object, SIZE& size) {
  SIZEL himetric{};
  if (FAILED(object->GetExtent(DVASPECT_CONTENT, &himetric)) || himetric.cx <= 0 ||
      himetric.cy <= 0)
    return false;
  HDC screen = GetDC(nullptr);
  // Extents come in HIMETRIC, 2540 to the inch: 2540 at 96 dots per inch gives 96 pixels.
  size.cx = MulDiv(himetric.cx, GetDeviceCaps(screen, LOGPIXELSX), 2540);
  size.cy = MulDiv(himetric.cy, GetDeviceCaps(screen, LOGPIXELSY), 2540);
  ReleaseDC(nullptr, screen);
  return true;
}

template <typename I>
void release(I*& p) {
  // Safe on null, and nulls the pointer, so the release paths may run more than once.
  if (p != nullptr) p->Release();
  p = nullptr;
}

}  // namespace

HRESULT OleSite::create(const CLSID& clsid) {
  IStorage* storage = nullptr;
  HRESULT hr = new_storage(&storage);
  if (FAILED(hr)) return hr;
  IOleObject* object = nullptr;
  // OLERENDER_DRAW caches a picture, so the object can be drawn without its server running.
  hr = OleCreate(clsid, IID_IOleObject, OLERENDER_DRAW, nullptr,
                 static_cast<IOleClientSite*>(site_), storage, reinterpret_cast<void**>(&object));
  if (FAILED(hr)) {
    // On success embed owns both the object and the storage; here only the storage needs letting
    // go.
    storage->Release();
    return hr;
  }
  return embed(object, storage);
}

HRESULT OleSite::paste() {
  IDataObject* data = nullptr;
  HRESULT hr = OleGetClipboard(&data);
  if (FAILED(hr)) return hr;
  IStorage* storage = nullptr;
  IOleObject* object = nullptr;
  // S_OK only when the clipboard holds something that can be embedded; other success codes, such
  // as a static picture, end in S_FALSE with nothing embedded.
  hr = OleQueryCreateFromData(data);
  if (hr == S_OK) hr = new_storage(&storage);
  if (hr == S_OK)
    hr = OleCreateFromData(data, IID_IOleObject, OLERENDER_DRAW, nullptr,
                           static_cast<IOleClientSite*>(site_), storage,
                           reinterpret_cast<void**>(&object));
  // The new object no longer needs the clipboard's data object, so it goes on success and failure
  // alike.
  data->Release();
  if (hr != S_OK) {
    release(object);
    release(storage);
    return FAILED(hr) ? hr : S_FALSE;
  }
  return embed(object, storage);
}

// The new object replaces the one held, and learns where it lives.
HRESULT OleSite::embed(IOleObject* object, IStorage* storage) {
  // Drops the previous object, with its connections and storage, before the fields are
  // overwritten.
  release_object();
  object_ = object;
  storage_ = storage;
  object->SetHostNames(L"tailrun", L"tailrun");
  // Marks the object as embedded, so its server is not kept running only for it.
  OleSetContainedObject(object, TRUE);
  IAdviseSink* sink = static_cast<IAdviseSink*>(site_);
  // A zero connection tells release_object to skip Unadvise.
  if (FAILED(object->Advise(sink, &advise_connection_))) advise_connection_ = 0;
  IViewObject* view = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)))) {
    // View advice reaches the site's sink so that redrawn content repaints the control.
    view->SetAdvise(DVASPECT_CONTENT, 0, sink);
    view->Release();
  }
  if (size_mode_ == SizeMode::AutoSize) fit_to_object();
  view_changed();
  return S_OK;
}

void OleSite::release_object() {
  if (object_ == nullptr) return;
  // In-place deactivation comes before Close, while the object still has its window in the
  // control.
  if (in_place_ != nullptr) in_place_->InPlaceDeactivate();
  IOleObject* object = object_;
  // Changes are discarded; close() is the path that saves.
  object->Close(OLECLOSE_NOSAVE);
  if (advise_connection_ != 0) object->Unadvise(advise_connection_);
  advise_connection_ = 0;
  IViewObject* view = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)))) {
    view->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
    view->Release();
  }
  // After this the object no longer calls back into the site, which may outlive it.
  object->SetClientSite(nullptr);
  release(in_place_);
  release(object_);
  release(storage_);
  // state() then reports Empty.
  open_ = in_place_active_ = ui_active_ = false;
  view_changed();
}

HRESULT OleSite::do_verb(LONG verb) {
  if (object_ == nullptr) return OLE_E_BLANK;
  RECT r = object_rect();
  const HRESULT hr =
      object_->DoVerb(verb, nullptr, static_cast<IOleClientSite*>(site_), 0, window_, &r);
  view_changed();
  return hr;
}

// After closing, the object is loaded whatever its server reported.
HRESULT OleSite::close() {
  if (object_ == nullptr) return S_OK;
  const HRESULT hr = object_->Close(OLECLOSE_SAVEIFDIRTY);
  // The object stays held, so state() falls back to Running or Loaded.
  release(in_place_);
  open_ = in_place_active_ = ui_active_ = false;
  view_changed();
  return hr;
}

HRESULT OleSite::update() { return object_ != nullptr ? object_->Update() : S_OK; }

// The object's own snapshot for the clipboard, kept there after the
// control lets it go.
HRESULT OleSite::copy() {
  if (object_ == nullptr) return OLE_E_BLANK;
  IDataObject* data = nullptr;
  HRESULT hr = object_->GetClipboardData(0, &data);
  // Servers need not implement GetClipboardData; the object's own data object serves instead.
  if (FAILED(hr) || data == nullptr)
    hr = object_->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data));
  if (FAILED(hr)) return hr;
  hr = OleSetClipboard(data);
  // The clipboard holds its own reference.
  data->Release();
  if (SUCCEEDED(hr)) hr = OleFlushClipboard();
  return hr;
}

OleState OleSite::state() const {
  if (object_ == nullptr) return OleState::Empty;
  // Checked from most active to least, so a UI-active object never reads as merely in place.
  if (ui_active_) return OleState::UIActive;
  if (in_place_active_) return OleState::InPlaceActive;
  if (open_) return OleState::Open;
  return OleIsRunning(object_) ? OleState::Running : OleState::Loaded;
}

IDispatch* OleSite::dispatch() const {
  IDispatch* d = nullptr;
  if (object_ == nullptr ||
      FAILED(object_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))))
    return nullptr;
  return d;
}

HRESULT OleSite::save_object() {
  if (object_ == nullptr || storage_ == nullptr) return E_UNEXPECTED;
  IPersistStorage* persist = nullptr;
  HRESULT hr = object_->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist));
  if (FAILED(hr)) return hr;
  // TRUE saves into the storage the object was created with.
  hr = OleSave(persist, storage_, TRUE);
  // Takes the object out of its no-scribble state, whatever OleSave returned.
  persist->SaveCompleted(nullptr);
  persist->Release();
  return hr;
}

void OleSite::object_shown(bool open) {
  open_ = open;
  view_changed();
}

void OleSite::in_place_active(bool active) {
  in_place_active_ = active;
  if (!active) ui_active_ = false;
  // Deactivation clears the pointer; activation fetches it afresh from the current object.
  release(in_place_);
  if (active && object_ != nullptr)
    object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&in_place_));
  view_changed();
}

void OleSite::ui_active(bool active) { ui_active_ = active; }

void OleSite::view_changed() {
  if (window_ != nullptr) InvalidateRect(window_, nullptr, TRUE);
}

void OleSite::object_moved(const RECT& position) {
  RECT in_parent = position;
  // The two corners of the rectangle are mapped as two points; without a window the position
  // passes unchanged.
  if (window_ != nullptr) MapWindowPoints(window_, parent_, reinterpret_cast<POINT*>(&in_parent), 2);
  if (events_ != nullptr) events_->on_object_move(in_parent);
  // The control keeps its own bounds, so the object is put back where the size mode draws it.
  place_in_place_object();
}

void OleSite::place_in_place_object() {
  if (in_place_ == nullptr || window_ == nullptr) return;
  RECT position = object_rect(), clip{};
  GetClientRect(window_, &clip);
  // The clip rectangle is the whole client area, so anything beyond it is cut off.
  in_place_->SetObjectRects(&position, &clip);
}

// Clip and auto-size draw the object at its own size in the corner, centre
// in the middle; scale keeps its proportions, stretch fills the control.
RECT OleSite::object_rect() const {
  RECT client{0, 0, bounds_.right - bounds_.left, bounds_.bottom - bounds_.top};
  // Without a window the bounds stand in, border included.
  if (window_ != nullptr) GetClientRect(window_, &client);
  SIZE e{};
  if (object_ == nullptr || size_mode_ == SizeMode::Stretch || !object_extent(object_, e))
    return client;
  const int w = client.right, h = client.bottom;
  switch (size_mode_) {
    case SizeMode::Center:
      // An object larger than the control gets negative offsets and is cut on both sides.
      return RECT{(w - e.cx) / 2, (h - e.cy) / 2, (w - e.cx) / 2 + e.cx, (h - e.cy) / 2 + e.cy};
    case SizeMode::Scale: {
      // The larger of the two shrink factors decides; the rest is centred.
      const bool by_width = static_cast<int64_t>(w) * e.cy <= static_cast<int64_t>(h) * e.cx;
      const int sw = by_width ? w : MulDiv(e.cx, h, e.cy);
      const int sh = by_width ? MulDiv(e.cy, w, e.cx) : h;
      return RECT{(w - sw) / 2, (h - sh) / 2, (w - sw) / 2 + sw, (h - sh) / 2 + sh};
    }
    default:
      // Clip and AutoSize both land here.
      return RECT{0, 0, e.cx, e.cy};
  }
}

void OleSite::set_size_mode(SizeMode mode) {
  size_mode_ = mode;
  if (mode == SizeMode::AutoSize) fit_to_object();
  place_in_place_object();
  view_changed();
}

// The control takes the object's size, its border included.
void OleSite::fit_to_object() {
  SIZE e{};
  if (object_ == nullptr || !object_extent(object_, e)) return;
  // Without a window the border is taken as 2 pixels across.
  int frame = border_style_ == 1 ? 2 : 0;
  if (window_ != nullptr) {
    RECT outer{}, inner{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &inner);
    // The width difference covers both sides, as in a 104-pixel window with a 100-pixel client
    // area giving 4; it is used for the height too.
    frame = (outer.right - outer.left) - inner.right;
  }
  set_bounds(bounds_.left, bounds_.top, e.cx + frame, e.cy + frame);
}

}  // namespace tailrun::ui
