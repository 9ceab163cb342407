#include "sheet/AnswerDeadline.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "platform/com/ApartmentEvent.h"
#include "platform/com/DispatchObject.h"
#include "sheet/ExcelTally.h"

namespace {

constexpr int DeadlineSeconds = 30;

// One call, held by the thread that waits for it and by the call thread,
// which makes it. Whichever lets go last deletes it, so that what a call
// given up on got is released by the call thread, in its apartment.
class Call {
 public:
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;
  virtual ~Call() = default;

  // On the call thread.
  virtual void Make() = 0;
  void Hold() { ++holders_; }
  void LetGo() {
    if (--holders_ == 0) delete this;
  }

 protected:
  Call() = default;

 private:
  std::atomic<int> holders_{1};
};

class RemoteObject;

// The call thread of one application, and what it shares with the
// user-interface thread. Held by the thread and by each object of ours that
// stands for one of the application's.
class CallThread {
 public:
  enum class Outcome { kAnswered, kGivenUp, kRefused };

  explicit CallThread(DWORD milliseconds) : deadline_(milliseconds) {}
  CallThread(const CallThread&) = delete;
  CallThread& operator=(const CallThread&) = delete;

  // False when no thread could be started.
  bool Start();
  void Hold() { ++holders_; }
  void LetGo() {
    if (--holders_ == 0) delete this;
  }

  // Has the call made, and waits for its answer until the deadline. Once one
  // call has been given up on, every later one is refused without being made.
  Outcome Run(Call& call);
  // Counts the application's objects that ours stand for, and the one being
  // created: the thread ends once there are none.
  void ObjectMade();
  void CreationEnded();
  // The last release of one of ours: the application's object goes too, by
  // the call thread, waited for as a call; once the application has been
  // given up on, it is left for the thread, should it ever come back.
  void ObjectGone(RemoteObject* object);

 private:
  ~CallThread() = default;
  void Serve();
  void ReleaseLeftovers(std::unique_lock<std::mutex>& guard);

  const DWORD deadline_;
  std::atomic<int> holders_{1};
  platform::ApartmentEvent answer_;
  std::mutex lock_;
  std::condition_variable work_;
  Call* pending_ = nullptr;  // the call to be made next
  bool answered_ = false;    // the latest call has returned
  bool givenUp_ = false;
  int objects_ = 1;  // the application, while it is being created
  RemoteObject* leftovers_ = nullptr;
};

// Ours, standing for one of the application's objects. Made by the call
// thread when the application hands out the object, then used by the waiting
// thread alone, unless that gave the call up: then it is the call thread's.
class RemoteObject final : public platform::com::DispatchObject {
 public:
  // Holds the call thread and the one reference on remote.
  RemoteObject(CallThread& thread, IDispatch* remote) : thread_(thread), remote_(remote) {
    thread_.Hold();
    thread_.ObjectMade();
  }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                          DISPID* rgDispId) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

  IDispatch* Remote() const { return remote_; }
  // After giving up: the next object the call thread is to release.
  RemoteObject* nextLeftover = nullptr;
  // Once the application's object is released; frees the call thread too.
  void Delete() {
    CallThread& thread = thread_;
    delete this;
    thread.LetGo();
  }

 private:
  ~RemoteObject() override = default;
  void Recycle() override { thread_.ObjectGone(this); }

  CallThread& thread_;
  IDispatch* remote_;
};

// A result that the waiting thread can take: one object other than as
// VT_DISPATCH, or a reference into the call thread's memory, cannot cross.
bool Crosses(const VARIANT& value) { return (value.vt & VT_BYREF) == 0 && value.vt != VT_UNKNOWN; }
// An argument: a value, never an object.
bool CrossesAsArgument(const VARIANT& value) { return Crosses(value) && value.vt != VT_DISPATCH; }

// An object that the application handed out, as one of ours (made on the call
// thread, where the application's is released when ours cannot be made).
IDispatch* Ours(CallThread& thread, IDispatch* remote, HRESULT& answer) {
  RemoteObject* object = new (std::nothrow) RemoteObject(thread, remote);
  if (object) return object;
  remote->Release();
  answer = E_OUTOFMEMORY;
  return nullptr;
}

