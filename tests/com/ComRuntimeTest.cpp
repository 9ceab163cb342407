/*
 * Checks the COM runtime's rules for initialising a thread, finding a class by name and creating
 * objects from it. The fixture registers a local and an in-process class with a recording server,
 * whose counters and log show what was really made. Tests of the initialisation count run on new
 * threads; those that create objects on the test's own thread pair CoInitialize with
 * CoUninitialize, so no count is carried over. Registry changes are checked through both lookup
 * paths, by name and by class id.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"
#include "tests/com/support/RecordingServer.h"
#include "tests/support/PlatformState.h"

namespace {

// The two class ids differ in the last digit of the first field alone, so a lookup that skipped
// that field would confuse them.
constexpr CLSID kLocalClass = {0x6b1e2f10, 0x1c2d, 0x4e5f, {0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7, 0xf8}};
constexpr CLSID kInprocClass = {0x6b1e2f11, 0x1c2d, 0x4e5f, {0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7, 0xf8}};
// Serves as an interface the objects do not support and also as a class id that is not registered.
constexpr IID kOtherInterface = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// Runs body on a thread of its own, so that each test starts uninitialised.
template <class Body>
void OnFreshThread(Body body) {
  // Joining at once means body may capture locals by reference, and its checks are finished before
  // the test goes on.
  std::thread(body).join();
}

class ComRuntime : public kxtest::PlatformStateTest {
 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    server.Register(OLESTR("Kestrix.LocalServer"), kLocalClass, CLSCTX_LOCAL_SERVER, "Local");
    server.Register(OLESTR("Kestrix.InprocServer"), kInprocClass, CLSCTX_INPROC_SERVER, "Inproc");
  }
  // The destructor body runs after the test and before server is destroyed, so the count can still
  // be read. A reference leaked by a test shows up here.
  ~ComRuntime() override { EXPECT_EQ(server.LiveObjects(), 0); }

  kxtest::RecordingServer server;
};

// The outer thread's count goes 1, 2, then back to 1 and 0. Creation must work while it is 1 and
// fail once it is 0.
TEST_F(ComRuntime, InitialisationIsCountedPerThread) {
  OnFreshThread([] {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    // The refused change of mode must not count, otherwise the two CoUninitialize calls below
    // would not bring the count to zero.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    // The inner thread has a count and a mode of its own: it starts uninitialised although the
    // outer one is not, and may choose the multithreaded mode.
    OnFreshThread([] {
      void* object = nullptr;
      EXPECT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &object),
                CO_E_NOTINITIALIZED);
      EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
      CoUninitialize();
    });
    CoUninitialize();
    void* object = nullptr;
    ASSERT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &object), S_OK);
    static_cast<IDispatch*>(object)->Release();
    CoUninitialize();
    CoUninitialize();  // one too many: ignored
    EXPECT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &object), CO_E_NOTINITIALIZED);
    // The variable still held the released pointer, so the failed call must have cleared it.
    EXPECT_EQ(object, nullptr);
    // S_OK rather than S_FALSE shows that the count is back at zero, and that the surplus call did
    // not push it below.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
  });
}

TEST_F(ComRuntime, ProgIdLookupIgnoresCaseAndRefusesUnknownNames) {
  CLSID clsid = IID_NULL;
  EXPECT_EQ(CLSIDFromProgID(OLESTR("kestrix.localserver"), &clsid), S_OK);
  EXPECT_EQ(clsid, kLocalClass);
  EXPECT_EQ(CLSIDFromProgID(OLESTR("Kestrix.Missing"), &clsid), CO_E_CLASSSTRING);
  // The whole name must match; a version suffix is not stripped to find the shorter name.
  EXPECT_EQ(CLSIDFromProgID(OLESTR("Kestrix.LocalServer.1"), &clsid), CO_E_CLASSSTRING);
}

// The class id is held by pointer, so it must refer to a constant that outlives the test table.
struct ContextCase {
  const CLSID* clsid;
  DWORD context;
  HRESULT result;
};

void PrintTo(const ContextCase& c, std::ostream* out) {
  *out << (*c.clsid == kLocalClass    ? "local"
           : *c.clsid == kInprocClass ? "inproc"
                                      : "unregistered")
       << " class, context " << c.context;
}

class ComContexts : public ComRuntime, public testing::WithParamInterface<ContextCase> {};

TEST_P(ComContexts, ClassIsMadeOnlyForItsContexts) {
  const ContextCase& c = GetParam();
  CoInitialize(nullptr);
  // A non-null marker, never dereferenced, that a failing call has to replace with null.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(*c.clsid, nullptr, c.context, IID_IDispatch, &object), c.result);
  EXPECT_EQ(object != nullptr, SUCCEEDED(c.result));
  if (object) static_cast<IDispatch*>(object)->Release();
  CoUninitialize();
}

// A class is made when the requested mask contains the context it was registered for.
// CLSCTX_SERVER combines the in-process, local and remote bits, so it reaches the local class,
// while the remote bit alone does not.
INSTANTIATE_TEST_SUITE_P(Table, ComContexts,
                         testing::Values(ContextCase{&kLocalClass, CLSCTX_LOCAL_SERVER, S_OK},
                                         ContextCase{&kLocalClass, CLSCTX_SERVER, S_OK},
                                         ContextCase{&kLocalClass, CLSCTX_ALL, S_OK},
                                         ContextCase{&kLocalClass, CLSCTX_REMOTE_SERVER, REGDB_E_CLASSNOTREG},
                                         ContextCase{&kInprocClass, CLSCTX_INPROC_SERVER, S_OK},
                                         ContextCase{&kInprocClass, CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG},
                                         ContextCase{&kOtherInterface, CLSCTX_ALL, REGDB_E_CLASSNOTREG}));

TEST_F(ComRuntime, ALocalClassIsNotMadeInProcess) {
  CoInitialize(nullptr);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  CoUninitialize();
}

TEST_F(ComRuntime, CreationRefusesAggregationAMissingInterfaceAndNoOutput) {
  CoInitialize(nullptr);
  void* object = nullptr;
  // The class exists but the interface does not. An object made on the way must be released again,
  // or the fixture's live count fails.
  EXPECT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_LOCAL_SERVER, kOtherInterface, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // Any live object will do as the outer one. Its single reference is dropped below, so the
  // refused call must not keep another.
  IDispatch* outer = server.NewObject("Outer");
  EXPECT_EQ(CoCreateInstance(kLocalClass, outer, CLSCTX_LOCAL_SERVER, IID_IDispatch, &object), CLASS_E_NOAGGREGATION);
  outer->Release();
  EXPECT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, nullptr), E_POINTER);
  CoUninitialize();
}

TEST_F(ComRuntime, RevokedClassIsGone) {
  // The upper-case name shows that revoking ignores case as the lookup does. The second call finds
  // nothing left to revoke.
  ASSERT_TRUE(platform::RevokeComClass(OLESTR("KESTRIX.LOCALSERVER")));
  EXPECT_FALSE(platform::RevokeComClass(OLESTR("Kestrix.LocalServer")));
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(OLESTR("Kestrix.LocalServer"), &clsid), CO_E_CLASSSTRING);
  CoInitialize(nullptr);
  void* object = nullptr;
  // The class id was taken from the registry along with the name, so creating by id fails too.
  EXPECT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_SERVER, IID_IDispatch, &object), REGDB_E_CLASSNOTREG);
  CoUninitialize();
}

TEST_F(ComRuntime, RevokingEveryClassLeavesNone) {
  platform::RevokeAllComClasses();
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(OLESTR("Kestrix.LocalServer"), &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(OLESTR("Kestrix.InprocServer"), &clsid), CO_E_CLASSSTRING);
  CoInitialize(nullptr);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_ALL, IID_IDispatch, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(kInprocClass, nullptr, CLSCTX_ALL, IID_IDispatch, &object), REGDB_E_CLASSNOTREG);
  CoUninitialize();
  EXPECT_FALSE(platform::RevokeComClass(OLESTR("Kestrix.LocalServer")));
}

TEST_F(ComRuntime, RegisteringAgainReplacesTheClass) {
  kxtest::RecordingServer replacement;
  // The replacement also changes the context. The local request that used to succeed must now
  // fail, which shows that the old entry is not kept beside the new one.
  replacement.Register(OLESTR("Kestrix.LocalServer"), kLocalClass, CLSCTX_INPROC_SERVER, "Replacement");
  CoInitialize(nullptr);
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &object), REGDB_E_CLASSNOTREG);
  ASSERT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), S_OK);
  static_cast<IUnknown*>(object)->Release();
  // Creation and release are all the replacement sees: asking for IUnknown involves no member
  // lookup.
  EXPECT_EQ(replacement.Log(), (std::vector<std::string>{"Create Replacement", "Release Replacement"}));
  EXPECT_EQ(server.CreatedObjects(), 0);
  CoUninitialize();
}

TEST_F(ComRuntime, RegisteringTheSameClassUnderAnotherNameDropsTheOldName) {
  kxtest::RecordingServer renamed;
  // The class id identifies the entry, so a new name for the same id takes the old name away.
  renamed.Register(OLESTR("Kestrix.Renamed"), kLocalClass, CLSCTX_LOCAL_SERVER, "Renamed");
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(OLESTR("Kestrix.LocalServer"), &clsid), CO_E_CLASSSTRING);
  ASSERT_EQ(CLSIDFromProgID(OLESTR("Kestrix.Renamed"), &clsid), S_OK);
  EXPECT_EQ(clsid, kLocalClass);
}

using ComInitialisationTest = kxtest::PlatformStateTest;

TEST_F(ComInitialisationTest, ReservedArgumentMustBeNull) {
  OnFreshThread([] {
    int reserved = 0;
    EXPECT_EQ(CoInitialize(&reserved), E_INVALIDARG);
    void* object = nullptr;
    // The rejected call left the thread uninitialised. That is reported before the class is looked
    // up, as this fixture registers none.
    EXPECT_EQ(CoCreateInstance(kLocalClass, nullptr, CLSCTX_ALL, IID_IDispatch, &object), CO_E_NOTINITIALIZED);
  });
}

}  // namespace
