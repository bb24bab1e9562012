#include "flap/flap_travel.h"

#include <charconv>
#include <cmath>

#include "flap/flap.h"
#include "formats/limits.h"
#include "formats/sense.h"
#include "formats/text_lines.h"
#include "model/filenames.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

Point2 FlapTrack::Relative(const Point2& p) const {
  if (MainChord == 0.0) return {};
  return {(p.x - MainLE.x) / MainChord, (p.y - MainLE.y) / MainChord};
}

void FlapTrack::DeriveRelative() {
  ActuatorPivotRel = Relative(ActuatorPivot);
  RodEndRel = Relative(RodEnd);
  UpperLipRel = Relative(UpperLip);
  LowerLipRel = Relative(LowerLip);
  for (TravelSegment& s : Segments) {
    s.StartLERel = Relative(s.StartLE);
    s.EndLERel = Relative(s.EndLE);
    s.PivotRel = s.Straight ? Point2{} : Relative(s.Pivot);
  }
}

namespace {

// The incidence change below which a segment is a straight move (signed: a
// segment whose incidence falls is straight too).
constexpr double kStraightBelow = 0.001;
constexpr double kDegPerRad = 57.29577951308;

// A file name without directory and extension, upper case, as the header
// shows it. Works on a copy: the caller's path stays whole.
std::string HeaderName(const std::string& path) {
  std::string name = FileNamePart(path);
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  return ToUpper(name);
}

struct Writer {
  int p;
  std::string t;
  std::string F(double v) const { return StrFormat("%.*f", p, v); }
  std::string Pair(const Point2& v) const { return F(v.x) + "," + F(v.y); }
  // "x,y  [rx,ry]  <ox,oy>": the point, its relative form, the offset form.
  std::string Full(const Point2& v, const Point2& rel, double chord) const {
    return Pair(v) + "  [" + Pair(rel) + "]  <" + Pair({rel.x * chord, rel.y * chord}) + ">";
  }
  void Line(const std::string& s) { t += s + "\n"; }
};

// The end of a step: its centre turned about its pivot by its arc (the
// turn of RotatePts, clockwise for a positive angle), or moved.
Point2 StepEnd(const RollerStep& s) {
  if (s.Straight) return {s.Center.x + s.Move.x, s.Center.y + s.Move.y};
  const double a = s.ArcAngle / kDegPerRad;
  const double dx = s.Center.x - s.Pivot.x, dy = s.Center.y - s.Pivot.y;
  return {s.Pivot.x + dx * std::cos(a) + dy * std::sin(a), s.Pivot.y + dy * std::cos(a) - dx * std::sin(a)};
}

void WriteTrack(Writer& w, const FlapTrack& k, bool master) {
  const double c = k.MainChord;
  w.Line(StrFormat("%s %s TRAVEL", master ? "INBOARD" : "OUTBOARD", master ? "(MASTER)" : "(SLAVE)"));
  w.Line("BL " + w.F(k.TrackBL));
  w.Line("  Main element l.e.: " + w.Pair(k.MainLE));
  w.Line("  Main element chord: " + w.F(c));
  w.Line("  Actuator pivot: " + w.Full(k.ActuatorPivot, k.ActuatorPivotRel, c));
  w.Line("  Actuator rod end: " + w.Full(k.RodEnd, k.RodEndRel, c));
  w.Line("  Lip setback: " + w.F(k.LipSetback));
  w.Line("");
  for (int i = 0; i < k.SegmentCount(); ++i) {
    const TravelSegment& s = k.Segments[static_cast<size_t>(i)];
    w.Line(StrFormat("Segment %d", i + 1));
    w.Line("");
    w.Line("  Starting incidence: " + w.F(s.StartIncidence));
    w.Line("  Starting L.E.: " + w.Full(s.StartLE, s.StartLERel, c));
    w.Line("  Ending incidence: " + w.F(s.EndIncidence));
    w.Line("  Ending L.E.: " + w.Full(s.EndLE, s.EndLERel, c));
    w.Line(s.Straight ? std::string("  Pivot: Straight") : "  Pivot: " + w.Full(s.Pivot, s.PivotRel, c));
    w.Line("  Fraction of travel: " + w.F(s.TravelFraction));
    w.Line("");
  }
}

void WriteRoller(Writer& w, const FlapRoller& r, int number) {
  const Point2 nested = r.Steps.empty() ? Point2{} : r.Steps.front().Center;
  auto rel = [&](const Point2& p) {
    return r.WingChord == 0.0 ? Point2{} : Point2{(p.x - r.WingLE.x) / r.WingChord, (p.y - r.WingLE.y) / r.WingChord};
  };
  auto offset = [&](const Point2& p) { return Point2{p.x - r.WingLE.x, p.y - r.WingLE.y}; };
  auto moved = [&](const Point2& p) { return "{" + w.Pair({p.x - nested.x, p.y - nested.y}) + "}"; };
  w.Line(StrFormat("ROLLER %d", number));
  w.Line("BL: " + w.F(r.RollerBL));
  w.Line("  Wing chord: " + w.F(r.WingChord));
  w.Line("  Wing leading edge: " + w.Pair(r.WingLE));
  w.Line("  Nested center: " + w.Pair(nested) + "  [" + w.Pair(rel(nested)) + "]  <" + w.Pair(offset(nested)) + ">");
  w.Line("  Roller radius: " + w.F(r.Radius));
  w.Line("");
  for (int i = 0; i < r.StepCount(); ++i) {
    const RollerStep& s = r.Steps[static_cast<size_t>(i)];
    w.Line(StrFormat("  Roller center at beginning of segment %d: ", i + 1) + w.Pair(s.Center) + "  " +
           moved(s.Center));
    if (s.Straight) {
      w.Line("    Straight: X = " + w.F(s.Move.x) + ", Y = " + w.F(s.Move.y));
    } else {
      const double dx = s.Center.x - s.Pivot.x, dy = s.Center.y - s.Pivot.y;
      const double start = std::atan2(dy, dx) * kDegPerRad;
      w.Line("    Pivot: " + w.Pair(s.Pivot) + "  [" + w.Pair(rel(s.Pivot)) + "]  <" + w.Pair(offset(s.Pivot)) +
             "> " + moved(s.Pivot));
      w.Line("    Arc: Angle = " + w.F(s.ArcAngle) + ", Start = " + w.F(start) + ", End = " +
             w.F(start - s.ArcAngle) + ", Radius = " + w.F(std::hypot(dx, dy)));
    }
    w.Line("");
  }
  const Point2 end = r.Steps.empty() ? nested : StepEnd(r.Steps.back());
  w.Line("  Roller center at end of last segment: " + w.Pair(end) + "  " + moved(end));
  w.Line("");
}

// The value as the file gives it back at `decimals`.
double AsWritten(double v, int decimals) {
  const std::string text = StrFormat("%.*f", decimals, v);
  double x = 0.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
  return r.ec == std::errc() ? x : v;
}

// The travel as its file holds it: every value the file gives back taken
// as written, and the relative forms derived from those. The forms the
// file shows beside the values (relative and offset forms, a roller's arcs
// and last centre) then come out the same when the file is read and
// written again.
FlapTravel AsFiled(const FlapTravel& travel, int decimals) {
  auto q = [decimals](double& v) { v = AsWritten(v, decimals); };
  auto qp = [&q](Point2& p) {
    q(p.x);
    q(p.y);
  };
  FlapTravel t = travel;
  for (FlapTrack& k : t) {
    q(k.TrackBL);
    qp(k.MainLE);
    q(k.MainChord);
    qp(k.ActuatorPivot);
    qp(k.RodEnd);
    for (TravelSegment& s : k.Segments) {
      q(s.StartIncidence);
      q(s.EndIncidence);
      qp(s.StartLE);
      qp(s.EndLE);
      qp(s.Pivot);
    }
    k.DeriveRelative();
    for (FlapRoller& r : k.Rollers) {
      q(r.WingChord);
      qp(r.WingLE);
      for (RollerStep& step : r.Steps) {
        qp(step.Center);
        qp(step.Pivot);
        q(step.ArcAngle);
        qp(step.Move);
      }
    }
  }
  return t;
}

}  // namespace

