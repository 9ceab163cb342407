// The JSON value model of the train reading, in json_spirit's configuration
// with std::string text and objects held as vectors of pairs in text order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace json_spirit {

class Value;
struct Pair;

using Object = std::vector<Pair>;
using Array = std::vector<Value>;

enum Value_type { obj_type, array_type, str_type, bool_type, int_type, real_type, null_type };

struct Null {
  bool operator==(const Null&) const = default;
};

class Value {
 public:
  Value();  // null
  // Defined where Pair is complete: the variant's members need it.
  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Value(Object object);
  Value(Array array);
  Value(std::string text);
  Value(const char* text);  // a text, not a bool
  Value(bool flag);
  Value(std::int64_t number);
  Value(std::uint64_t number);
  Value(double number);

  Value_type type() const;  // int_type for int64 and uint64 alike

  // Each throws std::runtime_error naming the expected and the actual type
  // when the value is of another type.
  const Object& get_obj() const;
  Object& get_obj();
  const Array& get_array() const;
  Array& get_array();
  const std::string& get_str() const;

  bool operator==(const Value& other) const;

 private:
  // The alternatives in the order of Value_type, the uint64 last.
  using Variant = std::variant<Object, Array, std::string, bool, std::int64_t, double, Null, std::uint64_t>;
  Variant v_;
};

struct Pair {
  Pair() = default;
  Pair(std::string name, Value value) : name_(std::move(name)), value_(std::move(value)) {}

  std::string name_;
  Value value_;

  bool operator==(const Pair& other) const = default;
};

inline Value::Value() : v_(Null{}) {}
inline Value::Value(const Value& other) = default;
inline Value::Value(Value&& other) noexcept = default;
inline Value& Value::operator=(const Value& other) = default;
inline Value& Value::operator=(Value&& other) noexcept = default;
inline Value::~Value() = default;

}  // namespace json_spirit
