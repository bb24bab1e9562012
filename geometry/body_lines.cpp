#include "geometry/body_lines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "geometry/count_limit.h"
#include "geometry/csec.h"
#include "geometry/holdbuf.h"
#include "geometry/plane.h"
#include "geometry/moldline.h"
#include "model/records.h"
#include "model/tokenizer.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/strformat.h"

namespace vx {

namespace {
ModuleState<int> g_maxBodyLineStationsOwner{2000};
}  // namespace

int& MaxBodyLineStations = *g_maxBodyLineStationsOwner;

namespace {

// Bottom line indexes; 7 and 8 are the port twins of MB and WW.
enum BottomLine : int { BW = 0, WW = 1, TW = 2, MB = 3, BK = 4, TK = 5, POS = 6, PMB = 7, PWW = 8 };

constexpr Point2 kNoPoint{NoHit, NoHit};

bool HasValue(const Point2& p) { return p.x != NoHit && p.y != NoHit; }

// Value of a line at fs: NoVal for an undefined line, NoHit where it gives none.
double ValueAt(const Moldline& line, double fs) {
  if (!line.IsDefined()) return NoVal;
  double v = NoHit;
  return LineAt(line, fs, v) < 0 ? NoHit : v;
}

double Sum(double a, double b) { return a == NoHit || b == NoHit ? NoHit : a + b; }
double Difference(double a, double b) { return a == NoHit || b == NoHit ? NoHit : a - b; }

// The Bottom point of `line` from the values of its lines (BW, WW, TW, MB,
// BK, TK, POS).
Point2 BottomPoint(int line, double bw, double ww, double tw, double mb, double bk, double tk,
                   double pos) {
  switch (line) {
    case WW:
    case MB:
      return {Sum(pos, mb), ww};
    case PMB:
    case PWW:
      return {Difference(pos, mb), ww};
    case POS:
      return {pos, ww};
    case BW:
      return {pos, bw};
    case TW:
      return {pos, tw};
    case BK:
      return {0.0, bk};
    case TK:
      return {0.0, tk};
    default:
      return kNoPoint;
  }
}

// POS is the same at every station when all its segments are conics or
// straight pieces holding the first segment's value and K.
bool ConstantPos(const Moldline& pos) {
  if (pos.segments.empty()) return false;
  const Segment& first = pos.segments.front();
  for (const Segment& s : pos.segments) {
    if (s.IsFiled() || s.foreEnd.y != first.foreEnd.y || s.aftEnd.y != first.foreEnd.y ||
        s.k != first.k)
      return false;
  }
  return true;
}

// One part's sampler: the lines a point needs, prepared once.
class PartSampler {
 public:
  PartSampler(const Body& part, int line) : part_(part), line_(line) {
    if (part.kind == BodyKind::Bottom) {
      valid_ = line >= 0 && line <= PWW && part.lineCount() >= BottomLineCount;
      if (valid_ && line != BK && line != TK && ConstantPos(part.lines[POS])) {
        posConstant_ = true;
        pos_ = part.lines[POS].segments.front().foreEnd.y;
      }
    } else {
      valid_ = line >= 0 && line < part.lineCount();
      const int r = line % 5;
      partner_ = r == 4 ? -1 : (r == 0 || r == 2) ? line + 1 : line - 1;
      if (partner_ >= part.lineCount()) partner_ = -1;
    }
  }

  bool valid() const { return valid_; }

  Point2 At(double fs) const {
    const auto value = [&](int k) { return ValueAt(part_.lines[static_cast<size_t>(k)], fs); };
    if (part_.kind == BodyKind::Bottom) {
      const double pos = posConstant_ ? pos_ : (line_ == BK || line_ == TK) ? 0.0 : value(POS);
      switch (line_) {
        case WW:
        case MB:
        case PMB:
        case PWW:
          return BottomPoint(line_, 0, value(WW), 0, value(MB), 0, 0, pos);
        case BW:
          return BottomPoint(line_, value(BW), 0, 0, 0, 0, 0, pos);
        case TW:
          return BottomPoint(line_, 0, 0, value(TW), 0, 0, 0, pos);
        case POS:
          return BottomPoint(line_, 0, value(WW), 0, 0, 0, 0, pos);
        default:
          return {0.0, value(line_)};
      }
    }
    const int r = line_ % 5;
    const double own = value(line_);
    if (r == 4) return {0.0, own};
    const double partner = partner_ < 0 ? NoVal : value(partner_);
    return (r == 0 || r == 2) ? Point2{own, partner} : Point2{partner, own};
  }

