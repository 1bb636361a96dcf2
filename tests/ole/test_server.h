/* What the test server's automation object (test_server.c) shares with its
   embeddable document (test_document.c), which is driven through it. */
#ifndef TAILRUN_TEST_SERVER_H
#define TAILRUN_TEST_SERVER_H

#include <ole2.h>
#include <windows.h>

typedef struct Server {
  IDispatch iface;
  LONG refs;
  int depth;
  double cells[4][4];
  VARIANT value;
  BSTR name;
  IDispatch* child; /* set by a write by reference */
  COLORREF color;   /* what a document draws itself with */
} Server;

extern LONG live_objects;
extern HMODULE this_module;

/* A new automation object with one reference. */
IDispatch* new_server(int depth);

/* The document class: its class object, and its class identifier. */
extern const CLSID kDocumentClass;
HRESULT document_class_object(REFIID iid, void** out);

#endif
