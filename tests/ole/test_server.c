/* A small in-process automation server for the OLE program tests. Its
   IDispatch is written by hand and is strict like servers built from type
   libraries: a method answers only invokes that ask for a method call, a
   property only property reads and writes.

   Members (arguments in call order):
     TypeOf(x)       the variant type of x as it arrived
     Echo(x)         x back
     Make(vt)        a value of variant type vt (see make_value); vt 16387
                     (VT_BYREF | VT_I4) and 16392 (VT_BYREF | VT_BSTR) give
                     results by reference, 9 a new object
     Sum(a, b)       a + b as a double (a method that yields a value)
     Cell(r, c)      a property with two indexes, 4 x 4 doubles
     Value           a property holding any variant
     Name            a text property
     Depth           how many Child steps led to this object
     Child           read: a new object one level deeper; write by
                     reference: the object is kept and read back after
     Fail(text)      raises a server error with source and description
     Publish()       registers this object as the running instance
     Withdraw()      takes the registration back
     Color           the colour a document draws itself with (0x00BBGGRR)

   The document class (Tailrun.TestDocument, test_document.c) embeds in a
   container and is driven through these same members. */
#define COBJMACROS
#include "test_server.h"

#include <ole2.h>
#include <oleauto.h>
#include <windows.h>

/* The class object answers for this identifier and for kNamelessClass alike, so both create the
   same kind of object. Publish registers running instances under this one. */
static const CLSID kTestClass = {
    0x6b1d0f52, 0x8c1e, 0x4f3a, {0x9a, 0x53, 0x2e, 0x7c, 0x5b, 0x1a, 0x00, 0x01}};
static const CLSID kNamelessClass = {
    0x6b1d0f52, 0x8c1e, 0x4f3a, {0x9a, 0x53, 0x2e, 0x7c, 0x5b, 0x1a, 0x00, 0x02}};
/* DllRegisterServer writes these strings as registry key names, so each must spell the same GUID
   as its binary constant. */
static const wchar_t kTestClassText[] = L"{6B1D0F52-8C1E-4F3A-9A53-2E7C5B1A0001}";
static const wchar_t kNamelessClassText[] = L"{6B1D0F52-8C1E-4F3A-9A53-2E7C5B1A0002}";
static const wchar_t kDocumentClassText[] = L"{6B1D0F52-8C1E-4F3A-9A53-2E7C5B1A0003}";
static const wchar_t kProgId[] = L"Tailrun.TestServer";
static const wchar_t kDocumentProgId[] = L"Tailrun.TestDocument";

/* Raised in new_server and lowered in Release_; DllCanUnloadNow answers S_FALSE while it is
   non-zero. */
LONG live_objects = 0;
/* Set by DllMain on process attach and read by DllRegisterServer to find the library's own path. */
HMODULE this_module = NULL;

/* These DISPIDs start at 1 and follow the order of kNames, whose slot 0 is NULL, so an id indexes
   its name directly. The arity table in method uses the same ids, so a new member needs an entry
   in kNames and arity, and also in is_method if it is a method. */
enum {
  kTypeOf = 1,
  kEcho,
  kMake,
  kSum,
  kCell,
  kValue,
  kName,
  kDepth,
  kChild,
  kFail,
  kPublish,
  kWithdraw,
  kColor
};
static const wchar_t* const kNames[] = {NULL,    L"TypeOf",  L"Echo",     L"Make",  L"Sum",
                                        L"Cell", L"Value",   L"Name",     L"Depth", L"Child",
                                        L"Fail", L"Publish", L"Withdraw", L"Color"};
/* Shared by every object, so only one instance can be published at a time. */
static DWORD published = 0; /* the running-object registration, 0 when none */
/* Thirteen names plus the NULL slot give 14, so valid ids run from 1 to 13. */
enum { kMemberCount = sizeof kNames / sizeof kNames[0] };

/* Make returns pointers to these statics, so every by-reference result aliases the same storage. A
   caller writing through one sees the change in the next Make. */
static LONG by_ref_number = 77;
static BSTR by_ref_text = NULL;

/* The cast holds because iface is the first member of Server. */
static Server* impl(IDispatch* d) { return (Server*)d; }