std::string FtText(const FlapTravel& written, const FtHeader& h) {
  const FlapTravel travel = AsFiled(written, h.decimals);
  Writer w{h.decimals, {}};
  w.Line("Wing: " + HeaderName(h.wingPath));
  w.Line("Flap: " + HeaderName(h.flapPath));
  w.Line(StrFormat("Filed: %d/%d/%02d", h.date.month, h.date.day, h.date.year));
  w.Line("");
  w.Line("");
  w.Line(StrFormat("Travel segments: %d", travel[0].SegmentCount()));
  w.Line("");
  WriteTrack(w, travel[0], true);
  WriteTrack(w, travel[1], false);
  w.Line("");
  w.Line(StrFormat("Rollers: %d", travel[0].RollerCount()));
  w.Line("");
  for (int j = 0; j < travel[0].RollerCount(); ++j) WriteRoller(w, travel[0].Rollers[static_cast<size_t>(j)], j + 1);
  w.Line("");
  w.Line("");
  return w.t;
}

bool SaveFT(const std::string& path, const FlapTravel& travel, const FtHeader& header) {
  // The copy is the only version kept of the file about to be replaced.
  const std::string backup = SetExt(path, "BAK");
  if (fs::Exists(path) && !FileCopy(path, backup) &&
      !AskOkCancel(StrFormat("%s: the previous version could not be kept as %s\nReplace it anyway?",
                             fs::ShownName(path).c_str(), fs::ShownName(backup).c_str())))
    return false;
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
    return false;
  }
  const std::string text = FtText(travel, header);
  std::fwrite(text.data(), 1, text.size(), out.Get());
  return CommitReplacing(out, path) == 1;
}