class CreateCall final : public Call {
 public:
  CreateCall(CallThread& thread, REFCLSID clsid) : thread_(thread), clsid_(clsid) {}
  void Make() override {
    void* made = nullptr;
    answer = CoCreateInstance(clsid_, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &made);
    if (SUCCEEDED(answer)) application = Ours(thread_, static_cast<IDispatch*>(made), answer);
  }
  ~CreateCall() override {
    if (application) application->Release();
  }

  HRESULT answer = E_FAIL;
  IDispatch* application = nullptr;  // taken by the waiting thread when it was answered in time

 private:
  CallThread& thread_;
  const CLSID clsid_;
};

class LookupCall final : public Call {
 public:
  LookupCall(IDispatch* remote, REFIID riid, UINT count, LCID lcid)
      : remote_(remote), riid_(riid), count_(count), lcid_(lcid) {}
  // Copies the names: S_OK, E_OUTOFMEMORY, or E_INVALIDARG for a name missing.
  HRESULT Take(LPOLESTR* names) {
    names_.reset(new (std::nothrow) BSTR[count_]());
    ids.reset(new (std::nothrow) DISPID[count_]());
    if (!names_ || !ids) return E_OUTOFMEMORY;
    for (UINT i = 0; i < count_; ++i) {
      if (names[i] == nullptr) return E_INVALIDARG;
      if (!(names_[i] = SysAllocString(names[i]))) return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  void Make() override { answer = remote_->GetIDsOfNames(riid_, names_.get(), count_, lcid_, ids.get()); }
  ~LookupCall() override {
    if (names_)
      for (UINT i = 0; i < count_; ++i) SysFreeString(names_[i]);
  }

  HRESULT answer = E_FAIL;
  std::unique_ptr<DISPID[]> ids;

 private:
  IDispatch* remote_;
  const IID riid_;
  const UINT count_;
  const LCID lcid_;
  std::unique_ptr<BSTR[]> names_;
};

class InvokeCall final : public Call {
 public:
  // The result, the exception record and the argument's index are asked for
  // where the caller asks for them.
  InvokeCall(CallThread& thread, IDispatch* remote, DISPID member, REFIID riid, LCID lcid, WORD flags,
             const VARIANT* callersResult, const EXCEPINFO* callersException, const UINT* callersArgumentError)
      : thread_(thread),
        remote_(remote),
        member_(member),
        riid_(riid),
        lcid_(lcid),
        flags_(flags),
        resultWanted_(callersResult != nullptr),
        exceptionWanted_(callersException != nullptr),
        argumentErrorWanted_(callersArgumentError != nullptr) {
    VariantInit(&result);
  }
  // Copies the arguments: S_OK, E_OUTOFMEMORY, or DISP_E_TYPEMISMATCH for one
  // that is no value (argumentError then names it).
  HRESULT Take(const DISPPARAMS& parameters) {
    const UINT count = parameters.cArgs;
    arguments_.reset(new (std::nothrow) VARIANTARG[count]);
    named_.reset(new (std::nothrow) DISPID[parameters.cNamedArgs]);
    if (!arguments_ || !named_) return E_OUTOFMEMORY;
    for (UINT i = 0; i < count; ++i) VariantInit(&arguments_[i]);
    parameters_ = DISPPARAMS{arguments_.get(), named_.get(), count, parameters.cNamedArgs};
    for (UINT i = 0; i < parameters.cNamedArgs; ++i) named_[i] = parameters.rgdispidNamedArgs[i];
    for (UINT i = 0; i < count; ++i) {
      if (!CrossesAsArgument(parameters.rgvarg[i])) {
        argumentError = i;
        return DISP_E_TYPEMISMATCH;
      }
      if (const HRESULT copied = VariantCopy(&arguments_[i], &parameters.rgvarg[i]); FAILED(copied)) return copied;
    }
    return S_OK;
  }
  void Make() override {
    answer = remote_->Invoke(member_, riid_, lcid_, flags_, &parameters_, resultWanted_ ? &result : nullptr,
                             exceptionWanted_ ? &exception : nullptr, argumentErrorWanted_ ? &argumentError : nullptr);
    if (SUCCEEDED(answer) && !Crosses(result)) {
      VariantClear(&result);
      answer = DISP_E_TYPEMISMATCH;
    }
    if (SUCCEEDED(answer) && result.vt == VT_DISPATCH && result.pdispVal != nullptr) {
      result.pdispVal = Ours(thread_, result.pdispVal, answer);
      if (!result.pdispVal) result.vt = VT_EMPTY;
    }
  }
  ~InvokeCall() override {
    if (arguments_)
      for (UINT i = 0; i < parameters_.cArgs; ++i) VariantClear(&arguments_[i]);
    VariantClear(&result);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }

  HRESULT answer = E_FAIL;
  VARIANT result;         // taken by the waiting thread when it was answered in time
  EXCEPINFO exception{};  // the same
  UINT argumentError = 0;

 private:
  CallThread& thread_;
  IDispatch* remote_;
  const DISPID member_;
  const IID riid_;
  const LCID lcid_;
  const WORD flags_;
  const bool resultWanted_;
  const bool exceptionWanted_;
  const bool argumentErrorWanted_;
  std::unique_ptr<VARIANTARG[]> arguments_;
  std::unique_ptr<DISPID[]> named_;
  DISPPARAMS parameters_{};
};

class ReleaseCall final : public Call {
 public:
  explicit ReleaseCall(IDispatch* remote) : remote_(remote) {}
  void Make() override { remote_->Release(); }

 private:
  IDispatch* remote_;
};

// Made on the waiting thread, let go of when it returns.
template <class C>
struct Waited {
  C* call;
  explicit Waited(C* made) : call(made) {}
  Waited(const Waited&) = delete;
  Waited& operator=(const Waited&) = delete;
  ~Waited() {
    if (call) call->LetGo();
  }
};

// S_OK for a call that was answered, RPC_E_TIMEOUT for one given up on or refused.
HRESULT ResultOf(CallThread::Outcome outcome) {
  return outcome == CallThread::Outcome::kAnswered ? S_OK : RPC_E_TIMEOUT;
}

bool CallThread::Start() {
  Hold();  // the thread's
  // std::thread tells of a thread it cannot start by an exception: a result here.
  try {
    std::thread([this] { Serve(); }).detach();
    return true;
  } catch (const std::exception&) {
    LetGo();
    return false;
  }
}

CallThread::Outcome CallThread::Run(Call& call) {
  using Clock = std::chrono::steady_clock;
  {
    std::lock_guard guard(lock_);
    if (givenUp_) {
      ++ExcelTally.UnansweredCalls;
      return Outcome::kRefused;
    }
    call.Hold();
    pending_ = &call;
    answered_ = false;
  }
  work_.notify_one();
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(deadline_);
  for (;;) {
    {
      std::lock_guard guard(lock_);
      if (answered_) return Outcome::kAnswered;
      const Clock::time_point now = Clock::now();
      if (now >= end) {
        givenUp_ = true;
        ++ExcelTally.UnansweredCalls;
        // A call the thread has not even begun is not made.
        if (pending_ == &call) {
          pending_ = nullptr;
          call.LetGo();
        }
        return Outcome::kGivenUp;
      }
    }
    answer_.Wait(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count()));
  }
}

void CallThread::ObjectMade() {
  std::lock_guard guard(lock_);
  ++objects_;
}

// The thread is woken under the lock: once it may end, nothing here is touched.
void CallThread::CreationEnded() {
  std::lock_guard guard(lock_);
  --objects_;
  work_.notify_one();
}

void CallThread::ObjectGone(RemoteObject* object) {
  bool givenUp;
  {
    std::lock_guard guard(lock_);
    givenUp = givenUp_;
  }
  // Made (or given up on while being made, and then the call thread's): the
  // application's object is gone, or will be.
  bool released = false;
  if (!givenUp) {
    Waited<ReleaseCall> release(new (std::nothrow) ReleaseCall(object->Remote()));
    released = release.call && Run(*release.call) != Outcome::kRefused;
  }
  // The thread, which holds this record, goes on until the count goes.
  if (released) object->Delete();
  std::lock_guard guard(lock_);
  if (!released) {
    object->nextLeftover = leftovers_;
    leftovers_ = object;
  }
  --objects_;
  work_.notify_one();
}

void CallThread::ReleaseLeftovers(std::unique_lock<std::mutex>& guard) {
  while (RemoteObject* object = std::exchange(leftovers_, nullptr)) {
    guard.unlock();
    while (object != nullptr) {
      RemoteObject* next = object->nextLeftover;
      object->Remote()->Release();
      object->Delete();
      object = next;
    }
    guard.lock();
  }
}

void CallThread::Serve() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  std::unique_lock guard(lock_);
  for (;;) {
    work_.wait(guard, [this] { return pending_ != nullptr || leftovers_ != nullptr || objects_ == 0; });
    if (Call* call = std::exchange(pending_, nullptr)) {
      guard.unlock();
      call->Make();
      guard.lock();
      answered_ = true;
      answer_.Set();
      guard.unlock();
      call->LetGo();
      guard.lock();
      continue;
    }
    ReleaseLeftovers(guard);
    if (objects_ == 0 && pending_ == nullptr) break;
  }
  guard.unlock();
  CoUninitialize();
  LetGo();
}

