#include "body/body_dimensions.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "formats/new_data.h"
#include "geometry/moldline.h"
#include "geometry/plane.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// Lines of a Bottom part.
enum : int { BW = 0, WW = 1, TW = 2, MB = 3, BK = 4, TK = 5, POS = 6 };

bool Defined(double v) { return v != NoVal; }

// Calls f on every point of a segment that carries a value: the three
// points and the filed points.
template <typename F>
void ForEachPoint(Segment& s, F f) {
  f(s.corner);
  f(s.foreEnd);
  f(s.aftEnd);
  for (Point2& p : s.filedPoints) f(p);
}

// Exact equality of two lines' segments, the second's values negated when
// `mirrored`.
bool SameSegments(const std::vector<Segment>& a, const std::vector<Segment>& b, bool mirrored) {
  if (a.size() != b.size()) return false;
  const auto same = [&](const Point2& p, const Point2& q) {
    const double qy = mirrored && q.y != NoVal ? -q.y : q.y;
    return p.x == q.x && p.y == qy;
  };
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Segment& s = a[i];
    const Segment& t = b[i];
    if (s.k != t.k || s.straight != t.straight || s.filedPoints.size() != t.filedPoints.size())
      return false;
    if (!same(s.corner, t.corner) || !same(s.foreEnd, t.foreEnd) || !same(s.aftEnd, t.aftEnd))
      return false;
    for (std::size_t j = 0; j < s.filedPoints.size(); ++j)
      if (!same(s.filedPoints[j], t.filedPoints[j])) return false;
  }
  return true;
}

// Puts the strips of a Strips part back in running order after a mirror has
// turned its outline inside out: the boundary pairs M(j), the control pairs
// C(s) and the K lines are taken in reverse order. The conic of a strip is
// the same whichever end it starts from, so each strip keeps its shape.
void ReverseStrips(Body& part) {
  const int n = part.StripCount();
  if (n < 1) return;
  std::vector<Moldline> lines = part.lines;
  const auto move = [&](int to, int from) {
    part.lines[static_cast<std::size_t>(to)] = lines[static_cast<std::size_t>(from)];
  };
  for (int j = 0; j <= n; ++j) {
    move(5 * j, 5 * (n - j));
    move(5 * j + 1, 5 * (n - j) + 1);
  }
  for (int s = 0; s < n; ++s) {
    const int from = 5 * (n - 1 - s);
    move(5 * s + 2, from + 2);
    move(5 * s + 3, from + 3);
    move(5 * s + 4, from + 4);
  }
}

}  // namespace

bool BodyDimensions::NothingToDo() const {
  return datum.x == 0.0 && datum.y == 0.0 && datum.z == 0.0 && scale.x == 1.0 && scale.y == 1.0 &&
         scale.z == 1.0 && roll == 0.0 && pitch == 0.0 && yaw == 0.0 &&
         (!mirror || mirrorKind == MirrorNone);
}

void SettleLineReferences(Body& body) {
  const int n = body.lineCount();
  for (int k = 0; k < n; ++k) {
    Moldline& line = body.lines[static_cast<std::size_t>(k)];
    if (line.copyOf == OwnSegments) continue;
    int source = 0;
    bool mirrored = false;
    if (k == 0 || !DecodeCopy(line.copyOf, k, n, source, mirrored) ||
        !SameSegments(line.segments, body.lines[static_cast<std::size_t>(source)].segments, mirrored))
      line.copyOf = OwnSegments;
  }
}

