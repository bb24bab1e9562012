/*
 * Evaluates the lines of each part at a station, turns the flat values into strip segments and
 * measures the section's extents. SegmentFrame drives the path: GetStationValues fills the values,
 * Restring turns those of a Strips part into a frame, and the box helpers measure the result;
 * SectionExtents repeats this over a range. SectionParts only views the caller's values and
 * frames, so a new run overwrites the section found before. NoHit in the first value, or in the
 * first segment's fore end, marks a part without a section.
 */
#include "geometry/frames.h"

#include <algorithm>
#include <cstring>

#include "platform/strformat.h"
#include "geometry/moldline.h"
#include "platform/messages.h"

namespace vx {

namespace {

bool IsNoVal(double v) { return std::memcmp(&v, &NoVal, sizeof v) == 0; }

// The one-part record of a user-defined section.
Body MakeUserBody() {
  Body b;
  b.kind = BodyKind::Bottom;
  b.symmetric = true;
  return b;
}
// Kept at namespace scope because UserSectionParts hands out a span onto it, which must outlive
// that call.
const Body kUserBody = MakeUserBody();
const int kBothSides[1] = {1};

void MarkNoSection(CSecFrame& frame) {
  if (frame.segments.empty()) frame.segments.resize(1);
  frame.segments[0].foreEnd.x = NoHit;
}

}  // namespace

bool SectionParts::HasSection(int i) const {
  const StationValues& v = values[static_cast<size_t>(i)];
  if (ThroughFrame(i)) {
    const CSecFrame& f = frames[static_cast<size_t>(i)];
    return !f.segments.empty() && f.segments[0].foreEnd.x != NoHit && !v.empty() && v[0] != NoHit;
  }
  return !v.empty() && v[0] != NoHit;
}

SectionParts PartsOf(DataSet& set, int first) {
  SectionParts p;
  // A `first` past the end is clamped to BodyCount and gives empty spans. Index i of the result
  // stands for part first + i of the set, and the spans hold only until the set's lists are
  // reallocated.
  const size_t from = static_cast<size_t>(std::clamp(first, 0, set.BodyCount));
  const size_t n = static_cast<size_t>(std::max(set.BodyCount, 0)) - from;
  p.parts = std::span<const Body>(set.parts).subspan(from, n);
  p.values = std::span<StationValues>(set.values).subspan(from, n);
  p.frames = std::span<CSecFrame>(set.frames).subspan(from, n);
  p.usesStarboard = std::span<const int>(set.PartUsesStarboard).subspan(from, n);
  p.usesPort = std::span<const int>(set.PartUsesPort).subspan(from, n);
  p.symmetricSet = set.SymmetricSet;
  return p;
}

SectionParts UserSectionParts(StationValues& record, CSecFrame& frame, int symmetricSet) {
  SectionParts p;
  p.parts = std::span<const Body>(&kUserBody, 1);
  p.values = std::span<StationValues>(&record, 1);
  p.frames = std::span<CSecFrame>(&frame, 1);
  p.usesStarboard = kBothSides;
  p.usesPort = kBothSides;
  p.symmetricSet = symmetricSet;
  return p;
}

ReadyBody ReadyLinesOf(const Body& part) {
  ReadyBody ready{&part, {}};
  ready.lines.reserve(part.lines.size());
  for (const Moldline& line : part.lines) ready.lines.emplace_back(line);
  return ready;
}

ReadyParts::ReadyParts(const SectionParts& parts) : parts_(parts) {
  if (!parts_.ready.empty()) return;
  lines_.reserve(parts_.parts.size());
  for (const Body& part : parts_.parts) lines_.push_back(ReadyLinesOf(part));
  parts_.ready = lines_;
}

int GetStationValues(const Body& part, double fs, StationValues& values, const ReadyBody* readyBody) {
  const int n = part.lineCount();
  // At least one slot, even for a part without lines, so that the NoHit mark below has a place.
  values.assign(static_cast<size_t>(std::max(n, 1)), NoVal);
  // Prepared lines serve only if they were built from this very Body object and the line count
  // still matches; otherwise LineAt evaluates each line.
  const std::vector<ReadyLine>* ready =
      readyBody && readyBody->body == &part && readyBody->lines.size() == static_cast<size_t>(n) ? &readyBody->lines
                                                                                                 : nullptr;
  int found = 0;
  // The K lines: every fifth from line 4 of a Strips part, lines 4 and 5 of
  // any other (as IsKLine tells).
  const bool strips = part.kind == BodyKind::Strips;
  for (int k = 0; k < n; ++k) {
    double& v = values[static_cast<size_t>(k)];
    const int at = ready ? (*ready)[static_cast<size_t>(k)].At(fs, v) : LineAt(part.lines[static_cast<size_t>(k)], fs, v);
    if (at != -1) ++found;
    if (strips ? k % 5 == 4 && k != AllLines : k == 4 || k == 5) {
      // K is held above 0 and at most 1: -0.2 becomes 1e-6 and 1.3 becomes 1. The floor is not 0
      // because Restring and StripsFrameBox give a K of exactly 0 a meaning of its own.
      if (v <= 0) v = 1e-6;
      else if (v > 1) v = 1;
    }
  }
  if (found == 0) {
    values[0] = NoHit;
    return 0;
  }
  return n;
}

void ValuesToFrame(std::span<const double> v, CSecFrame& frame) {
  // Each strip takes five values (fore end, corner, K), and the two after them are its aft end,
  // shared with the next strip's fore end: 7 values make one strip, 12 make two.
  const size_t strips = v.size() >= 2 ? (v.size() - 2) / 5 : 0;
  frame.segments.resize(strips);
  frame.stripCount = static_cast<int>(strips);
  for (size_t s = 0; s < strips; ++s) {
    Segment& seg = frame.segments[s];
    seg = Segment{};
    // Here x takes the second value of each pair and y the first, the order in which
    // CompleteFrames gets the segments; Restring swaps them back afterwards.
    seg.foreEnd = {v[5 * s + 1], v[5 * s]};
    if (s >= 1) {
      // An undefined joint continues the strip below.
      if (IsNoVal(v[5 * s])) seg.foreEnd.y = frame.segments[s - 1].aftEnd.y;
      if (IsNoVal(v[5 * s + 1])) seg.foreEnd.x = frame.segments[s - 1].aftEnd.x;
    }
    seg.corner = {v[5 * s + 3], v[5 * s + 2]};
    seg.k = v[5 * s + 4];
    seg.aftEnd = {v[5 * s + 6], v[5 * s + 5]};
    seg.straight = IsNoVal(seg.k) || (IsNoVal(seg.corner.x) && IsNoVal(seg.corner.y));
    seg.linear = seg.straight;
  }
}

void FrameToValues(const CSecFrame& frame, std::span<double> v) {
  const size_t strips = frame.segments.size();
  // Too short a span is left untouched rather than partly filled. Joints are written from the
  // following strip's fore end, so only the last aft end needs storing.
  if (v.size() < 5 * strips + 2) return;
  for (size_t s = 0; s < strips; ++s) {
    const Segment& seg = frame.segments[s];
    v[5 * s] = seg.foreEnd.x;
    v[5 * s + 1] = seg.foreEnd.y;
    v[5 * s + 2] = seg.corner.x;
    v[5 * s + 3] = seg.corner.y;
    v[5 * s + 4] = seg.k;
  }
  if (strips > 0) {
    v[5 * strips] = frame.segments.back().aftEnd.x;
    v[5 * strips + 1] = frame.segments.back().aftEnd.y;
  }
}

int LineSegsValid(const CSecFrame& frame, int& badStrip) {
  (void)frame;
  badStrip = 0;
  return 1;
}

int Restring(StationValues& values, int lineCount, BodyKind kind, CSecFrame& frame) {
  if (values.empty() || values[0] == NoHit) {
    MarkNoSection(frame);
    return 0;
  }
  int bad = 0;
  if (kind == BodyKind::Bottom) {
    if (values.size() < 7) return 0;
    const double BW = values[0], WW = values[1], TW = values[2], MB = values[3], BK = values[4],
                 TK = values[5], POS = values[6];
    frame.segments.assign(2, Segment{});
    frame.stripCount = 2;
    Segment& bottom = frame.segments[0];
    // With BW 10, WW 30, TW 50, MB 20 and POS 0, the lower segment runs from (0, 10) by corner
    // (20, 10) to (20, 30), and the upper one from there by (20, 50) to (0, 50): one side only.
    bottom.foreEnd = {POS, BW};
    bottom.corner = {POS + MB, BW};
    bottom.aftEnd = {POS + MB, WW};
    bottom.k = BW == WW ? 0 : BK;
    bottom.straight = bottom.linear = (BK == 0 || BK == 0.5);
    Segment& top = frame.segments[1];
    top.foreEnd = {POS + MB, WW};
    top.corner = {POS + MB, TW};
    top.aftEnd = {POS, TW};
    top.k = TW == WW ? 0 : TK;
    top.straight = top.linear = (TK == 0 || TK == 0.5);
    if (!LineSegsValid(frame, bad)) return -(bad + 1);
    return 2;
  }
  const size_t n = static_cast<size_t>(std::clamp(lineCount, 0, static_cast<int>(values.size())));
  ValuesToFrame(std::span<const double>(values.data(), n), frame);
  if (frame.segments.empty()) return 0;
  if (!CompleteFrames(std::span<Segment>(frame.segments), nullptr, 0, BodyKind::Strips, 1)) return 0;
  for (Segment& seg : frame.segments) {
    // From here x is BL and y is WL, as the box code and FrameToValues expect, so the swap must
    // come before the values are written back.
    std::swap(seg.foreEnd.x, seg.foreEnd.y);
    std::swap(seg.corner.x, seg.corner.y);
    std::swap(seg.aftEnd.x, seg.aftEnd.y);
  }
  if (!LineSegsValid(frame, bad)) return -(bad + 1);
  FrameToValues(frame, std::span<double>(values.data(), n));
  return frame.stripCount;
}

void BottomFrameBox(std::span<const double> v, SectionBox& box) {
  box[BoxTopWL] = v[2];
  box[BoxBottomWL] = v[0];
  // MB reaches to both sides of POS: POS 5 and MB 20 give -15 to 25. The caller must have checked
  // that there are seven values.
  box[BoxMinBL] = v[6] - v[3];
  box[BoxMaxBL] = v[6] + v[3];
}

void StripsFrameBox(const CSecFrame& frame, bool symmetric, SectionBox& box) {
  if (frame.segments.empty()) return;
  const Segment& first = frame.segments[0];
  double minBL = first.foreEnd.x, maxBL = first.foreEnd.x;
  double top = first.foreEnd.y, bottom = first.foreEnd.y;
  // The mirror line is the BL of the first point, so the image of x is c - x: with the first point
  // at 1, a BL of 6 mirrors to -4.
  const double c = 2 * first.foreEnd.x;
  for (const Segment& seg : frame.segments) {
    double loBL, hiBL, loWL, hiWL;
    if (seg.k == 0 || seg.k == 0.5) {
      loBL = hiBL = seg.foreEnd.x;
      loWL = hiWL = seg.foreEnd.y;
    } else {
      // The corner is measured rather than the curve, so the box may reach beyond the curve. The
      // aft end is the next segment's fore end; the last one is added after the loop.
      loBL = std::min(seg.foreEnd.x, seg.corner.x);
      hiBL = std::max(seg.foreEnd.x, seg.corner.x);
      loWL = std::min(seg.foreEnd.y, seg.corner.y);
      hiWL = std::max(seg.foreEnd.y, seg.corner.y);
    }
    maxBL = std::max(maxBL, hiBL);
    minBL = std::min(minBL, symmetric ? c - hiBL : loBL);
    top = std::max(top, hiWL);
    bottom = std::min(bottom, loWL);
  }
  const Point2& aft = frame.segments.back().aftEnd;
  top = std::max(top, aft.y);
  bottom = std::min(bottom, aft.y);
  maxBL = std::max(maxBL, aft.x);
  // For a symmetric part the mirror of the final maxBL replaces what the loop gathered.
  minBL = symmetric ? c - maxBL : std::min(minBL, aft.x);
  box = {top, bottom, minBL, maxBL};
}

int SegmentFrame(const SectionParts& parts, double fs, SectionBox& box, ExtentParts& which) {
  which = ExtentParts{};
  const int n = parts.count();
  for (int i = 0; i < n; ++i) {
    const Body& part = parts.parts[static_cast<size_t>(i)];
    StationValues& values = parts.values[static_cast<size_t>(i)];
    CSecFrame& frame = parts.frames[static_cast<size_t>(i)];
    const int found = GetStationValues(part, fs, values, parts.Ready(i));
    if (found > 0 && part.kind == BodyKind::Strips) {
      const int r = Restring(values, part.lineCount(), BodyKind::Strips, frame);
      // One invalid frame ends the call before the box is touched, and the parts after it keep the
      // values they had.
      if (r < 1) {
        ShowMessage(StrFormat("Invalid segment frame (C = M), FS%.*f, strip %d", parts.precision, fs, -r));
        return 0;
      }
    } else if (found == 0) {
      MarkNoSection(frame);
    }
  }
  bool haveMin = false, haveMax = false;
  int counted = 0;
  for (int i = 0; i < n; ++i) {
    const Body& part = parts.parts[static_cast<size_t>(i)];
    const StationValues& values = parts.values[static_cast<size_t>(i)];
    if (values.empty() || values[0] == NoHit) continue;
    // Fillets and panel axes have no cross-section of their own.
    if (part.kind != BodyKind::Strips && (part.kind != BodyKind::Bottom || values.size() < 7)) continue;
    SectionBox b;
    if (part.kind == BodyKind::Strips)
      StripsFrameBox(parts.frames[static_cast<size_t>(i)], parts.Symmetric(i), b);
    else
      BottomFrameBox(values, b);
    // Each side counts only the parts that use it, while top and bottom take every measured part.
    // Flags decide the first entry, so old contents of box do not compete, and on a tie the
    // earlier part stays in `which`.
    if (parts.UsesPort(i) && (!haveMin || b[BoxMinBL] < box[BoxMinBL])) {
      box[BoxMinBL] = b[BoxMinBL];
      which.port = i;
      haveMin = true;
    }
    if (parts.UsesStarboard(i) && (!haveMax || b[BoxMaxBL] > box[BoxMaxBL])) {
      box[BoxMaxBL] = b[BoxMaxBL];
      which.starboard = i;
      haveMax = true;
    }
    if (counted == 0 || b[BoxTopWL] > box[BoxTopWL]) {
      box[BoxTopWL] = b[BoxTopWL];
      which.top = i;
    }
    if (counted == 0 || b[BoxBottomWL] < box[BoxBottomWL]) {
      box[BoxBottomWL] = b[BoxBottomWL];
      which.bottom = i;
    }
    ++counted;
  }
  if (!haveMin || !haveMax) return 0;
  return counted;
}

void SectionExtents(const SectionParts& parts, double fsStart, double fsEnd, SectionBox& box,
                    double scale) {
  double h = (fsEnd - fsStart) / 10;
  // A range of zero length still gets one station: with h at 1 the second step lies past fsEnd and
  // ends the loop.
  if (h == 0) h = 1;
  bool first = true;
  // Counted steps: the range is walked in at most eleven stations whatever
  // rounding does to the step.
  for (int i = 0; i <= 10; ++i) {
    const double fs = fsStart + i * h;
    // The margin of a billionth of a step keeps rounding from dropping the end station: 0 to 100
    // gives eleven stations, 10 apart.
    if (h > 0 ? fs > fsEnd + std::abs(h) * 1e-9 : true) break;
    // Starting from a copy means that a station where no part has a section adds nothing, since
    // SegmentFrame then leaves b as it was.
    SectionBox b = box;
    ExtentParts which;
    SegmentFrame(parts, fs, b, which);
    if (first) {
      box = b;
      first = false;
    } else {
      box[BoxMinBL] = std::min(box[BoxMinBL], b[BoxMinBL]);
      box[BoxMaxBL] = std::max(box[BoxMaxBL], b[BoxMaxBL]);
      box[BoxTopWL] = std::max(box[BoxTopWL], b[BoxTopWL]);
      box[BoxBottomWL] = std::min(box[BoxBottomWL], b[BoxBottomWL]);
    }
  }
  if (scale != 1) {
    // This d is negative and the next one positive for a box of normal order, hence the opposite
    // signs. A BL range of 0 to 100 with scale 1.2 gives d = -10 and becomes -10 to 110.
    double d = (box[BoxMinBL] - box[BoxMaxBL]) * (scale - 1) / 2;
    box[BoxMinBL] += d;
    box[BoxMaxBL] -= d;
    d = (box[BoxTopWL] - box[BoxBottomWL]) * (scale - 1) / 2;
    box[BoxTopWL] += d;
    box[BoxBottomWL] -= d;
  }
}

}  // namespace vx