HRESULT RemoteObject::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) {
  if (!rgszNames || !rgDispId) return E_POINTER;
  Waited<LookupCall> lookup(new (std::nothrow) LookupCall(remote_, riid, cNames, lcid));
  if (!lookup.call) return E_OUTOFMEMORY;
  if (const HRESULT taken = lookup.call->Take(rgszNames); FAILED(taken)) return taken;
  if (const HRESULT given = ResultOf(thread_.Run(*lookup.call)); FAILED(given)) return given;
  for (UINT i = 0; i < cNames; ++i) rgDispId[i] = lookup.call->ids[i];
  return lookup.call->answer;
}

HRESULT RemoteObject::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                             VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  if (!pDispParams) return E_POINTER;
  Waited<InvokeCall> invoke(new (std::nothrow) InvokeCall(thread_, remote_, dispIdMember, riid, lcid, wFlags,
                                                          pVarResult, pExcepInfo, puArgErr));
  if (!invoke.call) return E_OUTOFMEMORY;
  InvokeCall& call = *invoke.call;
  if (const HRESULT taken = call.Take(*pDispParams); FAILED(taken)) {
    if (puArgErr && taken == DISP_E_TYPEMISMATCH) *puArgErr = call.argumentError;
    return taken;
  }
  if (const HRESULT given = ResultOf(thread_.Run(call)); FAILED(given)) return given;
  if (puArgErr) *puArgErr = call.argumentError;
  if (pExcepInfo) *pExcepInfo = std::exchange(call.exception, EXCEPINFO{});
  if (pVarResult) *pVarResult = std::exchange(call.result, VARIANT{});
  return call.answer;
}

}  // namespace

int AnswerDeadlineSeconds() {
  const char* text = std::getenv("KESTRIX_TEST_ANSWER_SECONDS");
  if (text == nullptr || *text == '\0') return DeadlineSeconds;
  char* end = nullptr;
  const long seconds = std::strtol(text, &end, 10);
  return *end == '\0' && seconds >= 1 && seconds <= DeadlineSeconds ? static_cast<int>(seconds) : DeadlineSeconds;
}

HRESULT CreateWithAnswerDeadline(REFCLSID clsid, DWORD milliseconds, IDispatch** application) {
  if (!application) return E_POINTER;
  *application = nullptr;
  CallThread* thread = new (std::nothrow) CallThread(milliseconds);
  if (!thread) return E_OUTOFMEMORY;
  Waited<CreateCall> create(new (std::nothrow) CreateCall(*thread, clsid));
  HRESULT result = E_OUTOFMEMORY;
  if (create.call && thread->Start()) {
    result = ResultOf(thread->Run(*create.call));
    if (SUCCEEDED(result)) result = create.call->answer;
    if (SUCCEEDED(result)) *application = std::exchange(create.call->application, nullptr);
  }
  thread->CreationEnded();
  thread->LetGo();
  return result;
}