static HRESULT WINAPI QueryInterface_(IDispatch* d, REFIID iid, void** out) {
  /* Both interfaces are answered with the same pointer. */
  if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IDispatch)) {
    *out = d;
    IDispatch_AddRef(d);
    return S_OK;
  }
  *out = NULL;
  return E_NOINTERFACE;
}

static ULONG WINAPI AddRef_(IDispatch* d) { return (ULONG)InterlockedIncrement(&impl(d)->refs); }

/* Only the last release frees the block, after clearing the stored value and name and dropping the
   held child. It returns the new count. */
static ULONG WINAPI Release_(IDispatch* d) {
  Server* s = impl(d);
  LONG n = InterlockedDecrement(&s->refs);
  if (n == 0) {
    VariantClear(&s->value);
    SysFreeString(s->name);
    if (s->child) IDispatch_Release(s->child);
    HeapFree(GetProcessHeap(), 0, s);
    InterlockedDecrement(&live_objects);
  }
  return (ULONG)n;
}

/* With no type information, clients must resolve names through GetIDsOfNames. */
static HRESULT WINAPI GetTypeInfoCount_(IDispatch* d, UINT* n) {
  (void)d;
  *n = 0;
  return S_OK;
}

static HRESULT WINAPI GetTypeInfo_(IDispatch* d, UINT i, LCID l, ITypeInfo** t) {
  (void)d, (void)i, (void)l;
  *t = NULL;
  return E_NOTIMPL;
}

/* Names match case-insensitively, so "echo" gives 2. An unknown name gets DISPID_UNKNOWN and makes
   the whole call return DISP_E_UNKNOWNNAME, while the known names in the same call still receive
   their ids. */
