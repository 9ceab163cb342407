#include "platform/com/MemberName.h"

namespace platform::com {

namespace {
constexpr char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }
}  // namespace

bool MemberNameEquals(const OLECHAR* name, std::string_view ascii) {
  if (!name) return false;
  for (char c : ascii) {
    if (*name == 0 || Lower(*name) != Lower(static_cast<unsigned char>(c))) return false;
    ++name;
  }
  return *name == 0;
}

}  // namespace platform::com
