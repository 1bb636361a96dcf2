/* The test server's embeddable document (Tailrun.TestDocument): an object a
   container embeds, draws (a rectangle in its Color), shows in place inside
   the container or open in a window of its own, saves into the container's
   storage, copies to the clipboard, and lets drive through automation with
   the test server's members (test_server.c); a property write marks it
   changed and redraws it. One member of its own, Grow(n), asks the
   container for a position n pixels larger on each side while it is active
   in place. */
#define COBJMACROS
#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include "test_server.h"

/* Class identifier that GetUserClassID, IPersist::GetClassID and IRunnableObject::GetRunningClass
   all report, and that save_into writes into a storage with WriteClassStg so a reader of that
   storage finds the class. */
const CLSID kDocumentClass = {
    0x6b1d0f52, 0x8c1e, 0x4f3a, {0x9a, 0x53, 0x2e, 0x7c, 0x5b, 0x1a, 0x00, 0x03}};
static const wchar_t kWindowClass[] = L"TailrunTestDocument";
static const wchar_t kContents[] = L"Contents";

/* One heap block holds all seven interfaces; each interface field is what callers get as a
   pointer, and DOC maps such a pointer back to the block, so every interface shares the single
   reference count refs and the state below. */
typedef struct Document {
  IOleObject ole;
  IPersistStorage persist;
  IViewObject2 view;
  IDataObject data;
  IOleInPlaceObject in_place;
  IRunnableObject runnable;
  IDispatch dispatch;
  /* Shared by all interfaces; the block is freed when it reaches zero in doc_release. */
  LONG refs;
  Server* server; /* the automation object the document is driven through */
  IOleClientSite* site;
  IAdviseSink* advise;      /* from IOleObject::Advise */
  IAdviseSink* view_advise; /* from IViewObject::SetAdvise */
  IOleInPlaceSite* in_place_site;
  SIZEL extent; /* HIMETRIC */
  /* in_place_active and open are never both left TRUE: open_window deactivates first, and
     activate_in_place is reached only after the caller's DoVerb. running is set by any verb or
     IRunnableObject::Run and cleared only by Close. */
  BOOL dirty, open, in_place_active, ui_active, running;
  HWND window; /* open or in place */
} Document;

/* Turns a pointer to one embedded interface field back into its Document, e.g. DOC(p, view)
   subtracts the offset of view from p. */
#define DOC(p, field) CONTAINING_RECORD(p, Document, field)

static HRESULT doc_query(Document* d, REFIID iid, void** out);
/* Interlocked, so AddRef and Release from different threads do not lose counts. */
static ULONG doc_add_ref(Document* d) { return (ULONG)InterlockedIncrement(&d->refs); }
static void close_windows(Document* d);

/* Takes an IUnknown** because every interface here begins with the IUnknown methods; releasing
   through that view is the same as releasing the real interface. Nulls the field so a later call
   does nothing. */
static void release_site(IUnknown** p) {
  if (*p) IUnknown_Release(*p);
  *p = NULL;
}

/* At zero the windows are closed before the client site is released, because close_open still
   reports OnShowWindow(FALSE) through d->site; the server object is released last of the
   references, then the block and the live_objects count. */
static ULONG doc_release(Document* d) {
  LONG n = InterlockedDecrement(&d->refs);
  if (n == 0) {
    close_windows(d);
    release_site((IUnknown**)&d->site);
    release_site((IUnknown**)&d->advise);
    release_site((IUnknown**)&d->view_advise);
    IDispatch_Release(&d->server->iface);
    HeapFree(GetProcessHeap(), 0, d);
    InterlockedDecrement(&live_objects);
  }
  return (ULONG)n;
}

/* QueryInterface, AddRef and Release of each interface go to the document. */
#define UNKNOWN_OF(prefix, Type, field)                                                \
  static HRESULT WINAPI prefix##_query(Type* p, REFIID iid, void** out) {              \
    return doc_query(DOC(p, field), iid, out);                                         \
  }                                                                                    \
  static ULONG WINAPI prefix##_add_ref(Type* p) { return doc_add_ref(DOC(p, field)); } \
  static ULONG WINAPI prefix##_release(Type* p) { return doc_release(DOC(p, field)); }

/* ---- drawing and its window */

static void draw(Document* d, HDC dc, const RECT* r) {
  /* Colour comes from the server object, so a Color write through dispatch_invoke shows at the
     next paint. */
  HBRUSH brush = CreateSolidBrush(d->server->color);
  FillRect(dc, r, brush);
  DeleteObject(brush);
}

