#pragma once
// Object > Body lines: one moldline or all moldlines of the loaded body
// parts drawn along the body (a K-factor line as a plot against FS), or
// written to a file by Save output (.ml rows, a drawing script or DXF),
// through the object-command frame. The chosen line code is recorded with
// the object, so that a redraw or a Save output replays the same line even
// after another line has been chosen. List and Print data do nothing for
// this object. This file holds what the command computes; its line picker
// (PICKML) and its run are body/body_lines_command.cpp.
#include <functional>
#include <span>

#include "display/object_command.h"

namespace vx {

inline constexpr int BodyLinesId = 10056;

// After the line was chosen: the line code goes with the recorded object
// (OutputOptions[36]) and the stations are stepped from the range start.
void SetBodyLinesRequest(Records& records, RequestStations& stations);

// Sets flags[i] to 1 for each line i of `body` that view `viewCode` shows
// in true shape: for a Bottom body the waterlines BW, WW, TW in the side
// views (12, 13), MB and PMB from above or below (2, 8), a K line in the K
// plot (7) when it is the one line given; for a Strips body the W lines
// (5s + 1, 5s + 3) from the side, the B lines (5s, 5s + 2) from above or
// below, a K line in the K plot when it is the one line given. `line` 999
// marks every such line, another index only that line. Other flags stay as
// they are; nothing is written past the end of `flags`.
void MarkViewLines(const Body& body, int viewCode, std::span<int> flags, int line);

// Runs the command through the object-command frame: `dialog` runs the line
// picker into the request's line code, false when cancelled; the outputs
// draw or save the chosen line (or all lines) of the loaded parts.
ObjectOutcome BodyLines(CommandContext& context, std::function<bool()> dialog);

}  // namespace vx
