// The deadline of an application in another process: the setting, what
// crosses to the call thread, and what is given up on when the application
// stops answering (an application of this test whose calls block until the
// test lets them go).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "platform/com/ClassRegistry.h"
#include "sheet/AnswerDeadline.h"
#include "sheet/InvokeByName.h"
#include "tests/sheet/ExcelLinkFixture.h"
#include "tests/support/ComInitialisation.h"
#include "tests/support/ProcessState.h"

namespace kxtest {
namespace {

using ::testing::IsEmpty;

constexpr char kSetting[] = "KESTRIX_TEST_ANSWER_SECONDS";

void SetSetting(const char* value) {
#ifdef _WIN32
  _putenv_s(kSetting, value ? value : "");
#else
  if (value)
    setenv(kSetting, value, 1);
  else
    unsetenv(kSetting);
#endif
}

struct SettingCase {
  const char* value;  // NULL: not set
  int seconds;
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << (c.value ? c.value : "(not set)"); }

class AnswerDeadlineSettingTest : public ProcessStateTest, public ::testing::WithParamInterface<SettingCase> {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    if (const char* before = std::getenv(kSetting)) before_ = before;
  }
  void TearDown() override { SetSetting(before_ ? before_->c_str() : nullptr); }

 private:
  std::optional<std::string> before_;
};

TEST_P(AnswerDeadlineSettingTest, IsThirtySecondsUnlessTheTestsShortenIt) {
  SetSetting(GetParam().value);
  EXPECT_EQ(AnswerDeadlineSeconds(), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Settings, AnswerDeadlineSettingTest,
                         ::testing::Values(SettingCase{nullptr, 30}, SettingCase{"", 30}, SettingCase{"1", 1},
                                           SettingCase{"5", 5}, SettingCase{"30", 30}, SettingCase{"0", 30},
                                           SettingCase{"31", 30}, SettingCase{"-5", 30}, SettingCase{"5s", 30},
                                           SettingCase{"many", 30}, SettingCase{"99999999999999999999", 30}));

// What crosses to the call thread, against the recording server.
class CallThreadCrossingTest : public ExcelLinkTest {
 protected:
  void SetUp() override {
    ExcelLinkTest::SetUp();
    ASSERT_GE(CoInitialize(nullptr), 0);
    ASSERT_EQ(CreateWithAnswerDeadline(kTestExcelClsid, kAWhile, &application), S_OK);
    server.ClearLog();
  }
  void TearDown() override {
    if (application) application->Release();
    CoUninitialize();
    ExcelLinkTest::TearDown();
  }

  // The member's invoke on the application, with the arguments given.
  HRESULT Invoke(const char* member, VARIANT* arguments, UINT count, VARIANT* result, EXCEPINFO* exception = nullptr,
                 UINT* argumentError = nullptr) {
    std::basic_string<OLECHAR> name(member, member + std::char_traits<char>::length(member));
    LPOLESTR names = name.data();
    DISPID id = DISPID_UNKNOWN;
    if (HRESULT found = application->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id); FAILED(found))
      return found;
    DISPPARAMS parameters{arguments, nullptr, count, 0};
    return application->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &parameters, result,
                               exception, argumentError);
  }

  // Long enough never to run out while the server answers.
  static constexpr DWORD kAWhile = 60000;
  IDispatch* application = nullptr;
};

TEST_F(CallThreadCrossingTest, AnArgumentThatIsNoValueIsRefusedWithoutACall) {
  IDispatch* other = server.NewObject("Other");
  VARIANT arguments[2];
  VariantInit(&arguments[0]);
  arguments[0].vt = VT_I4;
  arguments[0].lVal = 1;
  VariantInit(&arguments[1]);
  for (VARTYPE kind : {VARTYPE(VT_DISPATCH), VARTYPE(VT_UNKNOWN), VARTYPE(VT_I4 | VT_BYREF)}) {
    arguments[1].vt = kind;
    arguments[1].punkVal = other;  // what the reference points at is never looked at
    UINT argumentError = 99;
    EXPECT_EQ(Invoke("Cells", arguments, 2, nullptr, nullptr, &argumentError), DISP_E_TYPEMISMATCH) << kind;
    EXPECT_EQ(argumentError, 1u) << kind;
  }
  other->Release();
  for (const RecordedCall& call : server.Calls()) EXPECT_NE(call.kind, CallKind::Invoke) << call.line;
}

