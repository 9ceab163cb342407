// Reading the train array of TrainsJsonText into TrainRecords.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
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

// The refusal of a text in which no train list was found: "the file holds no
// train list".
class NoTrainList : public std::runtime_error {
 public:
  NoTrainList();
};

// Each train handed to take as soon as it is read, so that nothing grows with
// the count of trains; a refusal comes as soon as it is certain, after the
// trains before it were taken. The text is read in place and only the
// recognised pairs of one train are kept.
using TrainTaker = std::function<void(TrainRecord&& train)>;

// The trains of the text [begin, end), in its order. A syntax error after the
// start of the train list keeps the trains read before it, the last one with
// its completed pairs; when syntaxError is given it receives where the error
// is, or nothing when the text read without one.
// With whole false the text is the train list itself. With whole true it is
// a whole file: the train list is its value when that is an array; in an
// object, the value of its member "trains" (in any letter case) when that is
// an array, else that of its first member whose value is an array beginning
// with an object.
// Throws NoTrainList when there is no train list; std::runtime_error when an
// element is not an object ("train 12 is not an object") or a recognised key's
// value is not a string ("train 12: \"wait\" is not a text"), trains counted
// from 1.
void ReadTrainList(const char* begin, const char* end, bool whole, const TrainTaker& take,
                   std::optional<json_spirit::Error_position>* syntaxError = nullptr);

// The trains of AppState.TrainsJsonText, as ReadTrainList reads it (whole when
// TrainsJsonWhole is set). Where what lies between the lead-in and tail holds
// no train list or has a syntax error, the file named by TrainsFileName is read
// whole (ReadWholeTrainsFile) and its trains taken instead: always when there
// was no train list, and when the whole file reads without a syntax error;
// that text then becomes TrainsJsonText, with TrainsJsonWhole set and the
// lead-in counted as nothing, for the conversions after. Otherwise the
// outcome is that of the first reading: the cut is taken again from the file
// (UnwrapTrainsJson) and read again, since only one text is held at a time;
// with no file to read, it stands as it was. restart is called before each
// reading after the first, so that the taker drops the trains it was given.
// Throws as ReadTrainList, and std::bad_alloc when a text's buffer was not
// obtained.
using TrainRestart = std::function<void()>;
void ReadTrainsJson(const TrainTaker& take, const TrainRestart& restart,
                    std::optional<json_spirit::Error_position>* syntaxError = nullptr);

// The same, as a list of the trains.
std::vector<TrainRecord> ReadTrainsJson(std::optional<json_spirit::Error_position>* syntaxError = nullptr);
