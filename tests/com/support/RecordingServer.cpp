#include "tests/com/support/RecordingServer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchObject.h"

namespace kxtest {

namespace {

std::string Utf8(const OLECHAR* text, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf8(const OLECHAR* text) {
  if (!text) return "NULL";
  std::size_t length = 0;
  while (text[length]) ++length;
  return Utf8(text, length);
}

std::string Lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  return text;
}

std::string IidName(REFIID riid) {
  if (riid == IID_NULL) return "IID_NULL";
  if (riid == IID_IUnknown) return "IUnknown";
  if (riid == IID_IDispatch) return "IDispatch";
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(riid.Data1), riid.Data2, riid.Data3, riid.Data4[0], riid.Data4[1], riid.Data4[2],
                riid.Data4[3], riid.Data4[4], riid.Data4[5], riid.Data4[6], riid.Data4[7]);
  return buffer;
}

std::string KindName(WORD flags) {
  static const char* const names[] = {"method", "get", "put", "putref"};
  std::string out;
  for (int bit = 0; bit < 4; ++bit) {
    if (flags & (1 << bit)) out += (out.empty() ? "" : "|") + std::string(names[bit]);
  }
  if (flags & ~0xF) out += (out.empty() ? "" : "|") + std::to_string(flags & ~0xF);
  return out.empty() ? "0" : out;
}

}  // namespace

std::string RecordedArgument::Text() const {
  switch (vt) {
    case VT_EMPTY:
      return "EMPTY";
    case VT_NULL:
      return "NULL";
    case VT_I2:
      return "I2:" + value;
    case VT_I4:
      return "I4:" + value;
    case VT_R8:
      return "R8:" + value;
    case VT_BOOL:
      return "BOOL:" + value;
    case VT_ERROR:
      return "ERROR:" + value;
    case VT_BSTR:
      return value == "NULL" ? "BSTR:NULL" : "BSTR:\"" + value + "\"";
    case VT_DISPATCH:
      return "DISPATCH:" + value;
    case VT_UNKNOWN:
      return "UNKNOWN:" + value;
    default:
      return "VT" + std::to_string(vt) + ":" + value;
  }
}

struct Script {
  HRESULT lookupFailure = S_OK;
  RecordingServer::Handler handler;
};

struct RecordingServer::State {
  std::vector<RecordedCall> calls;
  std::map<std::pair<std::string, std::string>, Script> scripts;  // (object, lowered member)
  std::vector<std::string> memberNames;                           // DISPID i + 1 is memberNames[i]
  std::vector<std::basic_string<OLECHAR>> progIds;
  int live = 0;
  int created = 0;

  const Script* FindScript(const std::string& object, const std::string& member) const {
    const std::string key = Lowered(member);
    auto found = scripts.find({object, key});
    if (found == scripts.end()) found = scripts.find({"*", key});
    return found == scripts.end() ? nullptr : &found->second;
  }

  DISPID IdOf(const std::string& member) {
    const std::string key = Lowered(member);
    for (std::size_t i = 0; i < memberNames.size(); ++i)
      if (Lowered(memberNames[i]) == key) return static_cast<DISPID>(i + 1);
    memberNames.push_back(member);
    return static_cast<DISPID>(memberNames.size());
  }

  RecordedCall& Record(CallKind kind, const std::string& object, std::string line) {
    RecordedCall& call = calls.emplace_back();
    call.kind = kind;
    call.object = object;
    call.line = std::move(line);
    return call;
  }
};

namespace {

class ServerObject final : public platform::com::DispatchObject {
 public:
  ServerObject(std::shared_ptr<RecordingServer::State> state, std::string name)
      : state_(std::move(state)), name_(std::move(name)) {
    ++state_->live;
    ++state_->created;
  }

