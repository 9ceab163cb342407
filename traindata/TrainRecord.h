// One train of the train array as read from the text: a string of 8-bit text
// for each train attribute (state/TrainAttributes.h), in the list's order, empty
// when the train object does not give it.
#pragma once

#include <string>

#include "state/TrainAttributes.h"

struct TrainRecord {
#define KX_TRAIN_RECORD_FIELD(field, ...) std::string field;
  KX_TRAIN_ATTRIBUTES(KX_TRAIN_RECORD_FIELD)
#undef KX_TRAIN_RECORD_FIELD

  bool operator==(const TrainRecord& other) const = default;
};
