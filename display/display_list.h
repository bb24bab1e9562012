#pragma once
// The display list: every object command that draws or lists its object
// records its command id with a snapshot of the request records, the numeric
// settings, the station list, a name and the command's own settings (which
// the command gets back through `replayed`). The picture is never stored: a
// redraw, List, Print data, Save output, Keep, Plot and Print screen all
// replay recorded objects by restoring the snapshot and sending the command
// id to the main window again while `replaying` is set; the handler then
// skips its dialogs, does not record itself and produces the requested
// output.
//
// Contract of an object command handler:
//  1. With replaying 0 it asks for its input; with 1 it takes the restored
//     records and asks nothing.
//  2. It produces the outputs OutputRequest asks for: [2] draws (on the
//     printer page with OutputOptions[102]), [5] lists, [4] prints, [6]
//     writes the output file.
//  3. It records itself (RecordObject): nothing while replaying or when the
//     list is full; an object made then is drawn but not recorded, and the
//     user is told so.
//  4. It ends with ResetRequest.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/records.h"

namespace vx {

inline constexpr int MaxDisplayObjects = 11;
// Families of recorded objects: what RestoreObject fills the stations of.
inline constexpr int FamilyBody = 37;
inline constexpr int FamilyWing = 38;
// Output kinds of a recorded object.
inline constexpr int OutputKindDrawn = 2;
inline constexpr int OutputKindListed = 5;
inline constexpr int OutputKindOther = 19;
// Recorded set indexes per record.
inline constexpr int MaxRecordedIndexes = 20;
// Longest recorded name.
inline constexpr std::size_t MaxRecordedName = 255;

// Output modes of a replay (the OutputRequest slot the replay sets).
namespace ReplayMode {
enum : int { Redraw = 2, PrintData = 4, List = 5, Save = 6, PrintScreen = 10 };
}

struct DisplayObject {
  int commandId = 0;
  uint8_t outputKind = 0;  // 2 drawn, 5 listed, 19 otherwise
  int family = 0;          // 37 body, 38 wing
  // Set indexes of ObjectFlags / OutputOptions, ascending, the first 20; a 0
  // ends a shorter list.
  std::array<uint8_t, MaxRecordedIndexes> flagIndexes{};
  std::array<uint8_t, MaxRecordedIndexes> optionIndexes{};
  std::array<int, IntConstantsSize> intConstants{};
  std::array<double, ConstantsSize> constants{};
  std::vector<double> stations;  // owned copy; its size is the station count
  std::string name;              // request name or input file name
  // The command's own settings that the records do not hold (a cut plane,
  // a range), stored by the command when recorded and handed back to it
  // when the object is replayed.
  std::vector<double> settings;
  // The texts among those settings (typed stations, file names), in the
  // command's own order.
  std::vector<std::string> texts;

  int stationCount() const { return static_cast<int>(stations.size()); }
};

// The station lists of the current request and the station mode word.
struct RequestStations {
  std::vector<double> body;  // count in IntConstants[2]
  std::vector<double> wing;  // count in IntConstants[12]
  int stationMode = 4;       // 4: regular stations Start + i x Step; else the list
  // The user accepted the body list's length when it was made: its next
  // drawing does not ask again.
  bool manyAccepted = false;
};

struct DisplayList {
  std::array<DisplayObject, MaxDisplayObjects> objects;
  int count = 0;             // DisplayCount
  int replaying = 0;         // Replaying: 1 for the whole of a replay
  int lastOutputFormat = 0;  // LastOutputFormat: the format letter of the last Save output
  // The object being replayed while its command id is sent; null otherwise.
  const DisplayObject* replayed = nullptr;
  // The last object drawn or listed found the list full and was not
  // recorded: the output commands refuse to stand an older object in for
  // it. Cleared with the list.
  bool lastUnrecorded = false;
};

// The name an object records: the request name when OutputOptions[36] is
// set, else the input file name (file-name slot 2).
const std::string& RecordedName(const Records& records);

// Fills `slot` from the request (nothing while replaying); false, and
// `slot` untouched, while replaying or when its stations cannot be kept.
bool AddDisplayObject(const DisplayList& list, int commandId, int family, const Records& records,
                      std::span<const double> stations, const std::string& name, DisplayObject& slot);
// Step 3 of the handler contract: records the object in the next slot and
// counts it, unless replaying or full. True when recorded. A full list
// records nothing and says so (FullListMessage); so does an object whose
// stations there is no memory to keep ("Not enough memory for N
// stations: ...").
bool RecordObject(DisplayList& list, int commandId, int family, const Records& records,
                  std::span<const double> stations);
// What the user is told when the list is full and an object drawn or
// listed is not recorded.
inline constexpr const char* FullListMessage =
    "The display holds 11 objects: this object is shown but not recorded, so a redraw, List, Save output, Keep, "
    "Plot and Print screen cannot show it. Display > Clear makes room.";
// What an output command says in place of replaying an older object.
inline constexpr const char* UnrecordedLastMessage =
    "The last object shown is not recorded: the display holds 11 objects. Display > Clear makes room; then draw "
    "the object again.";
// Empties every recorded object; the count becomes 0.
void ClearDisplayList(DisplayList& list);
// Loads the snapshot back into the request records and station lists.
void RestoreObject(const DisplayObject& object, Records& records, RequestStations& stations);

// What a replay needs of the main window.
struct ReplayHost {
  Records& records;
  DisplayList& list;
  RequestStations& stations;
  // Runs the command's handler to its end (the main window's dispatch).
  std::function<void(int commandId)> sendCommand;
  // Body parts are loaded (ResetRequest marks the query values unset then).
  std::function<bool()> bodiesLoaded;
  // The current output directory, prepended to a save name without one.
  std::function<std::string()> outputDirectory;
  // Clears the view before a redraw; ClearView(0) when empty.
  std::function<void()> clearView;
};

// Replays the display list in an output mode: 2 (redraw) and 10 (print
// screen) every object in recording order; 4, 5 and 6 the last object that
// was drawn or listed ("Nothing there" when none). When the last object
// shown was not recorded (the list was full), 4, 5 and 6 replay nothing and
// say why, and 10 prints the recorded objects and says that the last one is
// not among them. 0 when nothing was replayed, else the number of objects
// sent. A save replay refuses a file name that the output directory, or an
// extension of three letters that a writer may put on, makes longer than
// MaxFileName, naming it. A replay for Action > Save output (Records::fromSaveOutput) runs the
// writer inside an answer spell (fs::AnswerSpell) that asks
// AskToReplaceOutput before a file that exists is replaced or removed, once
// a file, and keeps a declined file as it is whatever the writer does.
int RerunDisplay(ReplayHost& host, int mode);

// "%s exists. Overwrite?" about an existing file, named as it is on the
// disk; true on OK.
bool AskToReplaceOutput(const std::string& path);

}  // namespace vx
