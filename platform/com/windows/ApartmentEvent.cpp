#include "platform/com/ApartmentEvent.h"

#include <windows.h>

#include <ole2.h>

namespace platform {

struct ApartmentEvent::State {
  HANDLE event;
};

// Auto-reset: a wait that returns takes the event with it.
ApartmentEvent::ApartmentEvent() : state_(new State{CreateEventW(nullptr, FALSE, FALSE, nullptr)}) {}

ApartmentEvent::~ApartmentEvent() {
  if (state_->event) CloseHandle(state_->event);
  delete state_;
}

void ApartmentEvent::Set() { SetEvent(state_->event); }

bool ApartmentEvent::Wait(DWORD milliseconds) {
  DWORD index = 0;
  return CoWaitForMultipleHandles(0, milliseconds, 1, &state_->event, &index) == S_OK;
}

}  // namespace platform