static HRESULT WINAPI GetIDsOfNames_(IDispatch* d, REFIID iid, LPOLESTR* names, UINT count, LCID l,
                                     DISPID* ids) {
  HRESULT hr = S_OK;
  (void)d, (void)iid, (void)l;
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    for (int m = 1; m < kMemberCount; ++m)
      if (lstrcmpiW(names[i], kNames[m]) == 0) ids[i] = m;
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

/* Argument i in call order. */
static VARIANT* arg(DISPPARAMS* p, UINT i) { return &p->rgvarg[p->cArgs - 1 - i]; }

/* On a failed conversion, *bad reports the position in rgvarg, which runs backwards. With two
   arguments, i = 0 reports 1. The conversion's own error is replaced by DISP_E_TYPEMISMATCH. */
static HRESULT int_arg(DISPPARAMS* p, UINT i, LONG* out, UINT* bad) {
  VARIANT v;
  VariantInit(&v);
  HRESULT hr = VariantChangeType(&v, arg(p, i), 0, VT_I4);
  if (FAILED(hr)) {
    *bad = p->cArgs - 1 - i;
    return DISP_E_TYPEMISMATCH;
  }
  *out = V_I4(&v);
  return S_OK;
}

/* Invoke_ has already initialised r, so VT_EMPTY just leaves it empty. Any vt outside the listed
   cases gives DISP_E_BADVARTYPE. */
static HRESULT make_value(LONG vt, VARIANT* r, int depth) {
  switch (vt) {
    case VT_EMPTY:
      break;
    case VT_NULL:
      V_VT(r) = VT_NULL;
      break;
    case VT_I2:
      V_VT(r) = VT_I2;
      V_I2(r) = -12;
      break;
    case VT_I4:
      V_VT(r) = VT_I4;
      V_I4(r) = 123456;
      break;
    case VT_R4:
      V_VT(r) = VT_R4;
      V_R4(r) = 1.5f;
      break;
    case VT_R8:
      V_VT(r) = VT_R8;
      V_R8(r) = 2.25;
      break;
    case VT_CY:
      V_VT(r) = VT_CY;
      V_CY(r).int64 = 123456;
      break; /* 12.3456 */
    case VT_DATE:
      V_VT(r) = VT_DATE;
      V_DATE(r) = 45000.5;
      break;
    case VT_BSTR:
      V_VT(r) = VT_BSTR;
      V_BSTR(r) = SysAllocString(L"text");
      break;
    case VT_DISPATCH:
      V_VT(r) = VT_DISPATCH;
      /* The new object carries its single reference to the caller and sits one level below the
         object that made it. */
      V_DISPATCH(r) = new_server(depth + 1);
      break;
    case VT_ERROR:
      V_VT(r) = VT_ERROR;
      V_ERROR(r) = DISP_E_PARAMNOTFOUND;
      break;
    case VT_BOOL:
      V_VT(r) = VT_BOOL;
      V_BOOL(r) = VARIANT_TRUE;
      break;
    case VT_UI1:
      V_VT(r) = VT_UI1;
      V_UI1(r) = 200;
      break;
    case VT_UI4:
      V_VT(r) = VT_UI4;
      V_UI4(r) = 4000000000u;
      break;
    case VT_I8:
      V_VT(r) = VT_I8;
      V_I8(r) = 10000000000LL;
      break;
    case VT_BYREF | VT_I4:
      V_VT(r) = VT_BYREF | VT_I4;
      V_I4REF(r) = &by_ref_number;
      break;
    case VT_BYREF | VT_BSTR:
      /* Allocated on the first request and reused, so each by-reference text result points at the
         same BSTR. */
      if (!by_ref_text) by_ref_text = SysAllocString(L"by reference");
      V_VT(r) = VT_BYREF | VT_BSTR;
      V_BSTRREF(r) = &by_ref_text;
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

/* The converted BSTR itself becomes the description and is not freed here; "?" stands in when the
   conversion fails. Without an EXCEPINFO, only the error code reaches the caller. */
static HRESULT raise_error(EXCEPINFO* e, VARIANT* text) {
  VARIANT v;
  VariantInit(&v);
  VariantChangeType(&v, text, 0, VT_BSTR);
  if (e) {
    ZeroMemory(e, sizeof *e);
    e->scode = E_FAIL;
    e->bstrSource = SysAllocString(kProgId);
    e->bstrDescription = V_VT(&v) == VT_BSTR ? V_BSTR(&v) : SysAllocString(L"?");
  } else {
    VariantClear(&v);
  }
  return DISP_E_EXCEPTION;
}

/* The argument count must match arity exactly; no member has optional arguments. r may be NULL
   when the caller discards the result, so results are written only when it is set. Make still
   validates its argument in that case. */
static HRESULT method(Server* s, DISPID id, DISPPARAMS* p, VARIANT* r, EXCEPINFO* e, UINT* bad) {
  static const UINT arity[] = {0, 1, 1, 1, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  LONG a = 0, b = 0;
  HRESULT hr;
  if (p->cArgs != arity[id]) return DISP_E_BADPARAMCOUNT;
  switch (id) {
    case kTypeOf:
      /* This reports the type before any conversion, so a by-reference long reads 16387. */
      if (r) V_VT(r) = VT_I4, V_I4(r) = V_VT(arg(p, 0));
      return S_OK;
    case kEcho:
      /* VariantCopyInd follows a by-reference argument, so Echo of a VT_BYREF | VT_I4 returns a
         plain VT_I4. */
      return r ? VariantCopyInd(r, arg(p, 0)) : S_OK;
    case kMake:
      if (FAILED(hr = int_arg(p, 0, &a, bad))) return hr;
      return r ? make_value(a, r, s->depth) : S_OK;
    case kSum: {
      VARIANT x, y;
      VariantInit(&x), VariantInit(&y);
      /* Both operands go through VT_R8, so Sum("2", 3) yields 5.0. */
      if (FAILED(VariantChangeType(&x, arg(p, 0), 0, VT_R8)) ||
          FAILED(VariantChangeType(&y, arg(p, 1), 0, VT_R8)))
        return DISP_E_TYPEMISMATCH;
      if (r) V_VT(r) = VT_R8, V_R8(r) = V_R8(&x) + V_R8(&y);
      return S_OK;
    }
    case kFail:
      return raise_error(e, arg(p, 0));
    case kPublish:
      if (published) return E_UNEXPECTED;
      /* A strong registration holds a reference until Withdraw. A second Publish before that fails
         with E_UNEXPECTED, and a success returns 1. */
      hr = RegisterActiveObject((IUnknown*)&s->iface, &kTestClass, ACTIVEOBJECT_STRONG, &published);
      if (r && SUCCEEDED(hr)) V_VT(r) = VT_I4, V_I4(r) = 1;
      return hr;
    case kWithdraw:
      /* This returns S_OK when nothing is registered, and the handle is cleared either way. */
      hr = published ? RevokeActiveObject(published, NULL) : S_OK;
      published = 0;
      return hr;
  }
  (void)a, (void)b;
  return DISP_E_MEMBERNOTFOUND;
}

static HRESULT property_get(Server* s, DISPID id, DISPPARAMS* p, VARIANT* r, UINT* bad) {
  LONG row = 0, col = 0;
  HRESULT hr;
  /* When no result is requested, it returns S_OK without checking the arguments. */
  if (!r) return S_OK;
  if (id != kCell && p->cArgs != 0) return DISP_E_BADPARAMCOUNT;
  switch (id) {
    case kCell:
      if (p->cArgs != 2) return DISP_E_BADPARAMCOUNT;
      /* Row is the first argument in call order and column the second; each must lie from 0 to 3. */
      if (FAILED(hr = int_arg(p, 0, &row, bad)) || FAILED(hr = int_arg(p, 1, &col, bad))) return hr;
      if (row < 0 || row > 3 || col < 0 || col > 3) return DISP_E_BADINDEX;
      V_VT(r) = VT_R8, V_R8(r) = s->cells[row][col];
      return S_OK;
    case kValue:
      return VariantCopy(r, &s->value);
    case kName:
      V_VT(r) = VT_BSTR, V_BSTR(r) = SysAllocString(s->name ? s->name : L"");
      return S_OK;
    case kDepth:
      V_VT(r) = VT_I4, V_I4(r) = s->depth;
      return S_OK;
    case kColor:
      V_VT(r) = VT_I4, V_I4(r) = (LONG)s->color;
      return S_OK;
    case kChild:
      V_VT(r) = VT_DISPATCH;
      /* A child stored by reference is handed out with an added reference. Otherwise each read
         makes a fresh, unkept object, so two reads give two distinct objects. */
      if (s->child) {
        V_DISPATCH(r) = s->child;
        IDispatch_AddRef(s->child);
      } else {
        V_DISPATCH(r) = new_server(s->depth + 1);
      }
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

static HRESULT property_put(Server* s, DISPID id, WORD flags, DISPPARAMS* p, UINT* bad) {
  LONG row = 0, col = 0;
  HRESULT hr;
  VARIANT v;
  /* The new value comes as the one named argument DISPID_PROPERTYPUT, which is rgvarg[0]. Indexes
     follow in call order, so for Cell with cArgs 3, arg(p, 0) is rgvarg[2], the row. */
  if (p->cNamedArgs != 1 || p->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT || p->cArgs < 1)
    return DISP_E_PARAMNOTOPTIONAL;
  VARIANT* value = &p->rgvarg[0];
  /* Child takes only a write by reference of a dispatch value. A null pointer clears it, so reads
     go back to fresh objects. */
  if (id == kChild) {
    if (!(flags & DISPATCH_PROPERTYPUTREF) || V_VT(value) != VT_DISPATCH)
      return DISP_E_TYPEMISMATCH;
    if (s->child) IDispatch_Release(s->child);
    s->child = V_DISPATCH(value);
    if (s->child) IDispatch_AddRef(s->child);
    return S_OK;
  }
  /* Every other property needs DISPATCH_PROPERTYPUT. Depth has no case below, so writes to it end
     in DISP_E_MEMBERNOTFOUND. */
  if (!(flags & DISPATCH_PROPERTYPUT)) return DISP_E_MEMBERNOTFOUND;
  if (id != kCell && p->cArgs != 1) return DISP_E_BADPARAMCOUNT;
  switch (id) {
    case kCell:
      if (p->cArgs != 3) return DISP_E_BADPARAMCOUNT;
      if (FAILED(hr = int_arg(p, 0, &row, bad)) || FAILED(hr = int_arg(p, 1, &col, bad))) return hr;
      if (row < 0 || row > 3 || col < 0 || col > 3) return DISP_E_BADINDEX;
      VariantInit(&v);
      if (FAILED(VariantChangeType(&v, value, 0, VT_R8))) return DISP_E_TYPEMISMATCH;
      s->cells[row][col] = V_R8(&v);
      return S_OK;
    case kValue:
      /* VariantCopyInd clears the old value first and stores a dereferenced copy, so later reads
         do not alias the caller's storage. */
      return VariantCopyInd(&s->value, value);
    case kName:
      VariantInit(&v);
      if (FAILED(VariantChangeType(&v, value, 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
      SysFreeString(s->name);
      /* The converted BSTR is kept directly after the old name is freed. */
      s->name = V_BSTR(&v);
      return S_OK;
    case kColor:
      VariantInit(&v);
      if (FAILED(VariantChangeType(&v, value, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
      /* In 0x00BBGGRR, writing 255 stores pure red, the same as the default RGB(255, 0, 0). */
      s->color = (COLORREF)V_I4(&v);
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

/* Invoke_ routes on this; every id it rejects is treated as a property. */
static int is_method(DISPID id) {
  return id == kTypeOf || id == kEcho || id == kMake || id == kSum || id == kFail ||
         id == kPublish || id == kWithdraw;
}

/* Property writes are tested before reads, so flags carrying both go to property_put. A method
   call that also sets DISPATCH_PROPERTYGET is accepted, because only the DISPATCH_METHOD bit is
   tested. A property called only with DISPATCH_METHOD fails. */
static HRESULT WINAPI Invoke_(IDispatch* d, DISPID id, REFIID iid, LCID l, WORD flags,
                              DISPPARAMS* p, VARIANT* r, EXCEPINFO* e, UINT* bad) {
  Server* s = impl(d);
  UINT ignored = 0;
  (void)iid, (void)l;
  /* The helpers write *bad unconditionally, so it gets a local target when the caller passes none. */
  if (!bad) bad = &ignored;
  if (id <= 0 || id >= kMemberCount) return DISP_E_MEMBERNOTFOUND;
  if (r) VariantInit(r);
  if (is_method(id))
    return (flags & DISPATCH_METHOD) ? method(s, id, p, r, e, bad) : DISP_E_MEMBERNOTFOUND;
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
    return property_put(s, id, flags, p, bad);
  if (flags & DISPATCH_PROPERTYGET) return property_get(s, id, p, r, bad);
  return DISP_E_MEMBERNOTFOUND;
}

/* The entries must follow the IDispatch vtable order. */
static IDispatchVtbl server_vtbl = {QueryInterface_, AddRef_,        Release_, GetTypeInfoCount_,
                                    GetTypeInfo_,    GetIDsOfNames_, Invoke_};

IDispatch* new_server(int depth) {
  /* Zeroed memory leaves the cells at 0.0 and name and child NULL. */
  Server* s = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *s);
  if (!s) return NULL;
  s->iface.lpVtbl = &server_vtbl;
  s->refs = 1;
  s->depth = depth;
  s->color = RGB(255, 0, 0);
  VariantInit(&s->value);
  InterlockedIncrement(&live_objects);
  return &s->iface;
}

/* ---- the class object */

static HRESULT WINAPI CfQueryInterface(IClassFactory* f, REFIID iid, void** out) {
  /* The factory is static with fixed counts, so no reference is added here. */
  if (IsEqualIID(iid, &IID_IUnknown) || IsEqualIID(iid, &IID_IClassFactory)) {
    *out = f;
    return S_OK;
  }
  *out = NULL;
  return E_NOINTERFACE;
}
/* Fixed answers keep the static factory alive for the life of the module. */
static ULONG WINAPI CfAddRef(IClassFactory* f) {
  (void)f;
  return 2;
}
static ULONG WINAPI CfRelease(IClassFactory* f) {
  (void)f;
  return 1;
}
static HRESULT WINAPI CfCreateInstance(IClassFactory* f, IUnknown* outer, REFIID iid, void** out) {
  (void)f;
  *out = NULL;
  if (outer) return CLASS_E_NOAGGREGATION;
  /* The creation reference is dropped after QueryInterface. On success the caller holds the only
     reference; on failure the object is freed. */
  IDispatch* d = new_server(0);
  if (!d) return E_OUTOFMEMORY;
  HRESULT hr = IDispatch_QueryInterface(d, iid, out);
  IDispatch_Release(d);
  return hr;
}
/* Locks are ignored; unloading depends only on live_objects. */
static HRESULT WINAPI CfLockServer(IClassFactory* f, BOOL lock) {
  (void)f, (void)lock;
  return S_OK;
}
static IClassFactoryVtbl factory_vtbl = {CfQueryInterface, CfAddRef, CfRelease, CfCreateInstance,
                                         CfLockServer};
static IClassFactory factory = {&factory_vtbl};

HRESULT WINAPI DllGetClassObject(REFCLSID c, REFIID iid, void** out) {
  /* The document class goes to its own class object; both test classes share the one factory. */
  if (IsEqualCLSID(c, &kDocumentClass)) return document_class_object(iid, out);
  if (!IsEqualCLSID(c, &kTestClass) && !IsEqualCLSID(c, &kNamelessClass)) {
    *out = NULL;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return CfQueryInterface(&factory, iid, out);
}

HRESULT WINAPI DllCanUnloadNow(void) { return live_objects == 0 ? S_OK : S_FALSE; }

/* The key is created or opened under HKEY_CLASSES_ROOT, and a NULL name sets the default value.
   The size is in bytes with the terminator, so "Apartment" (9 characters) takes 20. */
static LONG set_text(const wchar_t* key, const wchar_t* name, const wchar_t* value) {
  HKEY k;
  LONG r = RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, NULL, 0, KEY_WRITE, NULL, &k, NULL);
  if (r != ERROR_SUCCESS) return r;
  r = RegSetValueExW(k, name, 0, REG_SZ, (const BYTE*)value,
                     (DWORD)((lstrlenW(value) + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
  return r;
}

/* Registers a class served by this library; `progid` may be NULL. */
static LONG register_class(const wchar_t* clsid, const wchar_t* path, const wchar_t* progid) {
  /* The longest key is "CLSID\" (6), a 38-character GUID and "\InprocServer32" (15), 59 characters
     in all, which fits. */
  wchar_t key[128];
  LONG r;
  lstrcpyW(key, L"CLSID\\");
  lstrcatW(key, clsid);
  lstrcatW(key, L"\\InprocServer32");
  if ((r = set_text(key, NULL, path)) != ERROR_SUCCESS) return r;
  if ((r = set_text(key, L"ThreadingModel", L"Apartment")) != ERROR_SUCCESS) return r;
  /* A class without a ProgID can be reached only by its CLSID. */
  if (!progid) return ERROR_SUCCESS;
  lstrcpyW(key, L"CLSID\\");
  lstrcatW(key, clsid);
  lstrcatW(key, L"\\ProgID");
  if ((r = set_text(key, NULL, progid)) != ERROR_SUCCESS) return r;
  lstrcpyW(key, progid);
  lstrcatW(key, L"\\CLSID");
  return set_text(key, NULL, clsid);
}

/* The first failure stops registration and leaves the entries already written. */
HRESULT WINAPI DllRegisterServer(void) {
  wchar_t path[MAX_PATH];
  if (!GetModuleFileNameW(this_module, path, MAX_PATH)) return E_FAIL;
  if (register_class(kTestClassText, path, kProgId) != ERROR_SUCCESS) return E_FAIL;
  if (register_class(kNamelessClassText, path, NULL) != ERROR_SUCCESS) return E_FAIL;
  if (register_class(kDocumentClassText, path, kDocumentProgId) != ERROR_SUCCESS) return E_FAIL;
  return S_OK;
}

HRESULT WINAPI DllUnregisterServer(void) {
  const wchar_t* const classes[] = {kTestClassText, kNamelessClassText, kDocumentClassText};
  wchar_t key[128];
  for (int i = 0; i < 3; ++i) {
    lstrcpyW(key, L"CLSID\\");
    lstrcatW(key, classes[i]);
    /* Results are ignored and S_OK is returned, so unregistering twice, or when nothing is
       registered, still succeeds. */
    RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
  }
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kDocumentProgId);
  return S_OK;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  (void)reserved;
  /* Only the module handle is recorded; other notifications are ignored. */
  if (reason == DLL_PROCESS_ATTACH) this_module = module;
  return TRUE;
}