static LRESULT CALLBACK window_procedure(HWND w, UINT message, WPARAM wp, LPARAM lp) {
  /* GWLP_USERDATA is zero until new_window stores the document after CreateWindowExW returns, so
     messages sent during creation go to DefWindowProcW. */
  Document* d = (Document*)GetWindowLongPtrW(w, GWLP_USERDATA);
  if (message == WM_PAINT && d) {
    PAINTSTRUCT ps;
    RECT r;
    HDC dc = BeginPaint(w, &ps);
    GetClientRect(w, &r);
    draw(d, dc, &r);
    EndPaint(w, &ps);
    return 0;
  }
  /* Closing the window goes through IOleObject::Close, which destroys it in close_windows and
     saves a changed document through the client site, rather than letting DefWindowProcW destroy
     it behind the document's back. */
  if (message == WM_CLOSE && d) {
    IOleObject_Close(&d->ole, OLECLOSE_SAVEIFDIRTY);
    return 0;
  }
  return DefWindowProcW(w, message, wp, lp);
}

/* The class is registered on the first call only; if registration fails atom stays zero and the
   next call tries again. The rectangle gives position and size, e.g. {40, 40, 280, 200} makes a
   240 by 160 window at (40, 40). */
static HWND new_window(Document* d, DWORD style, HWND parent, const RECT* r) {
  static ATOM atom = 0;
  if (!atom) {
    WNDCLASSW c;
    ZeroMemory(&c, sizeof c);
    c.lpfnWndProc = window_procedure;
    c.hInstance = this_module;
    c.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    c.lpszClassName = kWindowClass;
    atom = RegisterClassW(&c);
  }
  HWND w = CreateWindowExW(0, kWindowClass, L"Tailrun test document", style, r->left, r->top,
                           r->right - r->left, r->bottom - r->top, parent, NULL, this_module, NULL);
  /* Links the window back to its document for window_procedure. */
  if (w) SetWindowLongPtrW(w, GWLP_USERDATA, (LONG_PTR)d);
  return w;
}

/* The notification carries a FORMATETC with format 0 and an empty TYMED_NULL medium: sinks learn
   that data and view changed, without any data being sent. */
static void changed(Document* d) {
  FORMATETC format = {0, NULL, DVASPECT_CONTENT, -1, TYMED_NULL};
  STGMEDIUM medium = {TYMED_NULL, {NULL}, NULL};
  d->dirty = TRUE;
  if (d->advise) IAdviseSink_OnDataChange(d->advise, &format, &medium);
  if (d->view_advise) IAdviseSink_OnViewChange(d->view_advise, DVASPECT_CONTENT, -1);
  if (d->window) InvalidateRect(d->window, NULL, TRUE);
}

/* ---- showing: in place, or open in a window of its own */

static void deactivate(Document* d) {
  /* UI deactivation is reported before in-place deactivation, and only if the UI was active; it
     runs even when the document is not in place, so ui_active is always cleared. */
  if (d->ui_active && d->in_place_site) IOleInPlaceSite_OnUIDeactivate(d->in_place_site, FALSE);
  d->ui_active = FALSE;
  if (!d->in_place_active) return;
  d->in_place_active = FALSE;
  /* IsWindow guards a window already destroyed elsewhere, such as a child destroyed along with its
     container's window. */
  if (d->window && IsWindow(d->window)) DestroyWindow(d->window);
  d->window = NULL;
  if (d->in_place_site) IOleInPlaceSite_OnInPlaceDeactivate(d->in_place_site);
  /* Drops the reference activate_in_place kept; the site is not used again until the next
     activation. */
  release_site((IUnknown**)&d->in_place_site);
}

static void close_open(Document* d) {
  if (!d->open) return;
  d->open = FALSE;
  if (d->window && IsWindow(d->window)) DestroyWindow(d->window);
  d->window = NULL;
  /* Tells the container the document's own window is gone, matching OnShowWindow(TRUE) in
     open_window. */
  if (d->site) IOleClientSite_OnShowWindow(d->site, FALSE);
}

/* In-place first, then the open window; each step returns early when its state is not set, so
   calling this on a closed document does nothing. */
static void close_windows(Document* d) {
  deactivate(d);
  close_open(d);
}

/* Shown or not, a document whose verb ran is running until it is closed. */
static void run(Document* d) { d->running = TRUE; }

/* Returns FALSE, leaving the document as it was, when there is no site or parent, the site has no
   IOleInPlaceSite, or the site refuses; ole_do_verb then decides whether to open a window instead.
   A second call while in place only performs the UI activation step. */
