// An event that one thread sets and a thread of a single-threaded apartment
// waits for while COM goes on serving that apartment, as it does while the
// thread waits for the answer to an outgoing call. Ours: Windows has the
// event and the wait (CoWaitForMultipleHandles), not this class.
#pragma once

#include "platform/win32/Types.h"

namespace platform {

class ApartmentEvent {
 public:
  ApartmentEvent();
  ~ApartmentEvent();
  ApartmentEvent(const ApartmentEvent&) = delete;
  ApartmentEvent& operator=(const ApartmentEvent&) = delete;

  // From any thread; it stays set until a wait takes it.
  void Set();
  // Until the event is set or milliseconds have passed; true when it was set
  // (and is reset again). On Windows the wait is COM's modal loop
  // (CoWaitForMultipleHandles), as during an outgoing call of the thread's
  // own: calls into its apartment are served, and the messages that the loop
  // dispatches are. The stand-in has neither to serve while it waits.
  bool Wait(DWORD milliseconds);

 private:
  struct State;
  State* state_;
};

}  // namespace platform
