#include "platform/com/ApartmentEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

struct ApartmentEvent::State {
  std::mutex lock;
  std::condition_variable changed;
  bool set = false;
};

ApartmentEvent::ApartmentEvent() : state_(new State) {}

ApartmentEvent::~ApartmentEvent() { delete state_; }

void ApartmentEvent::Set() {
  {
    std::lock_guard guard(state_->lock);
    state_->set = true;
  }
  state_->changed.notify_all();
}

bool ApartmentEvent::Wait(DWORD milliseconds) {
  std::unique_lock guard(state_->lock);
  if (!state_->changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return state_->set; }))
    return false;
  state_->set = false;
  return true;
}

}  // namespace platform