static BOOL activate_in_place(Document* d, IOleClientSite* site, HWND parent, LPCRECT rect) {
  IOleInPlaceSite* ips = NULL;
  if (!site || !parent ||
      FAILED(IOleClientSite_QueryInterface(site, &IID_IOleInPlaceSite, (void**)&ips)))
    return FALSE;
  if (IOleInPlaceSite_CanInPlaceActivate(ips) != S_OK) {
    IOleInPlaceSite_Release(ips);
    return FALSE;
  }
  if (!d->in_place_active) {
    IOleInPlaceFrame* frame = NULL;
    IOleInPlaceUIWindow* doc = NULL;
    /* position starts as the rectangle DoVerb was given; GetWindowContext may overwrite it with
       the site's own position. */
    RECT position = *rect, clip;
    OLEINPLACEFRAMEINFO info = {sizeof info, FALSE, NULL, NULL, 0};
    /* The parent window of DoVerb is used unless the site's GetWindow supplies its window. */
    HWND host = parent;
    IOleInPlaceSite_OnInPlaceActivate(ips);
    if (SUCCEEDED(IOleInPlaceSite_GetWindowContext(ips, &frame, &doc, &position, &clip, &info))) {
      /* The frame and document window are not used, so their references are dropped at once. */
      if (frame) IOleInPlaceFrame_Release(frame);
      if (doc) IOleInPlaceUIWindow_Release(doc);
    }
    IOleInPlaceSite_GetWindow(ips, &host);
    d->window = new_window(d, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, host, &position);
    /* The reference from QueryInterface is released at the end; this AddRef is the one the
       document keeps until deactivate. */
    d->in_place_site = ips;
    IOleInPlaceSite_AddRef(ips);
    d->in_place_active = TRUE;
  }
  if (!d->ui_active) {
    d->ui_active = TRUE;
    IOleInPlaceSite_OnUIActivate(ips);
  }
  IOleInPlaceSite_Release(ips);
  return TRUE;
}

/* Does nothing if already open. Any in-place window is torn down first, because d->window holds
   one window at a time. The fixed rectangle makes a 240 by 160 top-level window at (40, 40). */
static void open_window(Document* d) {
  RECT r = {40, 40, 280, 200};
  if (d->open) return;
  deactivate(d);
  d->window = new_window(d, WS_OVERLAPPEDWINDOW | WS_VISIBLE, NULL, &r);
  d->open = TRUE;
  if (d->site) {
    /* The container is asked to show the object, then told the document now has its own window. */
    IOleClientSite_ShowObject(d->site);
    IOleClientSite_OnShowWindow(d->site, TRUE);
  }
}

/* ---- IOleObject */

UNKNOWN_OF(ole, IOleObject, ole)

static HRESULT WINAPI ole_set_client_site(IOleObject* p, IOleClientSite* site) {
  Document* d = DOC(p, ole);
  /* AddRef before release, so passing the site already held does not free it in between. A NULL
     site clears the field. */
  if (site) IOleClientSite_AddRef(site);
  release_site((IUnknown**)&d->site);
  d->site = site;
  return S_OK;
}
static HRESULT WINAPI ole_get_client_site(IOleObject* p, IOleClientSite** site) {
  Document* d = DOC(p, ole);
  *site = d->site;
  /* The caller receives its own reference, or NULL when no site is set. */
  if (d->site) IOleClientSite_AddRef(d->site);
  return S_OK;
}
static HRESULT WINAPI ole_set_host_names(IOleObject* p, LPCOLESTR a, LPCOLESTR b) {
  (void)p, (void)a, (void)b;
  return S_OK;
}
/* Windows close first; then, with OLECLOSE_SAVEIFDIRTY, a changed document asks its container to
   save it. OnClose reaches the advise sink only if the document was running, so closing twice
   notifies once. */
static HRESULT WINAPI ole_close(IOleObject* p, DWORD save) {
  Document* d = DOC(p, ole);
  close_windows(d);
  if (save == OLECLOSE_SAVEIFDIRTY && d->dirty && d->site) IOleClientSite_SaveObject(d->site);
  if (d->running && d->advise) IAdviseSink_OnClose(d->advise);
  d->running = FALSE;
  return S_OK;
}
static HRESULT WINAPI ole_set_moniker(IOleObject* p, DWORD w, IMoniker* m) {
  (void)p, (void)w, (void)m;
  return E_NOTIMPL;
}
static HRESULT WINAPI ole_get_moniker(IOleObject* p, DWORD a, DWORD w, IMoniker** m) {
  (void)p, (void)a, (void)w;
  *m = NULL;
  return E_NOTIMPL;
}
static HRESULT WINAPI ole_init_from_data(IOleObject* p, IDataObject* data, BOOL c, DWORD r) {
  (void)p, (void)data, (void)c, (void)r;
  return E_NOTIMPL;
}
static HRESULT WINAPI ole_get_clipboard_data(IOleObject* p, DWORD r, IDataObject** data) {
  (void)p, (void)r;
  *data = NULL;
  return E_NOTIMPL;
}
static HRESULT WINAPI ole_do_verb(IOleObject* p, LONG verb, LPMSG m, IOleClientSite* site,
                                  LONG index, HWND parent, LPCRECT rect) {
  Document* d = DOC(p, ole);
  RECT empty = {0, 0, 0, 0};
  (void)m, (void)index;
  /* With no site given, the one from SetClientSite is used for in-place activation. */
  if (!site) site = d->site;
  /* Every verb, including HIDE and unknown ones, marks the document running before it is handled. */
  run(d);
  switch (verb) {
    case OLEIVERB_HIDE:
      close_windows(d);
      return S_OK;
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
      /* A missing rectangle becomes an empty one, so an in-place window is then created 0 by 0 at
         the origin. */
      if (activate_in_place(d, site, parent, rect ? rect : &empty)) return S_OK;
      /* These two verbs require in-place activation; the others fall back to an open window. */
      if (verb == OLEIVERB_INPLACEACTIVATE || verb == OLEIVERB_UIACTIVATE)
        return OLEOBJ_S_CANNOT_DOVERB_NOW;
      open_window(d);
      return S_OK;
    case OLEIVERB_OPEN:
      open_window(d);
      return S_OK;
    default:
      return OLEOBJ_S_INVALIDVERB;
  }
}
static HRESULT WINAPI ole_enum_verbs(IOleObject* p, IEnumOLEVERB** e) {
  (void)p;
  *e = NULL;
  /* OLE_S_USEREG tells the caller to read the verbs from the registry for this class. */
  return OLE_S_USEREG;
}
static HRESULT WINAPI ole_update(IOleObject* p) {
  (void)p;
  return S_OK;
}
static HRESULT WINAPI ole_is_up_to_date(IOleObject* p) {
  (void)p;
  return S_OK;
}
static HRESULT WINAPI ole_get_user_class_id(IOleObject* p, CLSID* c) {
  (void)p;
  *c = kDocumentClass;
  return S_OK;
}
static HRESULT WINAPI ole_get_user_type(IOleObject* p, DWORD f, LPOLESTR* t) {
  (void)p, (void)f;
  *t = NULL;
  /* The user type name is likewise left to the registry. */
  return OLE_S_USEREG;
}
/* Only the content aspect has an extent; the stored size is not checked and is returned unchanged
   by both GetExtent methods. */