namespace {

// The scale, datum move, shears and mirror of every point of every line;
// the lines keep their places.
void ChangeLinePoints(Body& part, const BodyDimensions& d) {
  const bool bottom = part.kind == BodyKind::Bottom;
  const bool strips = part.kind == BodyKind::Strips;
  const double pitchTan = d.pitch != 0.0 ? std::tan(d.pitch / DegreesPerRadian) : 0.0;
  const double yawTan = d.yaw != 0.0 ? std::tan(d.yaw / DegreesPerRadian) : 0.0;
  const bool mirrorBl = d.mirror && d.mirrorKind == MirrorBlPlane;
  const bool mirrorWl = d.mirror && d.mirrorKind == MirrorWlPlane;

  for (int k = 0; k < part.lineCount(); ++k) {
    const bool kLine = IsKLine(part, k);
    const bool wlLine = !kLine && IsWLLine(part, k);
    const bool blLine = !kLine && !wlLine && IsBLLine(part, k);
    const bool pos = bottom && k == POS;
    // MB is a half-breadth: neither the datum nor a mirror moves it.
    const bool halfBreadth = bottom && k == MB;
    const bool yawed = (bottom && pos) || (strips && blLine);

    // Filed points are transformed as points of their segment, so that a
    // filed piece keeps ending at its segment's aft end.
    const auto change = [&](Point2& p) {
      if (Defined(p.x)) p.x = (p.x - d.datum.x) * d.scale.x;
      if (kLine || !Defined(p.y)) return;
      if (wlLine) {
        p.y = (p.y - d.datum.z) * d.scale.z;
        if (pitchTan != 0.0 && Defined(p.x)) p.y -= pitchTan * p.x;
        if (mirrorWl) p.y = 2.0 * d.mirrorPlane - p.y;
      } else if (blLine) {
        if (!pos) p.y *= d.scale.y;
        if (!halfBreadth) p.y -= d.datum.y;
        if (yawed && yawTan != 0.0 && Defined(p.x)) p.y -= yawTan * p.x;
        if (mirrorBl && !halfBreadth) p.y = 2.0 * d.mirrorPlane - p.y;
      }
    };
    for (Segment& s : part.lines[static_cast<std::size_t>(k)].segments) ForEachPoint(s, change);
  }
}

// A body file names the point file of a filed segment, and the reader fits
// the file's points to the segment's ends, scaled alike in FS and value. The
// first line (its code) of `after` whose filed points lie elsewhere than
// the points of the same segment of `before` so fitted to the segment's
// ends in `after`, by more than the body file's last decimal shows; empty
// when every filed segment would read back as it is.
std::string FiledLineNotSaved(const Body& before, const Body& after) {
  constexpr double kShown = 0.5e-4;
  for (int k = 0; k < after.lineCount() && k < before.lineCount(); ++k) {
    const std::vector<Segment>& now = after.lines[static_cast<std::size_t>(k)].segments;
    const std::vector<Segment>& was = before.lines[static_cast<std::size_t>(k)].segments;
    for (std::size_t i = 0; i < now.size() && i < was.size(); ++i) {
      if (!now[i].IsFiled() || now[i].filedCount() != was[i].filedCount()) continue;
      Segment fitted = was[i];
      fitted.foreEnd = now[i].foreEnd;
      fitted.aftEnd = now[i].aftEnd;
      FitFiledPoints(fitted);
      for (std::size_t j = 0; j < fitted.filedPoints.size(); ++j) {
        const Point2 a = fitted.filedPoints[j], b = now[i].filedPoints[j];
        if (std::abs(a.x - b.x) > kShown || std::abs(a.y - b.y) > kShown)
          return after.kind == BodyKind::Strips ? LineName(k) : LineCode(BodyKind::Bottom, k, after.lineCount());
      }
    }
  }
  return {};
}

void RefuseFiledChange(const std::string& line, const std::string& partName) {
  ShowMessage(StrFormat("Filed points of %s in %s cannot be saved so changed:\n"
                        "a body file scales them alike in FS and value\n"
                        "and does not mirror, shear or rotate them",
                        line.c_str(), partName.c_str()));
}

// The part's file name without directory and extension, in capitals.
std::string PartName(const DataSet& set, int slot) {
  std::string name = fs::UpperName(fs::NamePart(set.bodyNames[static_cast<std::size_t>(slot)]));
  return name.substr(0, name.find('.'));
}

}  // namespace

void ChangePartDimensions(Body& part, const BodyDimensions& d) {
  const bool bottom = part.kind == BodyKind::Bottom;
  const bool strips = part.kind == BodyKind::Strips;
  const bool mirrorBl = d.mirror && d.mirrorKind == MirrorBlPlane;
  const bool mirrorWl = d.mirror && d.mirrorKind == MirrorWlPlane;
  ChangeLinePoints(part, d);

  if (bottom && mirrorWl && part.lineCount() >= BottomLineCount) {
    // The mirrored bottom line lies above the mirrored top line: exchange
    // them, with their K lines, so that the part keeps its bottom below its
    // top.
    std::swap(part.lines[BW], part.lines[TW]);
    std::swap(part.lines[BK], part.lines[TK]);
  }
  if (strips && (mirrorBl || mirrorWl)) ReverseStrips(part);
  SettleLineReferences(part);
}