 private:
  const Body& part_;
  int line_;
  bool valid_ = false;
  bool posConstant_ = false;
  double pos_ = 0.0;
  int partner_ = -1;
};

// The largest block of Point2 records to be had, from 2048 down.
std::vector<Point2> WorkBlock() {
  for (size_t size = TraceBlockRecords; size >= 1; size /= 2) {
    try {
      return std::vector<Point2>(size);
    } catch (const std::bad_alloc&) {
    }
  }
  return {};
}

// The stepped stations of a trace are those StationCount counts over the
// FS range: lo + i * Step, the last one exactly at hi. Taking each from its
// index (rather than adding steps) keeps rounding from adding or dropping a
// station at the end, so the trace always gives as many points as
// StationCount promised its caller.
struct SteppedGrid {
  double lo = 0, hi = 0, step = 0;
  int count = 0;
  explicit SteppedGrid(std::span<const double> c)
      : lo(std::max(c[10], c[4])), hi(std::min(c[11], c[7])), step(c[6]),
        count(StationCount(c[10], c[11], c)) {}
  double At(int i) const { return i + 1 >= count ? hi : std::min(lo + i * step, hi); }
};

// Where a chunk's finished points go: the caller's list or holder 1.
class PointSink {
 public:
  explicit PointSink(std::vector<Point2>& out) : out_(out) {}
  bool Put(std::span<const Point2> points) {
    if (HoldMode != 1) {
      out_.insert(out_.end(), points.begin(), points.end());
      return true;
    }
    std::FILE* f = HolderOne();
    if (f == nullptr) return false;
    for (const Point2& p : points) {
      const double v[2] = {p.x, p.y};
      if (std::fwrite(v, sizeof(double), 2, f) != 2) return false;
    }
    return true;
  }