static HRESULT WINAPI ole_set_extent(IOleObject* p, DWORD aspect, SIZEL* size) {
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  DOC(p, ole)->extent = *size;
  return S_OK;
}
static HRESULT WINAPI ole_get_extent(IOleObject* p, DWORD aspect, SIZEL* size) {
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  *size = DOC(p, ole)->extent;
  return S_OK;
}
static HRESULT WINAPI ole_advise(IOleObject* p, IAdviseSink* sink, DWORD* connection) {
  Document* d = DOC(p, ole);
  /* A single advise sink: a second Advise fails until Unadvise, and the connection number is
     always 1. */
  if (d->advise) return E_FAIL; /* one container at a time */
  d->advise = sink;
  IAdviseSink_AddRef(sink);
  *connection = 1;
  return S_OK;
}
static HRESULT WINAPI ole_unadvise(IOleObject* p, DWORD connection) {
  Document* d = DOC(p, ole);
  /* Only connection 1 exists; any other value, or no sink, fails. */
  if (connection != 1 || !d->advise) return OLE_E_NOCONNECTION;
  release_site((IUnknown**)&d->advise);
  return S_OK;
}
static HRESULT WINAPI ole_enum_advise(IOleObject* p, IEnumSTATDATA** e) {
  (void)p;
  *e = NULL;
  return E_NOTIMPL;
}
static HRESULT WINAPI ole_get_misc_status(IOleObject* p, DWORD aspect, DWORD* status) {
  (void)p, (void)aspect;
  *status = 0;
  return S_OK;
}
static HRESULT WINAPI ole_set_color_scheme(IOleObject* p, LOGPALETTE* l) {
  (void)p, (void)l;
  return E_NOTIMPL;
}

static IOleObjectVtbl ole_vtbl = {ole_query,
                                  ole_add_ref,
                                  ole_release,
                                  ole_set_client_site,
                                  ole_get_client_site,
                                  ole_set_host_names,
                                  ole_close,
                                  ole_set_moniker,
                                  ole_get_moniker,
                                  ole_init_from_data,
                                  ole_get_clipboard_data,
                                  ole_do_verb,
                                  ole_enum_verbs,
                                  ole_update,
                                  ole_is_up_to_date,
                                  ole_get_user_class_id,
                                  ole_get_user_type,
                                  ole_set_extent,
                                  ole_get_extent,
                                  ole_advise,
                                  ole_unadvise,
                                  ole_enum_advise,
                                  ole_get_misc_status,
                                  ole_set_color_scheme};

/* ---- IPersistStorage: the colour and the name in one stream */

UNKNOWN_OF(persist, IPersistStorage, persist)

static HRESULT WINAPI persist_get_class_id(IPersistStorage* p, CLSID* c) {
  (void)p;
  *c = kDocumentClass;
  return S_OK;
}
static HRESULT WINAPI persist_is_dirty(IPersistStorage* p) {
  return DOC(p, persist)->dirty ? S_OK : S_FALSE;
}
static HRESULT WINAPI persist_init_new(IPersistStorage* p, IStorage* s) {
  (void)p, (void)s;
  return S_OK;
}
/* The stream holds a COLORREF, a UINT count of wide characters, then that many wide characters
   without terminator; e.g. name "Ab" stores length 2 followed by 4 bytes. A count of 1024 or more
   keeps the current name, but the colour is still taken. */
