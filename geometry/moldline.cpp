/*
 * Evaluates piecewise lines at a station and builds on those values. LineAt finds the segment that
 * covers x and reads it from its filed points, its conic or its chord; ReadyLine repeats the same
 * steps from prepared data, so a change to one must be made in the other. BodyLineAt adds the
 * rules of each body kind on top of LineAt, and LineSlopeAt and MlBunch get their values through
 * it. The only state kept between calls is a memo of conics for each thread.
 */
#include "geometry/moldline.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "geometry/conic.h"
#include "geometry/curves.h"
#include "geometry/plane.h"

namespace vx {

namespace {

// The working conics of the segments read last: a station's values read
// every line of a body, and a search reads the same few segments at station
// after station. An entry serves a segment whose ends, corner and K are
// those it was made from, bit for bit, so it gives what ConicSetup gives.
class ConicMemo {
 public:
  // The segment's conic; null when it cannot be prepared.
  const ConicCoeffs* Setup(const Segment& s) {
    // The slot comes from the segment's address, but the address alone proves nothing: a segment
    // may be edited in place or its memory reused. Comparing the stored shape byte by byte catches
    // both, and it also tells 0.0 from -0.0, which == would not.
    const Key key{s.foreEnd, s.aftEnd, s.corner, s.k};
    // Dividing by the segment size puts neighbours in a vector into neighbouring slots, so the
    // segments of one line do not evict each other until there are more than 256.
    Entry& e = entries_[(reinterpret_cast<std::uintptr_t>(&s) / sizeof(Segment)) % kEntries];
    if (!e.used || std::memcmp(&e.key, &key, sizeof key) != 0) {
      e.used = true;
      e.key = key;
      // A failed setup is remembered too, so a bad segment is not tried again at each station.
      e.ok = ConicSetup(s, e.cc, 0) != nullptr;
    }
    // The pointer leads into the memo and holds good only until a later Setup refills this slot.
    return e.ok ? &e.cc : nullptr;
  }

 private:
  struct Key {
    Point2 fore, aft, corner;
    double k;
  };
  struct Entry {
    bool used = false;
    bool ok = false;
    Key key{};
    ConicCoeffs cc;
  };
  static constexpr size_t kEntries = 256;
  std::array<Entry, kEntries> entries_{};
};

// The value of one segment at x (x within its span).
bool SegmentAt(const Segment& s, double x, double& value) {
  if (s.IsFiled()) return Curint(s.filedPoints, x, value) != 0;
  // One memo for each thread, so concurrent readers need no lock.
  thread_local ConicMemo memo;
  const ConicCoeffs* cc = memo.Setup(s);
  if (cc == nullptr) {
    // A conic that cannot be prepared is read as its chord.
    if (s.foreEnd.x == s.aftEnd.x) {
      // A vertical chord has no single value at x, and interpolating would divide by zero, so the
      // fore end stands for it.
      value = s.foreEnd.y;
    } else {
      value = Interp(s.foreEnd.x, s.foreEnd.y, s.aftEnd.x, s.aftEnd.y, x);
    }
    return true;
  }
  value = ConicY(*cc, x);
  return value != NoHit;
}

bool IsBottom(const Body& b) { return b.kind == BodyKind::Bottom; }
bool IsStrips(const Body& b) { return b.kind == BodyKind::Strips; }
}  // namespace

// The first segment that covers x decides: at a joint shared by two segments the earlier one is
// used, and if it cannot be read the search ends with -1 rather than trying the next. The caller's
// value is written only on success.
int LineAt(const Moldline& line, double x, double& value) {
  const auto& segs = line.segments;
  if (segs.empty()) return -1;
  if (!Between(x, segs.front().foreEnd.x, segs.back().aftEnd.x)) return -1;
  for (size_t i = 0; i < segs.size(); ++i) {
    const Segment& s = segs[i];
    if (!Between(x, s.foreEnd.x, s.aftEnd.x)) continue;
    double v;
    if (!SegmentAt(s, x, v)) return -1;
    value = v;
    return static_cast<int>(i);
  }
  if (x == segs.back().aftEnd.x) {
    value = segs.back().aftEnd.y;
    return line.count() - 1;
  }
  return -1;
}

ReadyLine::ReadyLine(const Moldline& line) {
  const auto& segs = line.segments;
  if (segs.empty()) return;
  // The ends are sorted because a line may run towards smaller x as well as larger.
  lo_ = std::min(segs.front().foreEnd.x, segs.back().aftEnd.x);
  hi_ = std::max(segs.front().foreEnd.x, segs.back().aftEnd.x);
  last_ = segs.back().aftEnd;
  pieces_.resize(segs.size());
  for (size_t i = 0; i < segs.size(); ++i) {
    const Segment& s = segs[i];
    Piece& p = pieces_[i];
    p.lo = std::min(s.foreEnd.x, s.aftEnd.x);
    p.hi = std::max(s.foreEnd.x, s.aftEnd.x);
    p.fore = s.foreEnd;
    p.aft = s.aftEnd;
    // A filed segment is kept as a pointer into the source line, so that line's segment vector
    // must not be resized or destroyed while this object is used.
    if (s.IsFiled())
      p.filed = &s;
    else
      p.ok = ConicSetup(s, p.cc, 0) != nullptr;
  }
}

// The same steps as LineAt and SegmentAt, with the spans and conics taken
// beforehand.
int ReadyLine::At(double x, double& value) const {
  if (pieces_.empty()) return -1;
  // Written as a negated range test so that a NaN x is refused; the plain comparisons x < lo_ and
  // x > hi_ would both let it through.
  if (!(x >= lo_ && x <= hi_)) return -1;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& p = pieces_[i];
    if (!(x >= p.lo && x <= p.hi)) continue;
    double v;
    if (p.filed) {
      if (Curint(p.filed->filedPoints, x, v) == 0) return -1;
    } else if (!p.ok) {
      v = p.fore.x == p.aft.x ? p.fore.y : Interp(p.fore.x, p.fore.y, p.aft.x, p.aft.y, x);
    } else {
      v = ConicY(p.cc, x);
      if (v == NoHit) return -1;
    }
    value = v;
    return static_cast<int>(i);
  }
  if (x == last_.x) {
    value = last_.y;
    return static_cast<int>(pieces_.size()) - 1;
  }
  return -1;
}

