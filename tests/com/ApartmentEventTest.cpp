#include <gtest/gtest.h>

#include <thread>

#include "platform/com/ApartmentEvent.h"
#include "platform/com/Com.h"
#include "tests/support/ComInitialisation.h"
#include "tests/support/PlatformState.h"

namespace {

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

}  // namespace