static HRESULT WINAPI persist_load(IPersistStorage* p, IStorage* s) {
  Server* server = DOC(p, persist)->server;
  IStream* stream = NULL;
  COLORREF color = 0;
  UINT length = 0;
  ULONG got = 0;
  HRESULT hr =
      IStorage_OpenStream(s, kContents, NULL, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
  if (FAILED(hr)) return hr;
  IStream_Read(stream, &color, sizeof color, &got);
  IStream_Read(stream, &length, sizeof length, &got);
  if (length < 1024) {
    BSTR name = SysAllocStringLen(NULL, length);
    IStream_Read(stream, name, length * sizeof(wchar_t), &got);
    SysFreeString(server->name);
    server->name = name;
  }
  /* Loading does not set dirty and sends no change notifications. */
  server->color = color;
  IStream_Release(stream);
  return S_OK;
}
/* Writes the same layout persist_load reads. A NULL name saves length 0 and writes no characters,
   which loads back as an empty string. Saving clears dirty whether or not the storage is the one
   loaded from. */
static HRESULT WINAPI persist_save(IPersistStorage* p, IStorage* s, BOOL same) {
  Document* d = DOC(p, persist);
  IStream* stream = NULL;
  UINT length = d->server->name ? SysStringLen(d->server->name) : 0;
  HRESULT hr = IStorage_CreateStream(s, kContents, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE,
                                     0, 0, &stream);
  (void)same;
  if (FAILED(hr)) return hr;
  IStream_Write(stream, &d->server->color, sizeof d->server->color, NULL);
  IStream_Write(stream, &length, sizeof length, NULL);
  IStream_Write(stream, d->server->name, length * sizeof(wchar_t), NULL);
  IStream_Release(stream);
  d->dirty = FALSE;
  return S_OK;
}
static HRESULT WINAPI persist_save_completed(IPersistStorage* p, IStorage* s) {
  (void)p, (void)s;
  return S_OK;
}
static HRESULT WINAPI persist_hands_off(IPersistStorage* p) {
  (void)p;
  return S_OK;
}

static IPersistStorageVtbl persist_vtbl = {
    persist_query,    persist_add_ref, persist_release, persist_get_class_id,   persist_is_dirty,
    persist_init_new, persist_load,    persist_save,    persist_save_completed, persist_hands_off};

/* ---- IViewObject2 */

UNKNOWN_OF(view, IViewObject2, view)

static HRESULT WINAPI view_draw(IViewObject2* p, DWORD aspect, LONG index, void* a,
                                DVTARGETDEVICE* t, HDC target, HDC dc, LPCRECTL bounds, LPCRECTL w,
                                BOOL(STDMETHODCALLTYPE* go)(ULONG_PTR), ULONG_PTR c) {
  /* Draws only the content aspect, filling exactly the bounds rectangle; the target device, the
     window rectangle and the continue callback are ignored. */
  RECT r;
  (void)index, (void)a, (void)t, (void)target, (void)w, (void)go, (void)c;
  if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  if (!bounds) return E_INVALIDARG;
  SetRect(&r, bounds->left, bounds->top, bounds->right, bounds->bottom);
  draw(DOC(p, view), dc, &r);
  return S_OK;
}
static HRESULT WINAPI view_get_color_set(IViewObject2* p, DWORD a, LONG i, void* v,
                                         DVTARGETDEVICE* t, HDC dc, LOGPALETTE** set) {
  (void)p, (void)a, (void)i, (void)v, (void)t, (void)dc;
  *set = NULL;
  return S_FALSE;
}
static HRESULT WINAPI view_freeze(IViewObject2* p, DWORD a, LONG i, void* v, DWORD* f) {
  (void)p, (void)a, (void)i, (void)v, (void)f;
  return E_NOTIMPL;
}
static HRESULT WINAPI view_unfreeze(IViewObject2* p, DWORD f) {
  (void)p, (void)f;
  return E_NOTIMPL;
}
static HRESULT WINAPI view_set_advise(IViewObject2* p, DWORD aspects, DWORD flags,
                                      IAdviseSink* sink) {
  Document* d = DOC(p, view);
  (void)aspects, (void)flags;
  /* Holds one view sink, replacing any earlier one; NULL clears it. Aspects and flags are accepted
     but every change is reported for DVASPECT_CONTENT. */
  if (sink) IAdviseSink_AddRef(sink);
  release_site((IUnknown**)&d->view_advise);
  d->view_advise = sink;
  return S_OK;
}
static HRESULT WINAPI view_get_advise(IViewObject2* p, DWORD* aspects, DWORD* flags,
                                      IAdviseSink** sink) {
  Document* d = DOC(p, view);
  if (aspects) *aspects = DVASPECT_CONTENT;
  if (flags) *flags = 0;
  /* The sink pointer is optional; when given, the caller gets its own reference or NULL. */
  if (sink) {
    *sink = d->view_advise;
    if (*sink) IAdviseSink_AddRef(*sink);
  }
  return S_OK;
}
static HRESULT WINAPI view_get_extent(IViewObject2* p, DWORD aspect, LONG i, DVTARGETDEVICE* t,
                                      LPSIZEL size) {
  (void)i, (void)t;
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  *size = DOC(p, view)->extent;
  return S_OK;
}

static IViewObject2Vtbl view_vtbl = {
    view_query,  view_add_ref,  view_release,    view_draw,       view_get_color_set,
    view_freeze, view_unfreeze, view_set_advise, view_get_advise, view_get_extent};

/* ---- IDataObject: the document itself ("Embed Source") for the clipboard */

UNKNOWN_OF(data, IDataObject, data)

static FORMATETC embed_source(void) {
  /* RegisterClipboardFormatW returns the same identifier for the same name each time, so the
     format can be rebuilt on each call and compared. */
  FORMATETC f = {(CLIPFORMAT)RegisterClipboardFormatW(L"Embed Source"), NULL, DVASPECT_CONTENT, -1,
                 TYMED_ISTORAGE};
  return f;
}
static HRESULT WINAPI data_query_get_data(IDataObject* p, FORMATETC* f) {
  (void)p;
  /* Only "Embed Source" in a storage medium is offered. */
  if (f->cfFormat != embed_source().cfFormat) return DV_E_FORMATETC;
  return (f->tymed & TYMED_ISTORAGE) ? S_OK : DV_E_TYMED;
}
/* The class is written into the storage first, then the stream through persist_save. */
static HRESULT save_into(Document* d, IStorage* s) {
  HRESULT hr = WriteClassStg(s, &kDocumentClass);
  BOOL dirty = d->dirty;
  if (SUCCEEDED(hr)) hr = persist_save(&d->persist, s, FALSE);
  d->dirty = dirty; /* a copy leaves the document as changed as it was */
  return hr;
}
/* Fills a storage the caller supplies; the medium must be a non-NULL storage. */
static HRESULT WINAPI data_get_data_here(IDataObject* p, FORMATETC* f, STGMEDIUM* m) {
  HRESULT hr = data_query_get_data(p, f);
  if (FAILED(hr)) return hr;
  if (m->tymed != TYMED_ISTORAGE || !m->pstg) return DV_E_TYMED;
  return save_into(DOC(p, data), m->pstg);
}
static HRESULT WINAPI data_get_data(IDataObject* p, FORMATETC* f, STGMEDIUM* m) {
  ILockBytes* bytes = NULL;
  IStorage* s = NULL;
  HRESULT hr = data_query_get_data(p, f);
  if (FAILED(hr)) return hr;
  /* The storage lives in memory freed with the lock bytes; the local reference is dropped once the
     storage is created on them. */
  if (FAILED(hr = CreateILockBytesOnHGlobal(NULL, TRUE, &bytes))) return hr;
  hr = StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                    &s);
  ILockBytes_Release(bytes);
  if (SUCCEEDED(hr)) hr = save_into(DOC(p, data), s);
  if (FAILED(hr)) {
    if (s) IStorage_Release(s);
    return hr;
  }
  /* The caller owns the returned storage: pUnkForRelease NULL means releasing the medium releases
     the storage itself. */
  m->tymed = TYMED_ISTORAGE;
  m->pstg = s;
  m->pUnkForRelease = NULL;
  return S_OK;
}
static HRESULT WINAPI data_get_canonical(IDataObject* p, FORMATETC* in, FORMATETC* out) {
  (void)p, (void)in;
  out->ptd = NULL;
  /* The one format needs no conversion, so the caller is told to use its own FORMATETC. */
  return DATA_S_SAMEFORMATETC;
}
static HRESULT WINAPI data_set_data(IDataObject* p, FORMATETC* f, STGMEDIUM* m, BOOL r) {
  (void)p, (void)f, (void)m, (void)r;
  return E_NOTIMPL;
}
static HRESULT WINAPI data_enum_format(IDataObject* p, DWORD direction, IEnumFORMATETC** e) {
  FORMATETC f = embed_source();
  (void)p;
  *e = NULL;
  /* Only formats for reading are listed; there is one. */
  if (direction != DATADIR_GET) return E_NOTIMPL;
  return SHCreateStdEnumFmtEtc(1, &f, e);
}
static HRESULT WINAPI data_advise(IDataObject* p, FORMATETC* f, DWORD a, IAdviseSink* s, DWORD* c) {
  (void)p, (void)f, (void)a, (void)s, (void)c;
  return OLE_E_ADVISENOTSUPPORTED;
}
static HRESULT WINAPI data_unadvise(IDataObject* p, DWORD c) {
  (void)p, (void)c;
  return OLE_E_ADVISENOTSUPPORTED;
}
static HRESULT WINAPI data_enum_advise(IDataObject* p, IEnumSTATDATA** e) {
  (void)p;
  *e = NULL;
  return OLE_E_ADVISENOTSUPPORTED;
}

