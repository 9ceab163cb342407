#include "traindata/JsonValueBuilder.h"

#include <algorithm>
#include <utility>

namespace json_spirit {

bool ValueBuilder::begin(Value&& container) {
  if (enclosing_.size() >= MaxDepth) return false;
  Value* added = add(std::move(container));
  enclosing_.push_back(current_);
  current_ = added;
  return true;
}

// Objects side by side mostly have the same keys, as the trains of an array
// do, so each starts with room for as many pairs as the last one closed. The
// room is bounded: after one huge object, a chain of small ones opened inside
// each other must not each take as much.
bool ValueBuilder::begin_obj() {
  constexpr std::size_t MostPairsReserved = 32;
  if (!begin(Value(Object()))) return false;
  current_->get_obj().reserve(std::min(lastObjectSize_, MostPairsReserved));
  return true;
}

void ValueBuilder::end_container() {
  if (current_->type() == obj_type) lastObjectSize_ = current_->get_obj().size();
  current_ = enclosing_.back();
  enclosing_.pop_back();
}

// Elements and pairs of an open container are only ever appended to the
// innermost one, so the pointers to the enclosing ones stay valid.
Value* ValueBuilder::add(Value&& value) {
  if (current_ == nullptr) {
    top_ = std::move(value);
    return &top_;
  }
  if (current_->type() == array_type) {
    Array& array = current_->get_array();
    array.emplace_back(std::move(value));
    return &array.back();
  }
  Object& object = current_->get_obj();
  object.emplace_back(std::move(name_), std::move(value));
  return &object.back().value_;
}

}  // namespace json_spirit