TEST_F(CallThreadCrossingTest, AResultHoldingAnUnknownIsRefusedAndReleased) {
  server.OnInvoke("Application", "Window", [this](const RecordedCall&, VARIANT* result) {
    result->vt = VT_UNKNOWN;
    result->punkVal = server.NewObject("Window");
    return S_OK;
  });
  const int live = server.LiveObjects();
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(Invoke("Window", nullptr, 0, &result), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(server.LiveObjects(), live);
}

TEST_F(CallThreadCrossingTest, ValuesAndTheCallersRecordsCrossBothWays) {
  server.OnInvoke("Application", "Name", [](const RecordedCall& call, VARIANT* result) {
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocString(call.arguments.at(0).value == "x" ? OLESTR("given x") : OLESTR("?"));
    return S_FALSE;
  });
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_BSTR;
  argument.bstrVal = SysAllocString(OLESTR("x"));
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT argumentError = 0;
  EXPECT_EQ(Invoke("Name", &argument, 1, &result, &exception, &argumentError), S_FALSE);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(std::basic_string<OLECHAR>(result.bstrVal), std::basic_string<OLECHAR>(OLESTR("given x")));
  ASSERT_EQ(argument.vt, VT_BSTR) << "the caller's argument is the caller's";
  VariantClear(&argument);
  VariantClear(&result);
  ASSERT_EQ(server.Calls().size(), 2u);
  EXPECT_TRUE(server.Calls()[1].excepInfoGiven);
  EXPECT_TRUE(server.Calls()[1].argErrGiven);
  EXPECT_TRUE(server.Calls()[1].resultWanted);
}

// An application whose calls block, where the test says, until it lets them go.
class HangingApplication {
 public:
  enum Where { kNowhere, kCreation, kInvoke, kRelease };

  explicit HangingApplication(Where where) : where_(where) {}

  // The calls that block go on.
  void LetGo() {
    std::lock_guard guard(lock_);
    open_ = true;
    changed_.notify_all();
  }
  // Until it has made that many objects and every one is released again
  // (false if that takes longer than a while).
  bool MadeAndReleased(int objects) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::seconds(60), [&] { return made_ == objects && live_ == 0; });
  }
  IDispatch* Make();
  void Block(Where where) {
    if (where != where_) return;
    std::unique_lock guard(lock_);
    changed_.wait(guard, [this] { return open_; });
  }
  void Gone() {
    std::lock_guard guard(lock_);
    --live_;
    changed_.notify_all();
  }

  std::atomic<int> lookups{0};
  std::atomic<int> invokes{0};

 private:
  const Where where_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool open_ = false;
  int made_ = 0;
  int live_ = 0;
};

class HangingObject final : public IDispatch {
 public:
  explicit HangingObject(HangingApplication& application) : application_(application) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid != IID_IUnknown && riid != IID_IDispatch) {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left > 0) return left;
    application_.Block(HangingApplication::kRelease);
    HangingApplication& application = application_;
    delete this;
    application.Gone();
    return 0;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
    ++application_.lookups;
    for (UINT i = 0; i < count; ++i) ids[i] = 1;
    return S_OK;
  }
  // Every member is a get that hands out a new object.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                   UINT*) override {
    ++application_.invokes;
    application_.Block(HangingApplication::kInvoke);
    if (result) {
      result->vt = VT_DISPATCH;
      result->pdispVal = application_.Make();
    }
    return S_OK;
  }

 private:
  ~HangingObject() = default;
  HangingApplication& application_;
  std::atomic<ULONG> references_{1};
};

IDispatch* HangingApplication::Make() {
  std::lock_guard guard(lock_);
  ++made_;
  ++live_;
  return new HangingObject(*this);
}

constexpr CLSID kHangingClass = {0x6b1e2f30, 0x1c2d, 0x4e5f, {0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7, 0xf8}};
// Waited out by every test that hangs: short, but never reached by a call that answers.
constexpr DWORD kDeadline = 500;