static IDataObjectVtbl data_vtbl = {data_query,         data_add_ref,       data_release,
                                    data_get_data,      data_get_data_here, data_query_get_data,
                                    data_get_canonical, data_set_data,      data_enum_format,
                                    data_advise,        data_unadvise,      data_enum_advise};

/* ---- IOleInPlaceObject */

UNKNOWN_OF(in_place, IOleInPlaceObject, in_place)

static HRESULT WINAPI in_place_get_window(IOleInPlaceObject* p, HWND* w) {
  *w = DOC(p, in_place)->window;
  /* Whichever window the document has, in place or open, is returned; with none the call fails. */
  return *w ? S_OK : E_FAIL;
}
static HRESULT WINAPI in_place_help(IOleInPlaceObject* p, BOOL b) {
  (void)p, (void)b;
  return E_NOTIMPL;
}
static HRESULT WINAPI in_place_deactivate(IOleInPlaceObject* p) {
  deactivate(DOC(p, in_place));
  return S_OK;
}
static HRESULT WINAPI in_place_ui_deactivate(IOleInPlaceObject* p) {
  Document* d = DOC(p, in_place);
  /* Leaves the document in place, only its UI state is dropped, unlike in_place_deactivate which
     also destroys the window. */
  if (d->ui_active && d->in_place_site) IOleInPlaceSite_OnUIDeactivate(d->in_place_site, FALSE);
  d->ui_active = FALSE;
  return S_OK;
}
static HRESULT WINAPI in_place_set_rects(IOleInPlaceObject* p, LPCRECT position, LPCRECT clip) {
  Document* d = DOC(p, in_place);
  (void)clip;
  /* Only the position rectangle moves the window; the clip rectangle is ignored. */
  if (d->window)
    MoveWindow(d->window, position->left, position->top, position->right - position->left,
               position->bottom - position->top, TRUE);
  return S_OK;
}
static HRESULT WINAPI in_place_undo(IOleInPlaceObject* p) {
  (void)p;
  return E_NOTIMPL;
}

