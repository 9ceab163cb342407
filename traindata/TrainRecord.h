// One train of the train array as read from the text: nine strings of 8-bit
// text, empty when the train object does not give them.
#pragma once

#include <string>

struct TrainRecord {
  std::string name;
  std::string entry;
  std::string timeIn;
  std::string exit;
  std::string timeOut;
  std::string type;
  std::string wait;
  std::string stock;
  std::string notes;

  bool operator==(const TrainRecord& other) const = default;
};