 private:
  std::vector<Point2>& out_;
};

// Picks the outermost part's point at station j of the chunk for the lines
// that bound the whole body; every other line takes the first part's point.
Point2 MergedPoint(const SectionParts& parts, std::span<const Point2> block, size_t share, int line,
                   size_t j) {
  const int count = parts.count();
  auto candidate = [&](int k) {
    switch (line) {
      case WW:
      case MB:
        return parts.UsesStarboard(k);
      case PMB:
      case PWW:
        return parts.UsesPort(k);
      default:
        return true;
    }
  };
  if (line != WW && line != MB && line != PMB && line != PWW && line != BW && line != TW)
    return block[j];
  const Point2* best = nullptr;
  for (int k = 0; k < count; ++k) {
    if (!candidate(k)) continue;
    const Point2& p = block[static_cast<size_t>(k) * share + j];
    if (!HasValue(p)) continue;
    if (best == nullptr || p.x > best->x) best = &p;
  }
  return best ? *best : Point2{0.0, 0.0};
}

bool PartSampled(const SectionParts& parts, int k, int line) {
  if (line == WW || line == MB) return parts.UsesStarboard(k);
  if (line == PMB || line == PWW) return parts.UsesPort(k);
  return true;
}

// Samples every part over n stations from fs and merges them; the chunk's
// points go to the sink. Returns the number of points, -1 when the sink
// fails or `stop` ended the sampling.
int DirectChunk(const SectionParts& parts, int line, double fs, double step, double hi, int n,
                std::span<Point2> block, size_t share, std::vector<Point2>& merged, PointSink& sink,
                const std::function<bool()>& stop) {
  int got = 0;
  for (int k = 0; k < parts.count(); ++k) {
    std::span<Point2> chunk = block.subspan(static_cast<size_t>(k) * share, share);
    std::fill(chunk.begin(), chunk.end(), kNoPoint);
    if (!PartSampled(parts, k, line)) continue;
    const int r = SampleBodyLine(parts.parts[static_cast<size_t>(k)], line, fs, step, hi, n, chunk, stop);
    if (r < 0) return -1;
    // A part without a value leaves its chunk empty for the merge.
    if (r == 0) std::fill(chunk.begin(), chunk.end(), kNoPoint);
    got = std::max(got, r);
  }
  // No part gave a value: the stations still count, so that the trace moves
  // on and point i stays paired with station i.
  if (got == 0) got = n;
  merged.resize(static_cast<size_t>(got));
  for (int j = 0; j < got; ++j)
    merged[static_cast<size_t>(j)] = MergedPoint(parts, block, share, line, static_cast<size_t>(j));
  return sink.Put(merged) ? got : -1;
}

// Direct sampling of every part, merged station by station.
int TraceDirect(const SectionParts& parts, const BodyLineTraceRequest& request, int line,
                std::span<Point2> block, PointSink& sink) {
  const SteppedGrid grid(request.constants);
  const size_t share = block.size() / static_cast<size_t>(parts.count());
  if (share == 0) return 0;
  std::vector<Point2> merged;
  int done = 0;
  if (request.stationMode == SteppedStations) {
    // Chunks of at most `share` stations; the last station (at hi) alone.
    while (done < grid.count) {
      const bool last = done + 1 == grid.count;
      const int n = last ? 1 : std::min(static_cast<int>(share), grid.count - 1 - done);
      const int got = DirectChunk(parts, line, grid.At(done), grid.step, grid.hi, n, block, share,
                                  merged, sink, request.stop);
      if (got < 0) break;
      done += got;
    }
    return done;
  }
  // One listed station a chunk, while the previous one lay within the range:
  // a station beyond the range is taken at the part's end and is the last.
  const size_t listed = std::min(static_cast<size_t>(std::max(request.intConstants[IntSlot::BodyStations], 0)),
                                 request.stations.size());
  double previous = grid.lo;
  while (static_cast<size_t>(done) < listed && previous <= grid.hi) {
    previous = request.stations[static_cast<size_t>(done)];
    const int got =
        DirectChunk(parts, line, previous, grid.step, grid.hi, 1, block, share, merged, sink, request.stop);
    if (got < 0) break;
    done += got;
  }
  return done;
}

// The point of `line` in the first part's frame at fs; false after the
// invalid-frame message.
bool FramePoint(const SectionParts& parts, int line, double fs, double tolerance, double step, Point2& point) {
  const Body& part = parts.parts[0];
  // A station beyond a flat end by no more than the band is that end's
  // frame.
  fs = StationOntoEnds(std::span<const Body>(&part, 1), fs, tolerance, step);
  StationValues& values = parts.values[0];
  CSecFrame& frame = parts.frames[0];
  point = kNoPoint;
  if (GetStationValues(part, fs, values) == 0) return true;
  if (part.kind == BodyKind::Bottom) {
    // A Bottom part has no strips to read; its point comes from its values.
    if (values.size() >= BottomLineCount)
      point = BottomPoint(line, values[BW], values[WW], values[TW], values[MB], values[BK], values[TK],
                          values[POS]);
    return true;
  }
  const int r = Restring(values, part.lineCount(), part.kind, frame);
  if (r < 0) {
    ShowMessage(StrFormat("Invalid segment frame (C = M), FS%.*f, strip %d", parts.precision, fs, -r));
    return false;
  }
  if (r == 0 || line < 0 || line >= part.lineCount()) return true;
  const int strips = static_cast<int>(frame.segments.size());
  const int s = line / 5, kind = line % 5;
  if (strips == 0 || s > strips || (s == strips && kind != 0 && kind != 1)) return true;
  if (kind == 4) {
    point = {0.0, frame.segments[static_cast<size_t>(s)].k};
    return true;
  }
  Point2 p;
  if (kind == 0 || kind == 1)
    p = s < strips ? frame.segments[static_cast<size_t>(s)].foreEnd
                   : frame.segments[static_cast<size_t>(strips - 1)].aftEnd;
  else
    p = frame.segments[static_cast<size_t>(s)].corner;
  point = (kind == 0 || kind == 2) ? p : Point2{p.y, p.x};
  return true;
}

// The first part restrung at every station.
int TraceFrames(const SectionParts& parts, const BodyLineTraceRequest& request, int line,
                std::span<Point2> block, PointSink& sink) {
  const SteppedGrid grid(request.constants);
  const double tolerance = request.constants[ConstSlot::Tolerance];
  const int share = static_cast<int>(block.size() / static_cast<size_t>(parts.count()));
  if (share == 0) return 0;
  int done = 0;
  if (request.stationMode == SteppedStations) {
    while (done < grid.count) {
      const int n = std::min(share, grid.count - done);
      // An invalid frame drops the stations already done in this chunk.
      for (int m = 0; m < n; ++m) {
        if (!FramePoint(parts, line, grid.At(done + m), tolerance, grid.step, block[static_cast<size_t>(m)]))
          return done;
        if (request.stop && request.stop()) return done;
      }
      if (!sink.Put(block.first(static_cast<size_t>(n)))) return done;
      done += n;
    }
    return done;
  }
  const size_t listed = std::min(static_cast<size_t>(std::max(request.intConstants[IntSlot::BodyStations], 0)),
                                 request.stations.size());
  for (size_t i = 0; i < listed; ++i) {
    const double fs = request.stations[i];
    // A listed station a whole step beyond the range ends the trace, as the
    // sampled trace ends after its first station beyond the range.
    if (!(fs < grid.hi + grid.step || fs <= grid.hi)) break;
    if (!FramePoint(parts, line, std::min(fs, grid.hi), tolerance, grid.step, block[0])) return done;
    if (!sink.Put(block.first(1))) return done;
    ++done;
    if (request.stop && request.stop()) return done;
  }
  return done;
}

}  // namespace

int StationCount(double start, double end, std::span<const double> constants) {
  const double lo = std::max({start, constants[ConstSlot::Start], constants[ConstSlot::RangeFore]});
  const double hi = std::min({end, constants[ConstSlot::Stop], constants[ConstSlot::RangeAft]});
  const double step = constants[ConstSlot::Step];
  if (!(step > 0) || !(hi >= lo)) return 0;
  const double k = std::trunc((hi - lo) / step);
  if (k >= INT_MAX - 2) return INT_MAX - 1;
  int n = static_cast<int>(k) + 1;
  if (std::fabs(hi - (lo + k * step)) > StepBand(constants[ConstSlot::Tolerance], step, hi)) ++n;
  return n;
}

bool ConfirmBodyLineStations(int m) {
  if (m <= MaxBodyLineStations) return true;
  // Past what a run makes the question is not asked: a count at the cap of
  // StationCount stands for any larger one.
  if (TooMany(m)) {
    ShowMessage(TooManyMessage("stations", m >= INT_MAX - 1 ? HUGE_VAL : m));
    return false;
  }
  if (!AskYesNo("The STEP is rather small; continue?")) return false;
  MaxBodyLineStations = m;
  return true;
}

int SampleBodyLine(const Body& part, int line, double fs0, double step, double hi, int n,
                   std::span<Point2> out, const std::function<bool()>& stop) {
  n = std::min(n, static_cast<int>(out.size()));
  for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = kNoPoint;
  if (n <= 0 || part.lines.empty() || !part.lines[0].IsDefined()) return 0;
  const PartSampler sampler(part, line);
  if (!sampler.valid()) return 0;
  const double start = part.lines[0].segments.front().foreEnd.x;
  const double end = std::min(part.lines[0].segments.back().aftEnd.x, hi);
  // A station a rounding short of the end is the end, not a sample beside it.
  const double band = StepBand(0.0, step, end);
  double previous = NoHit;
  for (int i = 0; i < n; ++i) {
    double fs = fs0 + i * step;
    // A station a rounding before the fore end is the end.
    if (fs < start && start - fs <= StepBand(0.0, step, start)) fs = start;
    if (fs < start) {
      previous = fs;
      continue;
    }
    bool last = false;
    if (!(fs < end - band)) {
      if (i > 0 && previous == end) break;
      fs = end;
      last = true;
    }
    const Point2 p = sampler.At(fs);
    if (p.x == NoHit && p.y == NoHit) return 0;
    out[static_cast<size_t>(i)] = p;
    previous = fs;
    if (stop && stop()) return -1;
    if (last) break;
  }
  return n;
}

int TraceBodyLine(const SectionParts& parts, bool direct, const BodyLineTraceRequest& request,
                  int line, std::vector<Point2>& out) {
  int done = 0;
  std::vector<Point2> block;
  if (parts.count() > 0) block = WorkBlock();
  if (!block.empty()) {
    PointSink sink(out);
    done = direct ? TraceDirect(parts, request, line, block, sink)
                  : TraceFrames(parts, request, line, block, sink);
  }
  if (HoldMode == 1) CloseHolderOne();
  return done;
}

}  // namespace vx