bool PairDefined(const Body& body, int j) {
  // The last line of a body cannot start a pair, as its partner would lie past the end.
  if (j < 0 || j + 1 >= body.lineCount()) return false;
  const int r = j % 5;
  return (r == 0 || r == 2) && body.lines[static_cast<size_t>(j)].IsDefined() &&
         body.lines[static_cast<size_t>(j) + 1].IsDefined();
}

// Where a defined line does not reach x, the result is -1 and value keeps NoVal. An empty Bottom
// line also leaves NoVal but returns 1, so callers of a Bottom body must look at the value and not
// only at the result.
int BodyLineAt(const Body& body, int k, double x, double& value) {
  value = NoVal;
  bool negate = false;
  if (IsBottom(body) && k == 7) {
    k = 3;
    negate = true;
  }
  if (k < 0 || k >= body.lineCount()) return -1;
  const Moldline& line = body.lines[static_cast<size_t>(k)];
  if (line.IsDefined()) {
    double v;
    if (LineAt(line, x, v) < 0) return -1;
    value = negate ? -v : v;
    return 1;
  }
  if (!IsStrips(body)) {
    if (!IsBottom(body)) return -1;
    return 1;  // an empty Bottom line leaves NoVal
  }
  // An undefined Strips line: interpolate between the defined pairs around it.
  int below = -1, above = -1;
  for (int j = k - 1; j >= 0 && below < 0; --j)
    if (PairDefined(body, j)) below = j;
  for (int j = k + 1; j < body.lineCount() && above < 0; ++j)
    if (PairDefined(body, j)) above = j;
  if (below < 0 || above < 0) return -1;
  double blLo, wlLo, blHi, wlHi;
  // All four lines around the gap must reach x; there is no extrapolation from one side.
  if (LineAt(body.lines[static_cast<size_t>(below)], x, blLo) < 0 ||
      LineAt(body.lines[static_cast<size_t>(below) + 1], x, wlLo) < 0 ||
      LineAt(body.lines[static_cast<size_t>(above)], x, blHi) < 0 ||
      LineAt(body.lines[static_cast<size_t>(above) + 1], x, wlHi) < 0)
    return -1;
  // The partner line gives the other coordinate; a K line has no partner.
  const int r = k % 5;
  if (r == 4) return -1;
  const bool bLine = r == 0 || r == 2;
  const int partner = bLine ? k + 1 : k - 1;
  if (partner >= body.lineCount()) return -1;
  double other;
  if (LineAt(body.lines[static_cast<size_t>(partner)], x, other) < 0) return -1;
  // The point is placed on the straight line between the two pairs, at the partner's known
  // coordinate. With pairs (BL 20, WL 10) and (BL 40, WL 30) and a partner WL of 15, the BL is 25.
  value = bLine ? Interp(wlLo, blLo, wlHi, blHi, other) : Interp(blLo, wlLo, blHi, wlHi, other);
  return 1;
}

