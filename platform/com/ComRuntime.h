// The COM run time: per-thread initialisation, class lookup by program
// identifier and object creation, over the classes in ClassRegistry.h.
#pragma once

#include "platform/com/Unknown.h"

enum COINIT : DWORD {
  COINIT_MULTITHREADED = 0x0,
  COINIT_APARTMENTTHREADED = 0x2,
};

enum CLSCTX : DWORD {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
  CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
  CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
};

// Counted per thread: S_OK for the first initialisation of the thread, S_FALSE
// for each further one, RPC_E_CHANGED_MODE when the thread is already in the
// other concurrency model (that call is not counted). pvReserved must be NULL.
HRESULT CoInitialize(LPVOID pvReserved);
HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
// Balances one successful initialisation; with none outstanding it does nothing.
// Differs from Windows: objects made before stay usable after the last one (no
// proxies exist to disconnect), though a program must not rely on that.
void CoUninitialize();

// The class registered under the program identifier (compared without regard
// to case); CO_E_CLASSSTRING when none is. Works without initialisation, as on Windows.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);

// Creates an object of rclsid and returns its riid interface in *ppv (NULL on failure).
// CO_E_NOTINITIALIZED when the calling thread has not initialised COM;
// REGDB_E_CLASSNOTREG when the class is not registered for any context in
// dwClsContext; CLASS_E_NOAGGREGATION for an outer object; E_NOINTERFACE when the
// object lacks riid. A local (out-of-process) server is served inside this
// process: its objects are called directly, on the caller's thread.
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv);
