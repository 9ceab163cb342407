#include <gtest/gtest.h>

#include <thread>

#include "platform/com/ApartmentEvent.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Com.h"
#include "tests/com/support/RecordingServer.h"
#include "tests/support/ComInitialisation.h"
#include "tests/support/PlatformState.h"

namespace {

constexpr CLSID kServedClass = {0x6b1e2f20, 0x1c2d, 0x4e5f, {0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7, 0xf8}};
// Long enough never to run out while the event is set.
constexpr DWORD kAWhile = 60000;

class ApartmentEventTest : public kxtest::PlatformStateTest {
 protected:
  void SetUp() override {
    PlatformStateTest::SetUp();
    ASSERT_GE(CoInitialize(nullptr), 0);
  }
  void TearDown() override { kxtest::UninitializeCom(); }
};

TEST_F(ApartmentEventTest, AWaitTakesTheSetEventAndTheNextRunsOut) {
  platform::ApartmentEvent event;
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  event.Set();  // still one setting
  EXPECT_TRUE(event.Wait(kAWhile));
  EXPECT_FALSE(event.Wait(10));
}

TEST_F(ApartmentEventTest, AnotherThreadsSetEndsTheWait) {
  platform::ApartmentEvent event;
  std::thread setter([&] { event.Set(); });
  EXPECT_TRUE(event.Wait(kAWhile));
  setter.join();
}

// The object lives in this thread's apartment; another thread's call to it
// (on Windows through COM's proxy, served by this thread's wait) is answered
// while this thread waits for that thread's event.
TEST_F(ApartmentEventTest, CallsIntoTheApartmentAreServedWhileItWaits) {
  kxtest::RecordingServer server;
  server.Register(OLESTR("Kestrix.Served"), kServedClass, CLSCTX_LOCAL_SERVER, "Served");
  server.ReturnI4("Served", "Count", 7);
  platform::ApartmentEvent event;
  LONG answer = 0;
  std::thread caller([&] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    void* object = nullptr;
    if (SUCCEEDED(CoCreateInstance(kServedClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, &object))) {
      IDispatch* served = static_cast<IDispatch*>(object);
      LPOLESTR name = const_cast<LPOLESTR>(OLESTR("Count"));
      DISPID id = DISPID_UNKNOWN;
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      VARIANT result;
      VariantInit(&result);
      if (SUCCEEDED(served->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id)) &&
          SUCCEEDED(served->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                                   nullptr, nullptr)))
        answer = result.lVal;
      served->Release();
    }
    CoUninitialize();
    event.Set();
  });
  EXPECT_TRUE(event.Wait(kAWhile));
  caller.join();
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(server.LiveObjects(), 0);
}

}  // namespace
