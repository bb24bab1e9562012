#include "body/body_lines.h"

#include "display/view.h"
#include "geometry/body_lines.h"
#include "geometry/moldline.h"

namespace vx {

void SetBodyLinesRequest(Records& r, RequestStations& stations) {
  r.option(OptionSlot::RecordLineName) = 1;
  r.ic(IntSlot::StationMode) = SteppedStations;
  stations.stationMode = SteppedStations;
}

namespace {

// Whether line i of the body is seen in true shape in the view (the K plot
// only for a line chosen on its own).
bool ShownInTrueShape(const Body& body, int viewCode, int i, bool single) {
  const bool side = viewCode == Views::Starboard || viewCode == Views::Port;
  const bool plan = viewCode == Views::Top || viewCode == Views::Bottom;
  const bool kPlot = viewCode == Views::LinePlot;
  if (body.kind == BodyKind::Strips) {
    const int r = i % 5;
    return (side && (r == 1 || r == 3)) || (plan && (r == 0 || r == 2)) || (kPlot && single && r == 4);
  }
  return (side && i >= 0 && i <= 2) || (plan && (i == 3 || i == 7)) || (kPlot && single && (i == 4 || i == 5));
}

}  // namespace

void MarkViewLines(const Body& body, int viewCode, std::span<int> flags, int line) {
  const int count = static_cast<int>(flags.size());
  if (line == AllLines) {
    // A Strips body marks the lines of its strips, the two of the last
    // boundary (M(N+1)B, M(N+1)W) left out; a Bottom body PMB (7) too,
    // whether or not the body has that line.
    const int lines = body.kind == BodyKind::Strips ? 5 * ((body.lineCount() - 2) / 5) : count;
    for (int i = 0; i < lines && i < count; ++i)
      if (ShownInTrueShape(body, viewCode, i, false)) flags[static_cast<size_t>(i)] = 1;
  } else if (line >= 0 && line < count && ShownInTrueShape(body, viewCode, line, true)) {
    flags[static_cast<size_t>(line)] = 1;
  }
}

}  // namespace vx