  const std::string& Name() const { return name_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
    state_->Record(CallKind::QueryInterface, name_, "QueryInterface " + name_ + " " + IidName(riid)).riid = riid;
    return DispatchObject::QueryInterface(riid, ppvObject);
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    state_->Record(CallKind::AddRef, name_, "AddRef " + name_);
    return DispatchObject::AddRef();
  }
  ULONG STDMETHODCALLTYPE Release() override {
    state_->Record(CallKind::Release, name_, "Release " + name_);
    return DispatchObject::Release();
  }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                          DISPID* rgDispId) override {
    RecordedCall& call = state_->Record(CallKind::GetIDsOfNames, name_, "");
    call.riid = riid;
    call.lcid = lcid;
    std::string joined;
    for (UINT i = 0; rgszNames && i < cNames; ++i) {
      call.names.push_back(Utf8(rgszNames[i]));
      joined += (i ? "," : "") + call.names.back();
    }
    call.member = call.names.empty() ? "" : call.names.front();
    call.line = "GetIDsOfNames " + name_ + "." + joined;

    if (!rgszNames || !rgDispId || cNames == 0) return E_INVALIDARG;
    for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (const Script* script = state_->FindScript(name_, call.member); script && FAILED(script->lookupFailure))
      return script->lookupFailure;
    rgDispId[0] = state_->IdOf(call.member);
    return cNames == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // parameter names are not known
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override {
    RecordedCall& recorded = state_->Record(CallKind::Invoke, name_, "");
    recorded.dispid = dispIdMember;
    recorded.riid = riid;
    recorded.lcid = lcid;
    recorded.flags = wFlags;
    recorded.resultWanted = pVarResult != nullptr;
    recorded.excepInfoGiven = pExcepInfo != nullptr;
    recorded.argErrGiven = puArgErr != nullptr;
    const bool known = dispIdMember >= 1 && static_cast<std::size_t>(dispIdMember) <= state_->memberNames.size();
    recorded.member = known ? state_->memberNames[dispIdMember - 1] : "#" + std::to_string(dispIdMember);

    UINT named = 0;
    if (pDispParams && (pDispParams->rgvarg || pDispParams->cArgs == 0)) {
      named = std::min(pDispParams->cNamedArgs, pDispParams->cArgs);
      for (UINT i = pDispParams->cArgs; i > named; --i)
        recorded.arguments.push_back(Describe(pDispParams->rgvarg[i - 1]));
      for (UINT i = 0; i < named; ++i) {
        recorded.namedDispids.push_back(pDispParams->rgdispidNamedArgs ? pDispParams->rgdispidNamedArgs[i]
                                                                       : DISPID_UNKNOWN);
        recorded.namedArguments.push_back(Describe(pDispParams->rgvarg[i]));
      }
    }
    std::string line = "Invoke " + name_ + "." + recorded.member + " " + KindName(wFlags) + "(";
    for (std::size_t i = 0; i < recorded.arguments.size(); ++i) line += (i ? ", " : "") + recorded.arguments[i].Text();
    line += ")";
    for (std::size_t i = 0; i < recorded.namedDispids.size(); ++i) {
      line += recorded.namedDispids[i] == DISPID_PROPERTYPUT ? " = "
                                                             : " [" + std::to_string(recorded.namedDispids[i]) + "]=";
      line += recorded.namedArguments[i].Text();
    }
    recorded.line = line;
    // The handler may record further calls, which would move this record.
    const RecordedCall call = recorded;

    if (!pDispParams || (pDispParams->cArgs > 0 && !pDispParams->rgvarg) ||
        (pDispParams->cNamedArgs > 0 && !pDispParams->rgdispidNamedArgs) ||
        pDispParams->cNamedArgs > pDispParams->cArgs || wFlags == 0 || (wFlags & ~0xF))
      return E_INVALIDARG;
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!known) return DISP_E_MEMBERNOTFOUND;
    const bool put = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    if (put && (call.namedDispids.size() != 1 || call.namedDispids[0] != DISPID_PROPERTYPUT))
      return DISP_E_PARAMNOTFOUND;
    if (!put && !call.namedDispids.empty()) return DISP_E_NONAMEDARGS;
    if (const Script* script = state_->FindScript(name_, call.member); script && script->handler)
      return script->handler(call, pVarResult);
    return S_OK;
  }

