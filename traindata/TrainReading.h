// Reading the train array of TrainsJsonText into TrainRecords.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "traindata/JsonReader.h"
#include "traindata/JsonValue.h"
#include "traindata/TrainRecord.h"

// The keys of the train attributes (state/TrainAttributes.h), matched whole and
// case-sensitively; the last occurrence of a key wins and every other pair is
// passed over unread.
// Throws std::runtime_error when a recognised key's value is not a string,
// saying so in the user's terms ("\"wait\" is not a text"), with the train's
// number (from 1) in front when one is given ("train 2: ...").
TrainRecord TrainFromObject(const json_spirit::Object& object, std::size_t number = 0);

// The trains of AppState.TrainsJsonText, in the order of the text. A syntax
// error after the start of the array keeps the trains read before it, the last
// one with its completed pairs; when syntaxError is given it receives where the
// error is, or nothing when the text read without one.
// Throws std::runtime_error when the text holds no array at the top ("the
// file holds no train list"), an element is not an object ("train 12 is not
// an object") or a recognised key's value is not a string ("train 12: \"wait\"
// is not a text"); trains are counted from 1.
std::vector<TrainRecord> ReadTrainsJson(std::optional<json_spirit::Error_position>* syntaxError = nullptr);

// The same, each train handed to take as soon as it is read, so that nothing
// grows with the count of trains; a refusal comes as soon as it is certain,
// after the trains before it were taken. In memory, the text is read in place
// and only the recognised pairs of one train are kept.
using TrainTaker = std::function<void(TrainRecord&& train)>;
void ReadTrainsJson(const TrainTaker& take, std::optional<json_spirit::Error_position>* syntaxError = nullptr);
