/*
 * Rescales body geometry and numeric settings by dividing them by a factor looked up by source and
 * target system. Both converting functions change their argument in place, so a second call with
 * the same two systems would scale the data again.
 */
#include "model/units.h"

namespace vx {
namespace {

// The enumerator values serve as table subscripts, so they must run from 0 to 2 in the tables'
// order.
int Index(UnitSystem u) { return static_cast<int>(u); }

// Rows: from; columns: to (English, Metric, Millimetric).
constexpr double kExact[3][3] = {
    {1.0, 39.37, 0.03937},
    {0.0254, 1.0, 0.001},
    {25.4, 1000.0, 1.0},
};
// Keeps step sizes round: an increment of 2 inches becomes 2 / 0.04 = 50 millimetres, where the
// exact factor would give 50.8.
constexpr double kRounded[3][3] = {
    {1.0, 40.0, 0.04},
    {0.025, 1.0, 0.001},
    {25.0, 1000.0, 1.0},
};
// Tick spacing and ring width of each target system.
constexpr double kTickSpacing[3] = {5.0, 0.2, 200.0};
constexpr double kRingWidth[3] = {4.0, 0.1, 100.0};

// NoVal has to be tested before the division, which would turn the marker into an ordinary-looking
// length.
double Convert(double v, double divisor) { return v == NoVal ? v : v / divisor; }

void ConvertPoint(Point2& p, double divisor, bool abscissaOnly) {
  p.x = Convert(p.x, divisor);
  if (!abscissaOnly) p.y = Convert(p.y, divisor);
}

bool IsKLine(const Body& part, int line) {
  switch (part.kind) {
    case BodyKind::Bottom: return line == 4 || line == 5;
    case BodyKind::Strips: return line % 5 == 4;
    default: return false;
  }
}

}  // namespace

double LengthDivisor(UnitSystem from, UnitSystem to) { return kExact[Index(from)][Index(to)]; }

void ConvertBodyUnits(std::span<Body> parts, UnitSystem from, UnitSystem to) {
  if (from == to) return;
  const double divisor = LengthDivisor(from, to);
  for (Body& part : parts) {
    for (int i = 0; i < part.lineCount(); ++i) {
      const bool kLine = IsKLine(part, i);
      for (Segment& s : part.lines[static_cast<size_t>(i)].segments) {
        ConvertPoint(s.corner, divisor, kLine);
        ConvertPoint(s.foreEnd, divisor, kLine);
        ConvertPoint(s.aftEnd, divisor, kLine);
        // Filed points run between the segment's ends: they move with them.
        for (Point2& p : s.filedPoints) ConvertPoint(p, divisor, kLine);
      }
    }
  }
}

void ConvertConstantsUnits(Records& records, UnitSystem from, UnitSystem to) {
  // More than a shortcut: going on would divide by 1 but still overwrite the plot scale and ring
  // width with the system's standard values.
  if (from == to) return;
  const double exact = kExact[Index(from)][Index(to)];
  const double rounded = kRounded[Index(from)][Index(to)];
  for (int slot : {ConstSlot::Start, ConstSlot::Stop, ConstSlot::RangeFore, ConstSlot::RangeAft})
    records.c(slot) /= exact;
  for (int slot : {ConstSlot::Increment, ConstSlot::Step, ConstSlot::Tolerance})
    records.c(slot) /= rounded;
  records.c(ConstSlot::PlotScale) = kTickSpacing[Index(to)];
  records.c(ConstSlot::RingWidth) = kRingWidth[Index(to)];
}

}  // namespace vx