void ChangeRangeConstants(Records& records, const BodyDimensions& d) {
  for (int slot : {ConstSlot::Start, ConstSlot::Stop, ConstSlot::RangeFore, ConstSlot::RangeAft})
    records.c(slot) = (records.c(slot) - d.datum.x) * d.scale.x;
}

int MatchPartnerSegments(Body& body, int line, int kind) {
  const int partner = kind == MirrorBlPlane ? line + 1 : line - 1;
  if (line < 0 || line >= body.lineCount() || partner < 0 || partner >= body.lineCount()) return 0;
  Moldline& own = body.lines[static_cast<std::size_t>(line)];
  const Moldline& other = body.lines[static_cast<std::size_t>(partner)];
  if (own.count() != 1 || !own.segments[0].straight || own.segments[0].IsFiled() ||
      !other.IsDefined())
    return 0;
  const Segment old = own.segments[0];
  if (!Defined(old.foreEnd.x) || !Defined(old.foreEnd.y) || !Defined(old.aftEnd.x) ||
      !Defined(old.aftEnd.y))
    return 0;
  std::vector<Segment> segments = other.segments;
  for (Segment& s : segments) {
    // A filed piece of the partner is a straight piece of this line.
    if (s.IsFiled()) {
      s.filedPoints.clear();
      s.filedPath.clear();
      s.filedMirrored = false;
    }
    const auto onOld = [&](Point2& p) {
      if (Defined(p.x) && Defined(p.y))
        p.y = Interp(old.foreEnd.x, old.foreEnd.y, old.aftEnd.x, old.aftEnd.y, p.x);
    };
    onOld(s.corner);
    onOld(s.foreEnd);
    onOld(s.aftEnd);
  }
  own.segments = std::move(segments);
  own.copyOf = OwnSegments;
  return 1;
}

namespace {

// The partner line's value for a point of line k: where the partner has the
// same segment with the same point at the same FS, that point's value (for
// a corner, the partner's corner, so that a rolled conic keeps its corner);
// else the partner's value at the FS (always for a filed point, `which`
// -1). False when there is none.
bool PartnerValue(const Body& body, int partner, int segment, int which, double x, double& value) {
  const Moldline& p = body.lines[static_cast<std::size_t>(partner)];
  if (which >= 0 && segment >= 0 && segment < p.count()) {
    const Segment& s = p.segments[static_cast<std::size_t>(segment)];
    const Point2& q = which == 0 ? s.corner : which == 1 ? s.foreEnd : s.aftEnd;
    if (q.x == x && Defined(q.y)) {
      value = q.y;
      return true;
    }
  }
  return BodyLineAt(body, partner, x, value) == 1 && value != NoVal;
}

// A conic whose corner lies on its chord (a matched line that its partner
// did not bend) is the straight piece between its ends.
void StraightenFlatConic(Segment& s) {
  if (s.straight || s.IsFiled()) return;
  const Point2 f = s.foreEnd, e = s.aftEnd, t = s.corner;
  if (!Defined(f.x) || !Defined(f.y) || !Defined(e.x) || !Defined(e.y) || !Defined(t.x) || !Defined(t.y))
    return;
  const double cross = (e.x - f.x) * (t.y - f.y) - (e.y - f.y) * (t.x - f.x);
  const double size = std::abs(e.x - f.x) + std::abs(e.y - f.y) + std::abs(t.x - f.x) + std::abs(t.y - f.y);
  if (std::abs(cross) > 1e-12 * size * size) return;
  s = StraightSegment(f, e);
}

}  // namespace

