// The time within which a spreadsheet application in another process (Excel,
// or whatever else "Excel.Application" names on the machine) must answer each
// call, and the application object that keeps to it.
//
// COM lets a thread give up on no call of its own: a server that never
// registers keeps CoCreateInstance waiting as long as COM waits for it (30 s
// under Wine), one that never answers keeps its caller waiting for good (Wine
// has no CoCancelCall, and a call that a message filter cancels still waits
// for its answer there). So the calls to such an
// application are made by a call thread of its own, in the multithreaded
// apartment, one at a time, while the user-interface thread, which still
// drives every step in order, waits for each in COM's modal loop as it waits
// for a call it makes itself (platform::ApartmentEvent). A call that is not
// answered within the deadline is given up: it, and every later call to that
// application, fails with RPC_E_TIMEOUT, the later ones at once and without
// being made, so that a conversion waits for a hung application only once.
// The call thread goes on waiting for the answer; should it ever come, the
// thread releases what the application handed out and ends.
//
// Our own application, a class of this process, is called directly: it
// answers on the caller's thread, and cannot keep it waiting.
#pragma once

#include "platform/com/Com.h"

// 30 seconds; KESTRIX_TEST_ANSWER_SECONDS, from 1 to 30, makes it shorter, for
// the tests that wait it out. Anything else there is not looked at.
int AnswerDeadlineSeconds();

// CoCreateInstance(clsid, NULL, CLSCTX_LOCAL_SERVER, IID_IDispatch) on a call
// thread of its own, waited for at most milliseconds. *application then
// receives an object of ours that stands for the application's: its
// GetIDsOfNames, Invoke and last Release go to the call thread, each waited
// for as long; the objects that Invoke hands out (VT_DISPATCH) come back as
// such objects in turn, on the same thread. Arguments cross as values: an
// object or a reference (VT_DISPATCH, VT_UNKNOWN, VT_BYREF) is refused with
// DISP_E_TYPEMISMATCH, without a call, and so is a result of VT_UNKNOWN or
// VT_BYREF (released on the call thread). There is no type information. Each
// call given up on answers RPC_E_TIMEOUT and counts in ExcelTally.UnansweredCalls.
HRESULT CreateWithAnswerDeadline(REFCLSID clsid, DWORD milliseconds, IDispatch** application);
