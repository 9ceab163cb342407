// A scriptable IDispatch server for tests: it records every call made on its
// objects, counts them, and answers as scripted. Every member name is known to
// it (each gets its own DISPID); a member that is not scripted succeeds and
// returns nothing. Like a standard Automation server it answers a riid other
// than IID_NULL with DISP_E_UNKNOWNINTERFACE, an unknown DISPID with
// DISP_E_MEMBERNOTFOUND, a put without the named argument DISPID_PROPERTYPUT
// with DISP_E_PARAMNOTFOUND and other named arguments with DISP_E_NONAMEDARGS
// (the call is recorded all the same).
//
// The log has one line per call, e.g.
//   Create Application                      (made by CoCreateInstance)
//   GetIDsOfNames Application.Workbooks
//   Invoke Application.Workbooks get()
//   Invoke Workbooks.Open get(BSTR:"C:\x\trains.xlsx")
//   Invoke Application.Cells get(I4:1, I4:3)   (parameters first to last)
//   Invoke Font.Name put() = BSTR:"Arial"      (the DISPID_PROPERTYPUT value)
//   Invoke Cell.Select method()
//   QueryInterface Application IDispatch
//   AddRef Range
//   Release Range
// Texts are shown in UTF-8, unescaped.
//
// A handler can hand out objects of its own naming, e.g. one per cell reference:
//   server.OnInvoke("Sheet", "Range", [&](const RecordedCall& call, VARIANT* result) {
//     result->vt = VT_DISPATCH;
//     result->pdispVal = server.NewObject("Range " + call.arguments[0].value);
//     return S_OK;
//   });
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Com.h"

namespace kxtest {

// One argument as the server received it.
struct RecordedArgument {
  VARTYPE vt = VT_EMPTY;
  // I2/I4/ERROR in decimal, R8 in its shortest form, BOOL "-1"/"0", BSTR its text
  // in UTF-8 ("NULL" for a null BSTR), DISPATCH/UNKNOWN the object's name.
  std::string value;
  // As in the log: "I4:1", "BSTR:\"x\"", "EMPTY".
  std::string Text() const;
};

enum class CallKind { Create, QueryInterface, AddRef, Release, GetIDsOfNames, Invoke };

struct RecordedCall {
  CallKind kind = CallKind::Invoke;
  std::string object;                            // the name of the object called
  std::vector<std::string> names;                // GetIDsOfNames: every name asked for
  std::string member;                            // GetIDsOfNames: the first name; Invoke: the DISPID's name
  IID riid = IID_NULL;                           // QueryInterface, GetIDsOfNames, Invoke
  LCID lcid = 0;                                 // GetIDsOfNames, Invoke
  DISPID dispid = DISPID_UNKNOWN;                // Invoke
  WORD flags = 0;                                // Invoke
  std::vector<RecordedArgument> arguments;       // Invoke: positional, first parameter first
  std::vector<DISPID> namedDispids;              // Invoke: named argument ids, as passed
  std::vector<RecordedArgument> namedArguments;  // their values, in the same order
  bool resultWanted = false;                     // Invoke: pVarResult given
  bool excepInfoGiven = false;                   // Invoke: pExcepInfo given
  bool argErrGiven = false;                      // Invoke: puArgErr given
  std::string line;                              // the log line
};

class RecordingServer {
 public:
  // Answers an Invoke that passed the standard checks. result is pVarResult (may be NULL).
  using Handler = std::function<HRESULT(const RecordedCall& call, VARIANT* result)>;

  RecordingServer();
  // Revokes the program identifiers it registered. Objects still referenced stay valid.
  ~RecordingServer();
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;

  // A new object named name; the caller holds its one reference. Not logged.
  IDispatch* NewObject(std::string name);
  // Registers a class whose every CoCreateInstance makes a new object named objectName.
  void Register(std::basic_string_view<OLECHAR> progId, const CLSID& clsid, DWORD contexts, std::string objectName);

  // Scripts, by object name ("*": any object) and member name (ASCII case ignored).
  // A script for the named object wins over one for "*"; a later script replaces an earlier one.
  void OnInvoke(std::string object, std::string member, Handler handler);
  // Invoke hands out a new object named child (when the caller wants a result).
  void ReturnObject(std::string object, std::string member, std::string child);
  void ReturnBstr(std::string object, std::string member, std::basic_string<OLECHAR> text);
  void ReturnI4(std::string object, std::string member, LONG value);
  void FailInvoke(std::string object, std::string member, HRESULT failure);
  // GetIDsOfNames of the member fails with failure (DISPID_UNKNOWN for every name).
  void FailLookup(std::string object, std::string member, HRESULT failure);

  const std::vector<RecordedCall>& Calls() const;
  std::vector<std::string> Log() const;
  // The log without the GetIDsOfNames lines.
  std::vector<std::string> LogWithoutLookups() const;
  void ClearLog();

  // Objects made (by NewObject, Register's class or a script) and not yet destroyed.
  int LiveObjects() const;
  // Objects made since the server was constructed.
  int CreatedObjects() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace kxtest