double LineSlopeAt(const Body& body, int k, double x, double foreLimit, double aftLimit) {
  double x1 = x - 1e-5, x2 = x + 1e-5;
  // A limit replaces the outer sample, and the division below uses the real distance, so the
  // one-sided slope needs no other correction. When both samples fall on one point the slope is
  // given as 0.
  if (x1 <= foreLimit) x1 = foreLimit;
  if (x2 >= aftLimit) x2 = aftLimit;
  if (x2 == x1) return 0;
  double v1 = NoVal, v2 = NoVal;
  BodyLineAt(body, k, x1, v1);
  BodyLineAt(body, k, x2, v2);
  return (v2 - v1) / (x2 - x1);
}

bool IsBLLine(const Body& body, int k) {
  if (IsBottom(body)) return k == 3 || k == 6;
  if (body.kind == BodyKind::Fillet || body.kind == BodyKind::Axis) return k % 5 == 0 || k % 5 == 2;
  return k % 5 == 0 || k % 5 == 2;
}

bool IsWLLine(const Body& body, int k) {
  if (IsStrips(body)) return k % 5 == 1 || k % 5 == 3;
  return k == 0 || k == 1 || k == 2;
}

bool IsKLine(const Body& body, int k) {
  // AllLines is 999, and 999 mod 5 is 4, so without the second test it would pass for a K line.
  if (IsStrips(body)) return k % 5 == 4 && k != AllLines;
  return k == 4 || k == 5;
}

// Names without digits come from the table; the others are a letter, a strip number and an
// optional B or W. For example " c12w" is rewritten as "C12W" and gives 5 * 11 + 2 + 1 = 58. The
// rewriting happens even when the name turns out to be invalid.
int LineIndex(std::string& name) {
  const size_t first = name.find_first_not_of(' ');
  const size_t last = name.find_last_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return -1;
  if (name.find_first_of("0123456789") == std::string::npos) {
    static const struct {
      const char* name;
      int index;
    } table[] = {{"BW", 0}, {"WW", 1},  {"TW", 2},  {"MB", 3},  {"BK", 4},    {"TK", 5},
                 {"PS", 6}, {"POS", 6}, {"PWW", 8}, {"PMB", 7}, {"ALL", 999}, {"MLS", 999}};
    for (const auto& t : table)
      if (name == t.name) return t.index;
    return -1;
  }
  const char letter = name[0];
  if (letter != 'M' && letter != 'C' && letter != 'K') return -1;
  size_t i = 1;
  int strip = 0, digits = 0;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) {
    // Nine digits at most keep the strip number within an int while it is being built.
    if (++digits > 9) return -1;
    strip = strip * 10 + (name[i] - '0');
    ++i;
  }
  if (digits == 0 || strip < 1) return -1;
  // Nine digits name strips whose index does not fit an int; they name no
  // line of any body, so they all get the largest index, which every
  // caller refuses as beyond its body's lines.
  if (strip > (INT_MAX - 4) / 5) strip = (INT_MAX - 4) / 5 + 1;
  int index = 5 * (strip - 1);
  // Without a closing letter M and C mean the B line, so "M3" and "M3B" both give 10.
  if (i == name.size()) {
    // The name ends in the strip number.
    return index + (letter == 'K' ? 4 : letter == 'C' ? 2 : 0);
  }
  // Exactly one character may follow the number, and none after a K name.
  if (i + 1 != name.size() || letter == 'K') return -1;
  index += letter == 'C' ? 2 : 0;
  if (name[i] == 'W') return index + 1;
  if (name[i] == 'B') return index;
  return -1;
}

// Reverses LineIndex for strip names: 58 gives strip 12 and remainder 3, hence "C12W". Indexes
// from the name table do not come back as they were, since 3 gives "C1W" and 999 gives "K200".
std::string LineName(int index) {
  if (index < 0) return {};
  const int s = index / 5 + 1;
  const std::string n = std::to_string(s);
  switch (index % 5) {
    case 0: return "M" + n + "B";
    case 1: return "M" + n + "W";
    case 2: return "C" + n + "B";
    case 3: return "C" + n + "W";
    default: return "K" + n;
  }
}

namespace {
void MirrorValue(double& y) {
  // NoVal marks an absent value; negating it would turn the marker into an ordinary number.
  if (y != NoVal) y = -y;
}

void Copy(Moldline& dst, const Moldline& src, bool mirror, bool mirrorFiled) {
  dst.segments = src.segments;
  if (!mirror) return;
  for (Segment& s : dst.segments) {
    // Filed segments are handled apart: their ends and corner keep their sign, and their points
    // change only in the deep copy.
    if (s.IsFiled()) {
      if (mirrorFiled)
        for (Point2& p : s.filedPoints) MirrorValue(p.y);
      continue;
    }
    MirrorValue(s.corner.y);
    MirrorValue(s.foreEnd.y);
    MirrorValue(s.aftEnd.y);
  }
}
}  // namespace

