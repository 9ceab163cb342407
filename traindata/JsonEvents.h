// What the JSON reader hands on as it reads, in text order: ValueBuilder makes
// a whole value of it; a reader that needs less of the text keeps less.
#pragma once

#include <string>

#include "traindata/JsonValue.h"

namespace json_spirit {

class ReadEvents {
 public:
  // An object or array begins, as the next value of the enclosing one; false
  // refuses it (nested too deeply), a syntax error at its bracket.
  virtual bool begin_obj() = 0;
  virtual bool begin_array() = 0;
  // The innermost open object or array ends.
  virtual void end_container() = 0;
  // The name of the pair whose value comes next.
  virtual void new_name(std::string name) = 0;
  // A string, number or literal, complete.
  virtual void new_value(Value&& value) = 0;

 protected:
  ~ReadEvents() = default;
};

}  // namespace json_spirit
