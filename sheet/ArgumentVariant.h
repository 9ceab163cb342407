// Argument VARIANTs written and copied a whole 8-byte word at a time. The
// cross-check makes and copies arguments hundreds of millions of times; a copy
// that reads more than one earlier write gave must wait for those writes to
// land, and that wait cost more than the rest of the call.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/com/Com.h"

static_assert(std::endian::native == std::endian::little && sizeof(VARIANT) == 16 &&
                  offsetof(VARIANT, lVal) == 8,
              "VARIANT is a type word and a value word");

// The type (with the reserved words zero) and the value, one write each.
inline void SetVariantWords(VARIANT& v, VARTYPE vt, std::uint64_t value) {
  const std::uint64_t type = vt;
  std::memcpy(reinterpret_cast<char*>(&v), &type, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &value, 8);
}

inline void SetI4(VARIANT& v, LONG value) { SetVariantWords(v, VT_I4, static_cast<std::uint32_t>(value)); }

inline void SetBstr(VARIANT& v, BSTR text) { SetVariantWords(v, VT_BSTR, reinterpret_cast<std::uintptr_t>(text)); }

// A bitwise copy, as a struct copy makes, read one word at a time.
inline void CopyVariantWords(VARIANT& to, const VARIANT& from) {
  std::uint64_t type;
  std::uint64_t value;
  std::memcpy(&type, reinterpret_cast<const char*>(&from), 8);
  std::memcpy(&value, reinterpret_cast<const char*>(&from) + 8, 8);
  std::memcpy(reinterpret_cast<char*>(&to), &type, 8);
  std::memcpy(reinterpret_cast<char*>(&to) + 8, &value, 8);
}