void CopyLine(Moldline& dst, const Moldline& src, bool mirror) { Copy(dst, src, mirror, false); }
void CopyLineDeep(Moldline& dst, const Moldline& src, bool mirror) { Copy(dst, src, mirror, true); }

int MlBunch(std::span<Point3> points, const Body& body, int k, double bunch) {
  const int n = static_cast<int>(points.size());
  if (n < 2) return 0;
  int blLine, wlLine;
  // Each case picks the two lines that give a moved point its BL and WL, so that both coordinates
  // can be read again at its new FS.
  if (IsBottom(body)) {
    if (k == 3 || k == 7 || k == 6) {
      blLine = k, wlLine = 1;
    } else if (k == 1) {
      blLine = 3, wlLine = 1;
    } else {
      blLine = 6, wlLine = k;
    }
  } else if (IsStrips(body)) {
    if (IsKLine(body, k)) return 0;
    if (k % 5 == 0 || k % 5 == 2) {
      blLine = k, wlLine = k + 1;
    } else {
      blLine = k - 1, wlLine = k;
    }
  } else {
    return 0;
  }

  // Pseudo-length: FS steps weighted by how much the slope angles turn.
  std::vector<double> length(static_cast<size_t>(n), 0.0);
  double prevY = 0, prevZ = 0;
  constexpr double kDeg = 57.29577951308;
  for (int i = 1; i < n; ++i) {
    const Point3& p = points[static_cast<size_t>(i)];
    const Point3& q = points[static_cast<size_t>(i) - 1];
    const double dx = p.x - q.x;
    const double aY = dx == 0 ? 90 : std::atan(std::fabs((p.y - q.y) / dx)) * kDeg;
    const double aZ = dx == 0 ? 90 : std::atan(std::fabs((p.z - q.z) / dx)) * kDeg;
    double w = 1;
    // A step counts for more the further the slope angle turns from the step before, but not for
    // less than its own length. With 30 points, bunch 1 and a turn of 10 degrees the weight is 10
    // * 30 / 60 = 5. The first step is compared with a level line.
    if (bunch != 0 && !(aY == 0 && aZ == 0 && prevY == 0 && prevZ == 0)) {
      w = std::max({1.0, std::pow(std::fabs(aY - prevY) * n / 60, bunch),
                    std::pow(std::fabs(aZ - prevZ) * n / 60, bunch)});
    }
    length[static_cast<size_t>(i)] = length[static_cast<size_t>(i) - 1] + dx * w;
    prevY = aY;
    prevZ = aZ;
  }
  if (n < 3) return n;
  // Equal shares of the pseudo-length put more points where it grows fast. FS 0, 10, 20 with
  // weights 1 and 3 give lengths 0, 10, 40; the middle target is 20, which moves the middle point
  // from FS 10 to about 13.3.
  const double h = length.back() / (n - 1);
  std::vector<Point3> moved(static_cast<size_t>(n));
  int j = 0;
  for (int m = 1; m <= n - 2; ++m) {
    const double t = m * h;
    // The pseudo-length runs the way FS does; advance while it is short of t.
    while (j < n - 1 && (h >= 0 ? length[static_cast<size_t>(j)] < t : length[static_cast<size_t>(j)] > t)) ++j;
    // When the whole length is 0 the search stops at once with j at 0, and the interpolation needs
    // a point before j. Otherwise j only moves on, since the targets follow in order.
    if (j == 0) j = 1;
    const double fs = Interp(length[static_cast<size_t>(j) - 1], points[static_cast<size_t>(j) - 1].x,
                             length[static_cast<size_t>(j)], points[static_cast<size_t>(j)].x, t);
    Point3 p{fs, NoVal, NoVal};
    // BL and WL are read from the body's lines rather than interpolated between the old points, so
    // the moved point lies on the line itself. They stay NoVal where a line cannot be read.
    BodyLineAt(body, blLine, fs, p.y);
    BodyLineAt(body, wlLine, fs, p.z);
    moved[static_cast<size_t>(m)] = p;
  }
  // Written back only now because the interpolation above still needed the old FS values of the
  // neighbouring points.
  for (int m = 1; m <= n - 2; ++m) points[static_cast<size_t>(m)] = moved[static_cast<size_t>(m)];
  return n;
}

}  // namespace vx
