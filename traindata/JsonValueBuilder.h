// Builds a json_spirit::Value from the events of the grammar as they come, so
// that a text that breaks off leaves everything added so far in the value: a
// container joins its parent at its opening bracket, a string, number or
// literal when it is complete.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "traindata/JsonEvents.h"
#include "traindata/JsonValue.h"

namespace json_spirit {

class ValueBuilder final : public ReadEvents {
 public:
  explicit ValueBuilder(Value& top) : top_(top) {}

  // Containers open deeper than this are refused, so that hostile text cannot
  // exhaust the stack of the recursive grammar.
  static constexpr std::size_t MaxDepth = 256;

  // False when the container would be nested deeper than MaxDepth.
  bool begin_obj() override;
  bool begin_array() override { return begin(Value(Array())); }
  void end_container() override;

  void new_name(std::string name) override { name_ = std::move(name); }
  void new_value(Value&& value) override { add(std::move(value)); }

 private:
  bool begin(Value&& container);
  Value* add(Value&& value);

  Value& top_;
  Value* current_ = nullptr;        // the innermost open container, if any
  std::vector<Value*> enclosing_;   // the containers around it
  std::string name_;                // the name of the pair whose value comes next
  std::size_t lastObjectSize_ = 0;  // pairs of the object closed last
};

}  // namespace json_spirit