static IOleInPlaceObjectVtbl in_place_vtbl = {
    in_place_query,         in_place_add_ref,   in_place_release,
    in_place_get_window,    in_place_help,      in_place_deactivate,
    in_place_ui_deactivate, in_place_set_rects, in_place_undo};

/* ---- IRunnableObject: loaded until run, running until closed */

UNKNOWN_OF(runnable, IRunnableObject, runnable)

static HRESULT WINAPI runnable_class(IRunnableObject* p, CLSID* c) {
  (void)p;
  *c = kDocumentClass;
  return S_OK;
}
static HRESULT WINAPI runnable_run(IRunnableObject* p, IBindCtx* b) {
  (void)b;
  run(DOC(p, runnable));
  return S_OK;
}
static BOOL WINAPI runnable_is_running(IRunnableObject* p) { return DOC(p, runnable)->running; }
/* Locking and containment change nothing: only Close ends the running state. */
static HRESULT WINAPI runnable_lock(IRunnableObject* p, BOOL lock, BOOL last) {
  (void)p, (void)lock, (void)last;
  return S_OK;
}
static HRESULT WINAPI runnable_contained(IRunnableObject* p, BOOL contained) {
  (void)p, (void)contained;
  return S_OK;
}

static IRunnableObjectVtbl runnable_vtbl = {runnable_query, runnable_add_ref,  runnable_release,
                                            runnable_class, runnable_run,      runnable_is_running,
                                            runnable_lock,  runnable_contained};

/* ---- IDispatch: the test server's members; a write changes the document */

UNKNOWN_OF(dispatch, IDispatch, dispatch)

static IDispatch* inner(IDispatch* p) { return &DOC(p, dispatch)->server->iface; }
static HRESULT WINAPI dispatch_type_info_count(IDispatch* p, UINT* n) {
  return IDispatch_GetTypeInfoCount(inner(p), n);
}
static HRESULT WINAPI dispatch_type_info(IDispatch* p, UINT i, LCID l, ITypeInfo** t) {
  return IDispatch_GetTypeInfo(inner(p), i, l, t);
}
/* The dispatch identifier answered for the name Grow. */
enum { kGrow = 100 };
static HRESULT WINAPI dispatch_ids(IDispatch* p, REFIID iid, LPOLESTR* names, UINT n, LCID l,
                                   DISPID* ids) {
  /* Grow is recognised, in any case, only when asked for alone; any other request, including Grow
     together with argument names, goes to the server. */
  if (n == 1 && lstrcmpiW(names[0], L"Grow") == 0) {
    ids[0] = kGrow;
    return S_OK;
  }
  return IDispatch_GetIDsOfNames(inner(p), iid, names, n, l, ids);
}
/* The window's position in its container, grown by the argument. */
static HRESULT grow(Document* d, DISPPARAMS* a) {
  VARIANT by;
  RECT r;
  VariantInit(&by);
  /* A wrong argument count and an argument that cannot become a 32-bit integer both give
     DISP_E_BADPARAMCOUNT. */
  if (a->cArgs != 1 || FAILED(VariantChangeType(&by, &a->rgvarg[0], 0, VT_I4)))
    return DISP_E_BADPARAMCOUNT;
  /* Only an in-place document with a window can grow. */
  if (!d->in_place_site || !d->window) return E_UNEXPECTED;
  GetWindowRect(d->window, &r);
  /* The screen rectangle becomes the container window's client coordinates; e.g. a window at (10,
     10, 110, 60) there with Grow(5) asks for (5, 5, 115, 65). The window itself does not move
     here. */
  MapWindowPoints(NULL, GetParent(d->window), (POINT*)&r, 2);
  InflateRect(&r, V_I4(&by), V_I4(&by));
  return IOleInPlaceSite_OnPosRectChange(d->in_place_site, &r);
}
static HRESULT WINAPI dispatch_invoke(IDispatch* p, DISPID id, REFIID iid, LCID l, WORD flags,
                                      DISPPARAMS* a, VARIANT* r, EXCEPINFO* e, UINT* bad) {
  HRESULT hr;
  /* Grow is a method only; a property get or put of it is refused. */
  if (id == kGrow)
    return (flags & DISPATCH_METHOD) ? grow(DOC(p, dispatch), a) : DISP_E_MEMBERNOTFOUND;
  hr = IDispatch_Invoke(inner(p), id, iid, l, flags, a, r, e, bad);
  /* Only a successful put marks the document changed, notifies the sinks and repaints; reads and
     method calls leave it as it was. */
  if (SUCCEEDED(hr) && (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)))
    changed(DOC(p, dispatch));
  return hr;
}