 private:
  static RecordedArgument Describe(const VARIANT& v) {
    RecordedArgument argument;
    argument.vt = v.vt;
    char buffer[32];
    switch (v.vt) {
      case VT_I2:
        argument.value = std::to_string(v.iVal);
        break;
      case VT_I4:
        argument.value = std::to_string(v.lVal);
        break;
      case VT_ERROR:
        argument.value = std::to_string(v.scode);
        break;
      case VT_BOOL:
        argument.value = std::to_string(v.boolVal);
        break;
      case VT_R8:
        argument.value.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, v.dblVal).ptr);
        break;
      case VT_BSTR:
        argument.value = v.bstrVal ? Utf8(v.bstrVal, SysStringLen(v.bstrVal)) : "NULL";
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN: {
        IUnknown* object = v.punkVal;
        auto* ours = dynamic_cast<ServerObject*>(object);
        argument.value = !object ? "NULL" : ours ? ours->Name() : "?";
        break;
      }
      default:
        break;
    }
    return argument;
  }

  ~ServerObject() override { --state_->live; }

  std::shared_ptr<RecordingServer::State> state_;
  std::string name_;
};

}  // namespace

RecordingServer::RecordingServer() : state_(std::make_shared<State>()) {}

RecordingServer::~RecordingServer() {
  for (const std::basic_string<OLECHAR>& progId : state_->progIds) platform::RevokeComClass(progId);
}

IDispatch* RecordingServer::NewObject(std::string name) { return new ServerObject(state_, std::move(name)); }

void RecordingServer::Register(std::basic_string_view<OLECHAR> progId, const CLSID& clsid, DWORD contexts,
                               std::string objectName) {
  std::weak_ptr<State> weak = state_;
  platform::RegisterComClass(progId, clsid, contexts, [weak, objectName](REFIID riid, void** ppv) -> HRESULT {
    *ppv = nullptr;
    std::shared_ptr<State> state = weak.lock();
    if (!state) return CO_E_SERVER_EXEC_FAILURE;
    if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
    state->Record(CallKind::Create, objectName, "Create " + objectName);
    *ppv = static_cast<IDispatch*>(new ServerObject(state, objectName));
    return S_OK;
  });
  state_->progIds.emplace_back(progId);
}

void RecordingServer::OnInvoke(std::string object, std::string member, Handler handler) {
  state_->scripts[{std::move(object), Lowered(std::move(member))}].handler = std::move(handler);
}

void RecordingServer::ReturnObject(std::string object, std::string member, std::string child) {
  std::weak_ptr<State> weak = state_;
  OnInvoke(std::move(object), std::move(member), [weak, child](const RecordedCall&, VARIANT* result) {
    if (result) {
      result->vt = VT_DISPATCH;
      result->pdispVal = new ServerObject(weak.lock(), child);
    }
    return S_OK;
  });
}

void RecordingServer::ReturnBstr(std::string object, std::string member, std::basic_string<OLECHAR> text) {
  OnInvoke(std::move(object), std::move(member), [text](const RecordedCall&, VARIANT* result) {
    if (result) {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
    return S_OK;
  });
}

void RecordingServer::ReturnI4(std::string object, std::string member, LONG value) {
  OnInvoke(std::move(object), std::move(member), [value](const RecordedCall&, VARIANT* result) {
    if (result) {
      result->vt = VT_I4;
      result->lVal = value;
    }
    return S_OK;
  });
}

void RecordingServer::FailInvoke(std::string object, std::string member, HRESULT failure) {
  OnInvoke(std::move(object), std::move(member), [failure](const RecordedCall&, VARIANT*) { return failure; });
}

void RecordingServer::FailLookup(std::string object, std::string member, HRESULT failure) {
  state_->scripts[{std::move(object), Lowered(std::move(member))}].lookupFailure = failure;
}

const std::vector<RecordedCall>& RecordingServer::Calls() const { return state_->calls; }

std::vector<std::string> RecordingServer::Log() const {
  std::vector<std::string> lines;
  for (const RecordedCall& call : state_->calls) lines.push_back(call.line);
  return lines;
}

std::vector<std::string> RecordingServer::LogWithoutLookups() const {
  std::vector<std::string> lines;
  for (const RecordedCall& call : state_->calls)
    if (call.kind != CallKind::GetIDsOfNames) lines.push_back(call.line);
  return lines;
}

void RecordingServer::ClearLog() { state_->calls.clear(); }

int RecordingServer::LiveObjects() const { return state_->live; }

int RecordingServer::CreatedObjects() const { return state_->created; }

}  // namespace kxtest
