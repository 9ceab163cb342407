// The base of the application's IDispatch objects: DispatchObject's reference
// counting, the application an object belongs to (its calls fail once that has
// ended), the member tables and call arguments that each class's lookup and
// Invoke work with (AutomationClass.h: case-insensitive names, no allocation),
// and the conversions of arguments and results. Objects are recycled through a
// per-thread free list, so handing one out costs no heap allocation once the
// list is warm.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/com/DispatchObject.h"
#include "platform/spreadsheet/SpreadsheetApplication.h"

namespace platform::spreadsheet {

enum class CallKind { Get, Put, Method };

// A class's members, in the order of their DISPIDs: 1, 2, 3 ...
struct Member {
  std::basic_string_view<OLECHAR> name;  // ASCII letters
  DISPID id;
  WORD kinds;       // the DISPATCH_* kinds the member answers
  UINT parameters;  // positional parameters, besides the value of a put
};

consteval bool SameLetters(std::basic_string_view<OLECHAR> a, std::basic_string_view<OLECHAR> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// What the lookup and Invoke rely on in a class's table: DISPIDs in order,
// names of ASCII letters, and no two names that differ only in letter case.
consteval bool IsMemberTable(std::span<const Member> members) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].id != static_cast<DISPID>(i + 1) || members[i].name.empty()) return false;
    for (OLECHAR unit : members[i].name)
      if (!((unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z'))) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (SameLetters(members[i].name, members[j].name)) return false;
  }
  return true;
}

// The arguments of one call, in parameter order. Two words, so that it is
// passed in registers and a member's rare paths are reached by a jump.
struct Arguments {
  const VARIANTARG* reversed;  // DISPPARAMS order: last parameter first
  UINT count;
  const VARIANTARG& operator[](UINT parameter) const { return reversed[count - 1 - parameter]; }
  // A put's value: DISPPARAMS' first argument, just before the positional ones.
  const VARIANTARG& Value() const { return reversed[-1]; }
};

class AutomationObject : public com::DispatchObject {
 public:
  // Each fails with RPC_E_DISCONNECTED once the application has ended.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  // GetIDsOfNames and Invoke are each class's own (AutomationClass.h).

 protected:
  AutomationObject() = default;
  ~AutomationObject() override = default;

  // Takes a count on the application; the object, new or taken from its free
  // list, holds one reference.
  void Attach(SpreadsheetApplication* application);
  // After the last Release: drop what the object holds (Detach included), then
  // hand it back to its free list.
  void Recycle() override = 0;
  void Detach();

  SpreadsheetApplication* application_ = nullptr;

 private:
  template <class T>
  friend class ObjectPool;

  AutomationObject* poolNext_ = nullptr;
};

// Free lists of one object class, per thread, linked through the objects.
// Objects left on a list when its thread ends are deleted; an object released
// after that is deleted at once.
// Pays: see doc/performance.md (object pools).
template <class T>
class ObjectPool {
 public:
  static T* Take() {
    T* object = list_.head;
    if (!object) return Made();
    list_.head = static_cast<T*>(object->poolNext_);
    return object;
  }
  // Whether Take has an object at hand: it then allocates nothing and cannot throw.
  static bool HasKept() { return list_.head != nullptr; }
  static void Give(T* object) {
    if (list_.state != State::Open) return GiveSlowly(object);
    object->poolNext_ = list_.head;
    list_.head = object;
  }

 private:
  enum class State : unsigned char { Unused, Open, Closed };
  // Plain thread-local data, so that it stays usable while the thread's other
  // objects are destroyed.
  struct List {
    T* head;
    State state;
  };
  struct Reaper {
    ~Reaper() {
      list_.state = State::Closed;
      while (T* object = list_.head) {
        list_.head = static_cast<T*>(object->poolNext_);
        delete object;
      }
    }
  };
  // An empty list's take, out of the way of the usual one.
  [[gnu::noinline]] static T* Made() { return new T(); }
  // The thread's first give opens its list and makes sure it is emptied when
  // the thread ends; after that, gives need no check of the reaper.
  [[gnu::noinline]] static void GiveSlowly(T* object) {
    if (list_.state == State::Unused) {
      thread_local Reaper reaper;
      list_.state = State::Open;
    }
    if (list_.state == State::Closed) {
      delete object;
      return;
    }
    Give(object);
  }

  static inline thread_local List list_{};
};

// Results of a call. ReturnObject hands over the object's one reference and
// needs a result (members make no object for a caller that takes none); the
// others do nothing when the caller takes no result.
inline void ReturnObject(VARIANT* result, IDispatch* object) {
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
}
inline void ReturnLong(VARIANT* result, LONG value) {
  if (!result) return;
  result->vt = VT_I4;
  result->lVal = value;
}
inline void ReturnDouble(VARIANT* result, double value) {
  if (!result) return;
  result->vt = VT_R8;
  result->dblVal = value;
}
inline void ReturnBool(VARIANT* result, bool value) {
  if (!result) return;
  result->vt = VT_BOOL;
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}
HRESULT ReturnText(VARIANT* result, std::basic_string_view<OLECHAR> text);

// Arguments as the member needs them, converted as Automation converts them;
// DISP_E_TYPEMISMATCH (or DISP_E_OVERFLOW) when the argument cannot be.
// The usual kinds (a VT_I4 for a number, a VT_BSTR for a text) are taken inline.
HRESULT ConvertedLongOf(const VARIANTARG& argument, LONG& value);
inline HRESULT LongOf(const VARIANTARG& argument, LONG& value) {
  if (argument.vt != VT_I4) return ConvertedLongOf(argument, value);
  value = argument.lVal;
  return S_OK;
}
HRESULT DoubleOf(const VARIANTARG& argument, double& value);
HRESULT BoolOf(const VARIANTARG& argument, bool& value);  // any non-zero number is true
// A BSTR is viewed where it is; another kind is converted into owned.
HRESULT ConvertedTextOf(const VARIANTARG& argument, std::basic_string<OLECHAR>& owned,
                        std::basic_string_view<OLECHAR>& text);
inline std::basic_string_view<OLECHAR> TextOfBstr(BSTR text) {
  return std::basic_string_view<OLECHAR>(text ? text : OLESTR(""), SysStringLen(text));
}
inline HRESULT TextOf(const VARIANTARG& argument, std::basic_string<OLECHAR>& owned,
                      std::basic_string_view<OLECHAR>& text) {
  if (argument.vt != VT_BSTR) return ConvertedTextOf(argument, owned, text);
  text = TextOfBstr(argument.bstrVal);
  return S_OK;
}

}  // namespace platform::spreadsheet