static IDispatchVtbl dispatch_vtbl = {
    dispatch_query,     dispatch_add_ref, dispatch_release, dispatch_type_info_count,
    dispatch_type_info, dispatch_ids,     dispatch_invoke};

/* ---- the document and its class object */

static HRESULT doc_query(Document* d, REFIID iid, void** out) {
  /* IUnknown maps to the IOleObject field, so every interface queried for IUnknown yields the same
     pointer. Each interface returned adds to the shared count. */
  if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IOleObject))
    *out = &d->ole;
  else if (IsEqualIID(iid, &IID_IPersistStorage) || IsEqualIID(iid, &IID_IPersist))
    *out = &d->persist;
  else if (IsEqualIID(iid, &IID_IViewObject) || IsEqualIID(iid, &IID_IViewObject2))
    *out = &d->view;
  else if (IsEqualIID(iid, &IID_IDataObject))
    *out = &d->data;
  else if (IsEqualIID(iid, &IID_IOleWindow) || IsEqualIID(iid, &IID_IOleInPlaceObject))
    *out = &d->in_place;
  else if (IsEqualIID(iid, &IID_IRunnableObject))
    *out = &d->runnable;
  else if (IsEqualIID(iid, &IID_IDispatch))
    *out = &d->dispatch;
  else {
    *out = NULL;
    return E_NOINTERFACE;
  }
  doc_add_ref(d);
  return S_OK;
}

static HRESULT WINAPI factory_query(IClassFactory* f, REFIID iid, void** out) {
  if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IClassFactory)) {
    *out = f;
    return S_OK;
  }
  *out = NULL;
  return E_NOINTERFACE;
}
/* The factory is a static object that is never freed, so its counts are fixed values. */
static ULONG WINAPI factory_add_ref(IClassFactory* f) {
  (void)f;
  return 2;
}
static ULONG WINAPI factory_release(IClassFactory* f) {
  (void)f;
  return 1;
}
static HRESULT WINAPI factory_create(IClassFactory* f, IUnknown* outer, REFIID iid, void** out) {
  Document* d;
  HRESULT hr;
  (void)f;
  *out = NULL;
  if (outer) return CLASS_E_NOAGGREGATION;
  /* Zeroed memory leaves every pointer NULL and every state flag FALSE. */
  d = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *d);
  if (!d) return E_OUTOFMEMORY;
  d->server = (Server*)new_server(0);
  if (!d->server) {
    HeapFree(GetProcessHeap(), 0, d);
    return E_OUTOFMEMORY;
  }
  d->ole.lpVtbl = &ole_vtbl;
  d->persist.lpVtbl = &persist_vtbl;
  d->view.lpVtbl = &view_vtbl;
  d->data.lpVtbl = &data_vtbl;
  d->in_place.lpVtbl = &in_place_vtbl;
  d->runnable.lpVtbl = &runnable_vtbl;
  d->dispatch.lpVtbl = &dispatch_vtbl;
  /* The count starts at 1 for the factory's own hold; doc_query raises it to 2 and doc_release
     lowers it to 1, the caller's. If the interface is refused, the count falls to 0 and the new
     document is freed at once. */
  d->refs = 1;
  d->extent.cx = 2540; /* one inch by half an inch */
  d->extent.cy = 1270;
  InterlockedIncrement(&live_objects);
  hr = doc_query(d, iid, out);
  doc_release(d);
  return hr;
}
static HRESULT WINAPI factory_lock(IClassFactory* f, BOOL lock) {
  (void)f, (void)lock;
  return S_OK;
}

static IClassFactoryVtbl factory_vtbl = {factory_query, factory_add_ref, factory_release,
                                         factory_create, factory_lock};
static IClassFactory factory = {&factory_vtbl};

/* Hands out the static factory; it backs every document this server creates. */
HRESULT document_class_object(REFIID iid, void** out) { return factory_query(&factory, iid, out); }
