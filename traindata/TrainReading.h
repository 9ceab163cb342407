// Reading the train array of TrainsJsonText into TrainRecords.
#pragma once

#include <optional>
#include <vector>

#include "traindata/JsonReader.h"
#include "traindata/JsonValue.h"
#include "traindata/TrainRecord.h"

// The nine recognised keys, matched whole and case-sensitively; the last
// occurrence of a key wins and every other pair is passed over unread.
// Throws std::runtime_error when a recognised key's value is not a string.
TrainRecord TrainFromObject(const json_spirit::Object& object);

// The trains of AppState.TrainsJsonText, in the order of the text. A syntax
// error after the start of the array keeps the trains read before it, the last
// one with its completed pairs; when syntaxError is given it receives where the
// error is, or nothing when the text read without one.
// Throws std::runtime_error when the text holds no array at the top or an
// element is not an object, or from TrainFromObject.
std::vector<TrainRecord> ReadTrainsJson(
    std::optional<json_spirit::Error_position>* syntaxError = nullptr);