namespace {

// The reader's steps: each value read where it stands (labels are passed
// as words), each skip up to and past the next ':'.
class FtReader {
 public:
  FtReader(std::FILE* f, const std::string& path) : f_(f), path_(path), size_(FileSize(f)) {}

  // Moves past the ':' of the label of `next`, the field read after it;
  // false (the file named as cut before that field) when there is none.
  bool Skip(const char* next) {
    if (SkipToChar(f_, ':') == 1) return true;
    return Ended(next);
  }
  // The next value, `labelWords` words of its label before it (none after
  // a Skip), the field it stands for named when it is no number a flap can
  // have. `end` is Listed for a value that a ',' ends ("x,y", "X = x, Y =
  // y"); a field of one value holds one number only ("1,5" is none), and
  // its line (or the pair's) no other; the relative forms beside a value
  // ("[x/c,y/c]", "<dx,dy>", "{dx,dy}") are words.
  bool Real(double& v, const char* field, int labelWords = 0, FieldEnd end = FieldEnd::Alone,
            const char* holds = "one") {
    double x = 0.0;
    std::string text;
    NumberFault why = NumberFault::None;
    const int r = ReadDoubleField(f_, x, labelWords, text, end, &why, MaxDataValue);
    if (r == ValueWord) return Refuse(field, text, why, false);
    if (r != 1) return Ended(field);
    if (end == FieldEnd::Alone && !LineDone(field, holds)) return false;
    v = x;
    return true;
  }
  bool Pair(Point2& p, const char* field, int labelWords = 0) {
    return Real(p.x, field, labelWords, FieldEnd::Listed) && Real(p.y, field, 0, FieldEnd::Alone, "two");
  }
  // A count after its label's ':'; `text` is the count as the file holds it.
  bool Count(int& n, std::string& text, const char* field) {
    NumberFault why = NumberFault::None;
    const int r = ReadIntField(f_, n, 0, text, FieldEnd::Alone, &why);
    if (r == ValueWord) return Refuse(field, text, why, true);
    if (r == 1) return LineDone(field, "one");
    return Ended(field);
  }
  // The rest of the line of `field`, which holds `holds` values; false
  // after refusing a further one.
  bool LineDone(const char* field, const char* holds) {
    std::string extra;
    if (LineHoldsNoMore(f_, extra)) return true;
    refused_ = true;
    return Report(StrFormat("%s%s: \"%s\" is a value too many (the line holds %s)", field, where_.c_str(),
                            extra.c_str(), holds));
  }
  // A token where the field's number belongs.
  bool Refuse(const char* field, const std::string& token, NumberFault why, bool whole) {
    refused_ = true;
    return Report(StrFormat("%s%s (%s) %s", field, where_.c_str(), QuotedToken(token).c_str(),
                            FieldFaultText(why, whole, MaxDataValue).c_str()));
  }
  // The file ends where the layout puts `field`.
  bool Ended(const char* field) {
    if (ended_.empty()) ended_ = StrFormat("the file ends before %s%s", field, where_.c_str());
    return false;
  }
  // Shows what is wrong with the file, named; false.
  bool Report(const std::string& fault) {
    reported_ = true;
    ShowMessage(StrFormat("%s is defective: %s", fs::ShownName(path_).c_str(), fault.c_str()));
    return false;
  }
  void MarkReported() { reported_ = true; }
  // Where the fields read next stand, for messages (" of segment 2 of the
  // inboard track").
  void Where(std::string where) { where_ = std::move(where); }
  // Names the cut, when the read failed at one that nothing reported.
  void ReportCut() {
    if (!reported_ && !ended_.empty()) Report(ended_);
  }
  std::string Name() {
    std::string word;
    ReadWord(f_, word, 9);
    return word;
  }
  // Whether the next line's first non-blank character is an 'S'
  // ("Straight"); nothing is consumed but blanks.
  bool NextIsStraight() {
    if (!SkipBlanks(f_)) return false;
    const int c = GetTextChar(f_);
    UngetTextChar(c, f_);
    return c == 'S';
  }
  void SkipLine() { SkipLines(f_, 1); }
  // A count that the file could not hold: more items than it has bytes, or
  // past the limit.
  bool TooLarge(long count, long limit, const char* what, const std::string& text) {
    if (count <= limit && count <= size_) return false;
    reported_ = true;
    ShowMessage(TooLargeMessage(path_, StrFormat("too many %s (%s)", what, QuotedToken(text).c_str())));
    return true;
  }
  long size() const { return size_; }
  bool Refused() const { return refused_; }

