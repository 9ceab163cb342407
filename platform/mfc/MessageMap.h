// Message maps. A class declares DECLARE_MESSAGE_MAP() and defines its map
// with BEGIN_MESSAGE_MAP(theClass, baseClass) ... END_MESSAGE_MAP(); a
// message that finds no entry in the class's map is looked up in its base
// class's map, and so on. WM_COMMAND entries match on control id and
// notification code.
//
// Differs from MFC: an entry holds a small typed call function made from the
// handler by a template instead of a cast member-function pointer with a
// signature code; only the handler signatures the program uses exist.
#pragma once

#include <type_traits>

#include "platform/win32/Messages.h"
#include "platform/win32/Types.h"

class CCmdTarget;

#define afx_msg

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_* message, 0 in the end marker
  UINT nCode;     // notification code (WM_COMMAND)
  UINT nID;       // control id range (WM_COMMAND)
  UINT nLastID;
  LRESULT (*pfn)(CCmdTarget* target);
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace afx_detail {

template <auto F>
struct HandlerClass;
template <class C, class R, R (C::*F)()>
struct HandlerClass<F> {
  using type = C;
  using result = R;
};

// Calls a handler taking no arguments; a handle result becomes the LRESULT.
template <auto F>
LRESULT CallHandler(CCmdTarget* target) {
  using C = typename HandlerClass<F>::type;
  using R = typename HandlerClass<F>::result;
  C* object = static_cast<C*>(target);
  if constexpr (std::is_void_v<R>) {
    (object->*F)();
    return 0;
  } else if constexpr (std::is_pointer_v<R>) {
    return reinterpret_cast<LRESULT>((object->*F)());
  } else {
    return static_cast<LRESULT>((object->*F)());
  }
}

}  // namespace afx_detail

#define DECLARE_MESSAGE_MAP()                       \
 protected:                                         \
  static const AFX_MSGMAP* GetThisMessageMap();     \
  const AFX_MSGMAP* GetMessageMap() const override; \
                                                    \
 private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, 0, nullptr }                                                                       \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

#define ON_WM_PAINT() \
  {WM_PAINT, 0, 0, 0, &afx_detail::CallHandler<static_cast<void (ThisClass::*)()>(&ThisClass::OnPaint)>},
#define ON_WM_QUERYDRAGICON() \
  {WM_QUERYDRAGICON, 0, 0, 0, \
   &afx_detail::CallHandler<static_cast<HCURSOR (ThisClass::*)()>(&ThisClass::OnQueryDragIcon)>},
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, BN_CLICKED, (UINT)(id), (UINT)(id), &afx_detail::CallHandler<memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) \
  {WM_COMMAND, BN_CLICKED, (UINT)(id), (UINT)(id), &afx_detail::CallHandler<memberFxn>},
#define ON_CBN_SELCHANGE(id, memberFxn) \
  {WM_COMMAND, CBN_SELCHANGE, (UINT)(id), (UINT)(id), &afx_detail::CallHandler<memberFxn>},
