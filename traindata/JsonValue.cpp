/*
 * Holds one JSON value in a variant and gives checked, typed access to it. The constructors choose
 * the alternative, type() turns its index into a Value_type, and the getters pass both to Checked,
 * which returns the held object or throws with both type names. The cases in type() must follow
 * the order of the variant's alternatives, or values would report the wrong type.
 */
#include "traindata/JsonValue.h"

#include <stdexcept>
#include <utility>

namespace json_spirit {

namespace {

const char* TypeName(Value_type type) {
  switch (type) {
    case obj_type:
      return "object";
    case array_type:
      return "array";
    case str_type:
      return "string";
    case bool_type:
      return "boolean";
    case int_type:
      return "integer";
    case real_type:
      return "real";
    case null_type:
      return "null";
  }
  return "unknown";
}

[[noreturn]] void ThrowWrongType(Value_type expected, Value_type actual) {
  throw std::runtime_error(std::string("value type is ") + TypeName(actual) + ", not " + TypeName(expected));
}

// Variant is deduced with its constness, so const and mutable getters share this check. The
// reference points into the Value and dangles once another alternative is assigned.
template <typename T, typename Variant>
auto& Checked(Variant& variant, Value_type expected, Value_type actual) {
  auto* held = std::get_if<T>(&variant);
  if (!held) ThrowWrongType(expected, actual);
  return *held;
}

}  // namespace

Value::Value(Object object) : v_(std::move(object)) {}
Value::Value(Array array) : v_(std::move(array)) {}
Value::Value(std::string text) : v_(std::move(text)) {}
// Copies up to the first NUL, so text must not be null.
Value::Value(const char* text) : v_(std::string(text)) {}
Value::Value(bool flag) : v_(flag) {}
Value::Value(std::int64_t number) : v_(number) {}
Value::Value(std::uint64_t number) : v_(number) {}
Value::Value(double number) : v_(number) {}

Value_type Value::type() const {
  switch (v_.index()) {
    case 0:
      return obj_type;
    case 1:
      return array_type;
    case 2:
      return str_type;
    case 3:
      return bool_type;
    case 4:
      return int_type;
    case 5:
      return real_type;
    case 6:
      return null_type;
    default:
      return int_type;  // uint64
  }
}

const Object& Value::get_obj() const { return Checked<Object>(v_, obj_type, type()); }
Object& Value::get_obj() { return Checked<Object>(v_, obj_type, type()); }
const Array& Value::get_array() const { return Checked<Array>(v_, array_type, type()); }
Array& Value::get_array() { return Checked<Array>(v_, array_type, type()); }
const std::string& Value::get_str() const { return Checked<std::string>(v_, str_type, type()); }

// The alternatives must match before contents are compared: int64 5 and uint64 5 are unequal,
// though type() gives int_type for both.
bool Value::operator==(const Value& other) const { return v_ == other.v_; }

}  // namespace json_spirit