bool RollPart(DataSet& set, int slot, double degrees, const std::string& partName) {
  Body& part = set.parts[static_cast<std::size_t>(slot)];
  Body copy;
  if (part.kind == BodyKind::Bottom) {
    if (!AskOkCancel(StrFormat("X rotation will require converting %s\ninto an A-type definition. Continue?",
                               partName.c_str())))
      return false;
    if (ToAType(part, copy) == 0) return false;
  } else {
    CloneBody(copy, part);
  }
  // A half body turned about the FS axis is no longer a half: complete the
  // other side first (the A-type copy of a B-type body with a flat plane of
  // symmetry is a half body too).
  if (copy.symmetric && copy.kind == BodyKind::Strips) {
    copy.lines.resize(static_cast<std::size_t>(copy.lineCount() / 5 * 10 + 2));
    MirrorStrips(copy);
  }

  // A straight line turns into a curve when its partner is curved: give it
  // the partner's segment breaks first. A BL line of several segments with
  // a straight one cannot be matched.
  bool refused = false;
  for (int k = 0; k < copy.lineCount(); ++k) {
    if (!IsBLLine(copy, k) || IsKLine(copy, k)) continue;
    const Moldline& line = copy.lines[static_cast<std::size_t>(k)];
    if (line.count() == 1) {
      MatchPartnerSegments(copy, k, MirrorBlPlane);
    } else {
      for (const Segment& s : line.segments)
        if (s.straight) {
          ShowMessage("Multiple-segment BL moldlines with straight segments\ncannot be rotated about the X axis");
          refused = true;
        }
    }
    if (refused) return false;
  }
  for (int k = 0; k < copy.lineCount(); ++k)
    if (IsWLLine(copy, k) && !IsKLine(copy, k)) MatchPartnerSegments(copy, k, MirrorWlPlane);

  // Turn every BL and WL point with its partner's value, read from the
  // converted copy before anything is turned.
  const double r = degrees / DegreesPerRadian;
  const double c = std::cos(r), sn = std::sin(r);
  Body turned;
  CloneBody(turned, copy);
  for (int k = 0; k < turned.lineCount(); ++k) {
    if (IsKLine(turned, k)) continue;
    const bool bl = IsBLLine(turned, k);
    if (!bl && !IsWLLine(turned, k)) continue;
    const int partner = bl ? k + 1 : k - 1;
    if (partner < 0 || partner >= turned.lineCount()) continue;
    std::vector<Segment>& segments = turned.lines[static_cast<std::size_t>(k)].segments;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const auto turn = [&](Point2& p, int which) {
        double other = 0.0;
        if (!Defined(p.x) || !Defined(p.y) ||
            !PartnerValue(copy, partner, static_cast<int>(i), which, p.x, other))
          return;
        p.y = bl ? p.y * c - other * sn : p.y * c + other * sn;
      };
      Segment& s = segments[i];
      turn(s.corner, 0);
      turn(s.foreEnd, 1);
      turn(s.aftEnd, 2);
      for (Point2& p : s.filedPoints) turn(p, -1);
    }
  }
  if (const std::string line = FiledLineNotSaved(copy, turned); !line.empty()) {
    RefuseFiledChange(line, partName);
    return false;
  }
  for (Moldline& line : turned.lines) {
    line.copyOf = OwnSegments;
    for (Segment& s : line.segments) StraightenFlatConic(s);
  }

  FreeBody(part);
  part = std::move(turned);
  PrepareWorkArrays(set, slot);
  if (slot == 0) set.perLine.assign(static_cast<std::size_t>(part.lineCount() + 2), 0);
  set.SymmetricSet = 0;
  return true;
}

DimsResult ChangeBodyDimensions(DataSet& set, Records& records, const BodyDimensions& d) {
  if (set.BodyCount < 1 || d.NothingToDo()) return DimsResult::Unchanged;
  if (d.roll != 0.0) return RollPart(set, 0, d.roll, PartName(set, 0)) ? DimsResult::Rolled : DimsResult::Unchanged;
  const int count = std::min(set.BodyCount, MaxBodies);
  // Every part or none: a change the body files cannot hold for filed
  // points is refused before any part changes.
  for (int i = 0; i < count; ++i) {
    const Body& part = set.parts[static_cast<std::size_t>(i)];
    Body changed = part;
    ChangeLinePoints(changed, d);
    if (const std::string line = FiledLineNotSaved(part, changed); !line.empty()) {
      RefuseFiledChange(line, PartName(set, i));
      return DimsResult::Unchanged;
    }
  }
  for (int i = 0; i < count; ++i) ChangePartDimensions(set.parts[static_cast<std::size_t>(i)], d);
  ChangeRangeConstants(records, d);
  return DimsResult::Changed;
}

}  // namespace vx
