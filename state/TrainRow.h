// One row of the train table: the nine attributes of a train as fixed-width
// NUL-terminated texts, in the order of the train file's keys.
#pragma once

// A width counts the terminating NUL: a field holds at most width - 1 characters.
struct TrainRow {
  char name[256];
  char entry[256];
  char timeIn[15];
  char exit[256];
  char timeOut[15];
  char type[2];
  char wait[256];
  char stock[256];
  char notes[256];
};
static_assert(sizeof(TrainRow) == 1568, "the rows are packed fixed-width texts");