class AnswerDeadlineTest : public ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    ASSERT_GE(CoInitialize(nullptr), 0);
  }
  void TearDown() override { UninitializeCom(); }

  // Registers the application, which blocks where given.
  void Register(HangingApplication& application) {
    platform::RegisterComClass(OLESTR("Kestrix.Hanging"), kHangingClass, CLSCTX_LOCAL_SERVER,
                               [&application](REFIID, void** ppv) {
                                 application.Block(HangingApplication::kCreation);
                                 *ppv = application.Make();
                                 return S_OK;
                               });
  }

  // A get of the member on object, into result.
  static HRESULT Get(IDispatch* object, VARIANT* result) {
    return InvokeByName(DISPATCH_PROPERTYGET, result, object, OLESTR("Workbooks"), 0, nullptr);
  }
};

TEST_F(AnswerDeadlineTest, AnApplicationThatIsNotMadeInTimeIsGivenUp) {
  HangingApplication hanging(HangingApplication::kCreation);
  Register(hanging);
  IDispatch* application = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(CreateWithAnswerDeadline(kHangingClass, kDeadline, &application), RPC_E_TIMEOUT);
  EXPECT_EQ(application, nullptr);
  EXPECT_EQ(ExcelTally.UnansweredCalls, 1);
  // Made at last, it is released by the call thread.
  hanging.LetGo();
  EXPECT_TRUE(hanging.MadeAndReleased(1));
}

TEST_F(AnswerDeadlineTest, ACallNotAnsweredInTimeIsGivenUpAndNoLaterOneIsMade) {
  HangingApplication hanging(HangingApplication::kInvoke);
  Register(hanging);
  IDispatch* application = nullptr;
  ASSERT_EQ(CreateWithAnswerDeadline(kHangingClass, kDeadline, &application), S_OK);
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(Get(application, &result), RPC_E_TIMEOUT);
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(ExcelTally.UnansweredCalls, 1);
  EXPECT_EQ(Get(application, &result), RPC_E_TIMEOUT);
  EXPECT_EQ(ExcelTally.UnansweredCalls, 2);
  EXPECT_EQ(hanging.lookups, 1);
  EXPECT_EQ(hanging.invokes, 1);
  application->Release();  // not waited for

  // The object that the blocked get hands out at last, and the application,
  // are released by the call thread.
  hanging.LetGo();
  EXPECT_TRUE(hanging.MadeAndReleased(2));
}

TEST_F(AnswerDeadlineTest, AnotherApplicationAnswersWhileOneIsGivenUp) {
  HangingApplication hanging(HangingApplication::kInvoke);
  Register(hanging);
  IDispatch* first = nullptr;
  ASSERT_EQ(CreateWithAnswerDeadline(kHangingClass, kDeadline, &first), S_OK);
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(Get(first, &result), RPC_E_TIMEOUT);
  first->Release();

  HangingApplication answering(HangingApplication::kNowhere);
  Register(answering);
  IDispatch* second = nullptr;
  ASSERT_EQ(CreateWithAnswerDeadline(kHangingClass, kDeadline, &second), S_OK);
  EXPECT_EQ(Get(second, &result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  EXPECT_NE(result.pdispVal, nullptr);
  VariantClear(&result);
  second->Release();
  EXPECT_TRUE(answering.MadeAndReleased(2));
  EXPECT_EQ(ExcelTally.UnansweredCalls, 1);

  hanging.LetGo();
  EXPECT_TRUE(hanging.MadeAndReleased(2));
}

TEST_F(AnswerDeadlineTest, AReleaseNotAnsweredInTimeIsGivenUp) {
  HangingApplication hanging(HangingApplication::kRelease);
  Register(hanging);
  IDispatch* application = nullptr;
  ASSERT_EQ(CreateWithAnswerDeadline(kHangingClass, kDeadline, &application), S_OK);
  application->Release();
  EXPECT_EQ(ExcelTally.UnansweredCalls, 1);
  hanging.LetGo();
  EXPECT_TRUE(hanging.MadeAndReleased(1));
}

}  // namespace
}  // namespace kxtest
