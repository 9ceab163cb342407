// One row of the train table: the attributes of a train (state/TrainAttributes.h)
// as fixed-width NUL-terminated texts, in the order of the train record.
#pragma once

#include "state/TrainAttributes.h"

// A width counts the terminating NUL: a field holds at most width - 1 characters.
struct TrainRow {
#define KX_TRAIN_ROW_FIELD(field, key, width, ...) char field[width];
  KX_TRAIN_ATTRIBUTES(KX_TRAIN_ROW_FIELD)
#undef KX_TRAIN_ROW_FIELD
};