 private:
  bool refused_ = false;
  bool reported_ = false;
  std::string ended_;
  std::string where_;
  std::FILE* f_;
  std::string path_;
  long size_;
};

bool ReadSegment(FtReader& in, TravelSegment& s) {
  if (!in.Skip("Starting incidence") || !in.Real(s.StartIncidence, "Starting incidence")) return false;
  if (!in.Skip("Starting L.E.") || !in.Pair(s.StartLE, "Starting L.E.")) return false;
  if (!in.Skip("Ending incidence") || !in.Real(s.EndIncidence, "Ending incidence")) return false;
  s.Straight = s.EndIncidence - s.StartIncidence < kStraightBelow ? 1 : 0;
  if (!in.Skip("Ending L.E.") || !in.Pair(s.EndLE, "Ending L.E.")) return false;
  if (s.Straight) {
    s.Pivot = s.PivotRel = Point2{};
    if (!in.Skip("Fraction of travel")) return false;
  } else if (!in.Skip("Pivot") || !in.Pair(s.Pivot, "Pivot")) {
    return false;
  }
  return in.Skip("Fraction of travel") && in.Real(s.TravelFraction, "Fraction of travel");
}

// What makes a segment read from the file nonsense, empty when nothing
// does: a segment that neither moves nor turns the flap (its leading edge
// and incidence as at its start), or a last segment whose fraction of
// travel is 0 where it is the whole stroke. A fraction of 0 elsewhere
// stands: a setting may find the actuator at its retracted length, and a
// track whose rod end does not move is filed with fractions of 0.
std::string SegmentFault(const TravelSegment& s, int number, bool last, const char* track) {
  if (s.StartLE.x == s.EndLE.x && s.StartLE.y == s.EndLE.y &&
      std::fabs(s.EndIncidence - s.StartIncidence) < kStraightBelow)
    return StrFormat("segment %d of the %s track moves the flap by 0 (L.E. %g,%g at incidence %g at both ends): "
                     "a segment must move or turn the flap",
                     number, track, s.EndLE.x, s.EndLE.y, s.EndIncidence);
  if (last && s.TravelFraction == 0.0)
    return StrFormat("fraction of travel 0 of segment %d, the last of the %s track: it must be 1", number, track);
  return {};
}

// One roller; false where the file fails (what was read stays).
bool ReadRoller(FtReader& in, FlapRoller& r) {
  if (!in.Skip("BL") || !in.Real(r.RollerBL, "BL")) return false;
  if (!in.Skip("Wing chord") || !in.Real(r.WingChord, "Wing chord")) return false;
  if (!in.Skip("Wing leading edge") || !in.Pair(r.WingLE, "Wing leading edge")) return false;
  if (!in.Skip("Roller radius") || !in.Skip("Roller radius") || !in.Real(r.Radius, "Roller radius")) return false;
  for (RollerStep& s : r.Steps) {
    if (!in.Skip("Roller center") || !in.Pair(s.Center, "Roller center")) return false;
    in.SkipLine();
    s.Straight = in.NextIsStraight() ? 1 : 0;
    if (s.Straight) {
      // "Straight: X = x, Y = y": each value after its own two-word label.
      if (!in.Skip("Straight") || !in.Real(s.Move.x, "Straight", 2, FieldEnd::Listed) ||
          !in.Real(s.Move.y, "Straight", 2, FieldEnd::Alone, "two"))
        return false;
      s.ArcAngle = 0.0;
      s.Pivot = Point2{};
    } else {
      if (!in.Skip("Pivot") || !in.Pair(s.Pivot, "Pivot")) return false;
      if (!in.Skip("Arc") || !in.Real(s.ArcAngle, "Arc", 2, FieldEnd::Listed)) return false;  // "Arc: Angle = a"
      s.Move = Point2{};
    }
  }
  return in.Skip("Roller center at end of last segment");
}


int ReadTravel(FtReader& in, const std::string& path, FlapTravel& travel, FlapState& state) {
  FlapTrack& master = travel[0];
  if (!in.Skip("Wing")) return 0;
  master.WingName = in.Name();
  travel[1].WingName = master.WingName;
  if (!in.Skip("Flap")) return 0;
  master.FlapName = in.Name();
  travel[1].FlapName = master.FlapName;
  master.Rollers.clear();
  travel[1].Rollers.clear();
  int segments = 0;
  std::string segmentsText;
  if (!in.Skip("Travel segments") || !in.Skip("Travel segments") ||
      !in.Count(segments, segmentsText, "Travel segments"))
    return 0;
  if (segments < 1) return in.Report(StrFormat("Travel segments (%d) must be at least 1", segments));
  if (in.TooLarge(segments, MaxTravelSegments, "travel segments", segmentsText)) return 0;

  for (size_t t = 0; t < 2; ++t) {
    FlapTrack& k = travel[t];
    k.Segments.assign(static_cast<size_t>(segments), TravelSegment{});
    const char* track = t == 0 ? "inboard" : "outboard";
    in.Where(StrFormat(" of the %s track", track));
    // The track's title and "BL" are the four words before its BL.
    if (!in.Real(k.TrackBL, "BL", 4) || !in.Skip("Main element l.e.") || !in.Pair(k.MainLE, "Main element l.e.") ||
        !in.Skip("Main element chord") ||
        !in.Real(k.MainChord, "Main element chord"))
      return 0;
    if (t < state.Breaks.size()) {
      k.UpperLip = state.Breaks[t].UpperLip;
      k.LowerLip = state.Breaks[t].LowerLip;
    }
    if (!in.Skip("Actuator pivot") || !in.Pair(k.ActuatorPivot, "Actuator pivot")) return 0;
    if (!in.Skip("Actuator rod end") || !in.Pair(k.RodEnd, "Actuator rod end")) return 0;
    k.DeriveRelative();
    if (!in.Skip("Lip setback") || !in.Real(k.LipSetback, "Lip setback")) return 0;
    state.LipSetbacks[t] = k.LipSetback;
    for (size_t i = 0; i < k.Segments.size(); ++i) {
      TravelSegment& s = k.Segments[i];
      in.Where(StrFormat(" of segment %d of the %s track", static_cast<int>(i) + 1, track));
      if (!ReadSegment(in, s)) return 0;
      const std::string fault =
          SegmentFault(s, static_cast<int>(i) + 1, i + 1 == k.Segments.size(), t == 0 ? "inboard" : "outboard");
      if (!fault.empty()) {
        ShowMessage(fs::ShownName(path) + ": " + fault);
        in.MarkReported();
        return 0;
      }
    }
    k.DeriveRelative();
  }

  int rollers = 0;
  std::string rollersText;
  // A file that ends before the roller count reads with no rollers; a
  // roller count that is no number, and a file that ends inside the rollers
  // it counts, are refused: no roller is completed with zeros.
  in.Where({});
  if (!in.Skip("Rollers")) return 2;
  if (!in.Count(rollers, rollersText, "Rollers")) return in.Refused() ? 0 : 2;
  // "Rollers: 0" (or the count left out) is a travel without rollers; a
  // count below it is none.
  if (rollers < 0) return in.Report(StrFormat("Rollers (%s) must not be below 0", QuotedToken(rollersText).c_str()));
  if (rollers < 1) return 2;
  // Every step of every roller takes a line or more of the file.
  if (in.TooLarge(rollers, MaxFlapRollers, "rollers", rollersText) ||
      in.TooLarge(static_cast<long>(rollers) * segments, in.size(), "roller steps",
                  std::to_string(static_cast<long>(rollers) * segments)))
    return 2;
  master.Rollers.assign(static_cast<size_t>(rollers), FlapRoller{});
  for (FlapRoller& r : master.Rollers) r.Steps.assign(static_cast<size_t>(segments), RollerStep{});
  for (size_t j = 0; j < master.Rollers.size(); ++j) {
    in.Where(StrFormat(" of roller %d", static_cast<int>(j) + 1));
    if (!ReadRoller(in, master.Rollers[j])) return 0;
  }
  return 2;
}

}  // namespace

int ReadFT(std::FILE* f, const std::string& path, FlapTravel& travel, FlapState& state) {
  FtReader in(f, path);
  const int read = ReadTravel(in, path, travel, state);
  // A file cut short is named with the field it ends before.
  if (read == 0) in.ReportCut();
  return read;
}

}  // namespace vx
