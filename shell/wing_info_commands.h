#pragma once
// Misc > Wing info > Geometry (command 10107): the wing's planform geometry
// listed in the list window "Wing geometry", printed under the heading
// "WING GEOMETRY", or written as a .geo file.
//
// The command has no dialog and no picture. Run from the menu it lists;
// it records itself as a listed wing object, so that Action > List, Print
// data, Save output and Keep replay it in their own output. A redraw or a
// Print screen replays it without output.
#include <functional>
#include <string>

#include "display/display_list.h"
#include "display/listing.h"
#include "formats/dirs.h"
#include "model/dataset.h"
#include "model/keep_list.h"
#include "model/records.h"

namespace vx {

inline constexpr int WingGeometryId = 10107;
inline constexpr const char* NoWingDataLoaded = "No wing data loaded";

// What the command needs of the main window.
struct WingInfoHost {
  Records& records;
  DataSet& data;
  DisplayList& list;
  const DirSettings& dirs;
  KeepList* keepList = nullptr;  // told the extension of a kept listing
  ListWindow listWindow;         // the list window (display/lister.h)
  std::function<void()> resetRequest;
};

// Runs the command to its end, the request reset included.
void WingGeometryCommand(WingInfoHost& host);

// The file name the listing names in its "File:" line: the upper-cased
// file-name part of the request's input file name, or of the current wing
// file when the request names none.
std::string WingGeometryFileName(const Records& records, const DataSet& data);

}  // namespace vx
