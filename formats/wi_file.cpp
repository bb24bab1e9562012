#include "formats/wi_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <new>

#include "geometry/plane.h"
#include "geometry/pointlist.h"
#include "platform/strformat.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "formats/file_date.h"
#include "formats/lft_file.h"
#include "formats/sense.h"
#include "formats/limits.h"
#include "formats/text_lines.h"
#include "geometry/airfoil.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace vx {

namespace {

bool Defined(double v) { return v != NoVal; }
bool Defined(const Point3& p) { return Defined(p.x) && Defined(p.y) && Defined(p.z); }

// "%.4f", or "*" for a value left undefined so that it reads back so.
std::string Value(double v) { return Defined(v) ? StrFormat("%.4f", v) : "*"; }

// The angle of the panel between two breaks about x, in degrees.
double PanelAngle(const WingBreak& a, const WingBreak& b) {
  if (a.axis.y == b.axis.y) return 90.0;
  return std::atan((b.axis.z - a.axis.z) / (b.axis.y - a.axis.y)) * DegPerRad;
}

bool StartsNumber(int c) { return (c >= '0' && c <= '9') || c == '.'; }

// Reads the value the layout puts here as ReadNumberOrStopField does (labels are
// skipped as words, '*' leaves the value undefined), except that a word
// standing right after a label's ':', or after the ',' that follows the
// previous value, stands where a number belongs: it is returned in `word`
// with -2, and nothing after it is read, so that no later value is taken
// from the wrong place. `afterLabel` tells that the ':' has been passed
// already. (A ',' inside a label, after one of its words, is no such place.)
// `end` is what ends the value's token: a ',' within a row of values
// ("Axis: x,y,z"), nothing but white space for a field of one value (its
// "2,8624" or "0.0000-1" is no number). A token the number grammar refuses
// is returned with -2 too, and why in `fault`. The value stands on its
// label's line: a line end met where it belongs (after the ':', or after
// the ',' of a row) returns -3, so that the value of the next line is not
// taken for it.
int ReadWingValue(std::FILE* f, double& value, std::string& word, NumberFault& fault, FieldEnd end,
                  bool afterLabel = false) {
  bool expected = afterLabel, inWord = false, sawWord = false;
  fault = NumberFault::NotNumber;
  for (;;) {
    const int c = GetTextChar(f);
    if (c == EOF) return -1;
    if (c == '*') return '*';
    if (c == '\n' && expected) return -3;
    if (c == ':' || (c == ',' && !sawWord)) {
      inWord = false;
      expected = true;
      continue;
    }
    if (IsSeparator(c)) {
      inWord = false;
      continue;
    }
    if (inWord) continue;
    bool signed_ = false;
    if (c == '-' || c == '+') {
      const int next = GetTextChar(f);
      UngetTextChar(next, f);
      signed_ = StartsNumber(next);
    }
    if (signed_ || StartsNumber(c)) {
      if (!signed_) UngetTextChar(c, f);
      // The token after a sign is read whole, then the sign applied: a
      // token that holds more than the number ("1.2.3", "2,8") is refused
      // whole.
      std::string text;
      const int r = ReadNumberOrStopField(f, value, "*", 0, text, end, &fault);
      if (r == ValueWord) {
        word = (signed_ ? std::string(1, static_cast<char>(c)) : std::string()) + QuotedToken(text);
        return -2;
      }
      if (r == 1 && c == '-' && value != 0.0) value = -value;
      return r;
    }
    if (expected) {
      word.assign(1, static_cast<char>(c));
      for (int d = GetTextChar(f); d != EOF && !IsSeparator(d) && d != ':' && word.size() < 32;
           d = GetTextChar(f))
        word.push_back(static_cast<char>(d));
      return -2;
    }
    inWord = sawWord = true;
  }
}

// The text after a quoted token that a field refused: why it is no value.
std::string Refusal(NumberFault fault, bool whole = false) {
  if (fault == NumberFault::NotNumber || fault == NumberFault::Empty) return "stands where a number belongs";
  return FieldFaultText(fault, whole);
}

class WiReader {
 public:
  WiReader(std::FILE* f, const std::string& path, Wing& wing, const DirSettings& dirs)
      : f_(f), path_(path), wing_(wing), dirs_(dirs), size_(FileSize(f)) {}

  int Read(std::span<const double> stations, MissingSections& missing);

 private:
  int Fail(const std::string& message) {
    if (!message.empty()) ShowMessage(message);
    FreeWing(wing_);
    return 0;
  }
  int ReadBreak(int i);
  // A file that ends where the layout puts the value `what` of break i.
  int Ended(const std::string& what, int i) {
    return Fail(StrFormat("%s of break %d in %s: the file ends before it", what.c_str(), i + 1,
                          FileNamePart(fs::ShownName(path_)).c_str()));
  }
  // One value of break i; false after refusing a word where it belongs.
  bool Value(double& v, const std::string& what, int i, FieldEnd end = FieldEnd::Alone, bool afterLabel = false);
  // Reads the rest of the line of `what` (break i, -1 before the breaks),
  // whose layout holds `holds` values ("one", "three"); false after
  // refusing a further value there.
  bool LineDone(const std::string& what, int i, const char* holds, bool starIsValue = true);
  std::string FileName() const { return FileNamePart(fs::ShownName(path_)); }
  int CurvedPanel(int i);
  // Refuses a file past one of the readers' limits (limits.h).
  int TooLarge(const std::string& what) { return Fail(TooLargeMessage(path_, what)); }
  int Complete();
  double S(int i) const { return SpanCoordinate(wing_.breaks[i].axis, wing_.spanAxis); }
  // Interpolates the member on s between break i-1 and the next defined one.
  template <class Get>
  void FillFromNeighbours(int i, Get get);

  std::FILE* f_;
  std::string path_;
  Wing& wing_;
  const DirSettings& dirs_;
  long size_;
  // Axis files already read, by path: each is read once however many breaks
  // name it, and each break still gets its own copy of the body (commands
  // change a panel's axis in place).
  struct AxisFile {
    size_t body;  // its first copy in curvedPanelBodies
    int result;   // what ReadLft returned for it
  };
  std::map<std::string, AxisFile> axisFiles_;
  long axisSegments_ = 0;  // held by all axis bodies of the wing
  long axisFiled_ = 0;     // filed points held by them
};

int WiReader::Read(std::span<const double> stations, MissingSections& missing) {
  if (!SkipToChar(f_, ':')) return Fail("Invalid .WI file " + FileName());
  FileDate& d = wing_.date;
  if (std::fscanf(f_, "%d/%d/%d", &d.month, &d.day, &d.year) != 3) d = FileDate{};
  int count = 0;
  std::string text;
  NumberFault fault = NumberFault::None;
  const int got = SkipToChar(f_, ':') ? ReadIntField(f_, count, 0, text, FieldEnd::Alone, &fault) : 0;
  if (got == ValueWord)
    return Fail(StrFormat("Breaks in %s: \"%s\" %s", FileName().c_str(), QuotedToken(text).c_str(),
                          Refusal(fault, true).c_str()));
  if (got != 1 || count < 2) return Fail("Insufficient number of break definitions in .WI file " + FileName());
  if (!LineDone("Breaks", -1, "one", false)) return 0;
  if (count > MaxWingBreaks)
    return TooLarge(StrFormat("too many breaks (%s; at most %d)", QuotedToken(text).c_str(), MaxWingBreaks));
  if (count > size_)  // cannot be genuine
    return TooLarge(StrFormat("too many breaks (%s in a file of %ld bytes)", QuotedToken(text).c_str(), size_));
  WingBreak preset;
  preset.axis = {NoVal, NoVal, NoVal};
  preset.axisChord = preset.chord = preset.cant = preset.tc = preset.incidence = NoVal;
  preset.leadingEdge.x = preset.trailingEdge.x = NoVal;
  preset.ribAngles = {NoVal, NoVal, NoVal};
  try {
    wing_.breaks.assign(static_cast<size_t>(count), preset);
  } catch (const std::bad_alloc&) {
    return Fail("Insufficient memory for data");
  }
  for (int i = 0; i < count; ++i)
    if (!ReadBreak(i)) return 0;
  if (!Complete()) return 0;
  if (const std::string fault = WingFault(wing_, FileNamePart(fs::ShownName(path_))); !fault.empty())
    return Fail(fault);
  for (WingBreak& b : wing_.breaks)
    if (!BreakSection(b, dirs_, stations, missing)) return Fail("");
  return count;
}

int WiReader::CurvedPanel(int i) {
  WingBreak& b = wing_.breaks[static_cast<size_t>(i)];
  std::string name;
  ReadWord(f_, name, SectionNameLength + 1);
  CutAt(name, ']');
  const std::string axisPath = HasPath(name) ? name + ".cwp" : dirs_.current.wi + name + ".cwp";
  if (!FileExists(axisPath)) {
    ShowMessage(fs::ShownName(axisPath) + " not found: curved panel ignored");
    return 1;
  }
  b.curvedName = name;
  std::vector<Body>& bodies = wing_.curvedPanelBodies;
  const auto known = axisFiles_.find(axisPath);
  int r = 0;
  if (known == axisFiles_.end()) {
    bodies.emplace_back();
    r = ReadLft(axisPath, bodies.back(), dirs_);
    if (r == 0) return Fail("Failed reading " + axisPath);
    // A chord of 0 or less or a negative thickness anywhere along the panel
    // gives a collapsed or inside-out rib.
    const std::string fault = AxisBodyFault(bodies.back(), FileNamePart(fs::ShownName(axisPath)));
    if (!fault.empty()) return Fail(fault);
    axisFiles_.emplace(axisPath, AxisFile{bodies.size() - 1, r});
  } else {
    r = known->second.result;
  }
  // Every panel holds its own axis body: bound what they hold together.
  const Body& source = bodies[known == axisFiles_.end() ? bodies.size() - 1 : known->second.body];
  for (const Moldline& line : source.lines) {
    axisSegments_ += line.count();
    for (const Segment& s : line.segments) axisFiled_ += s.filedCount();
  }
  if (axisSegments_ > MaxAxisSegments || axisFiled_ > MaxFiledPoints)
    return TooLarge(StrFormat("curved-panel axis files too large at break %d (more than %ld "
                              "segments or %ld filed points in all)",
                              i + 1, MaxAxisSegments, MaxFiledPoints));
  if (known != axisFiles_.end()) {
    bodies.emplace_back();
    CloneBody(bodies.back(), bodies[known->second.body]);
  }
  b.curved = 1;
  b.curvedIndex = static_cast<int>(wing_.curvedPanelBodies.size()) - 1;
  b.curvedForm = r == LftAxisAlongZ ? CurvedFormZ : CurvedFormY;
  return 1;
}

int WiReader::ReadBreak(int i) {
  WingBreak& b = wing_.breaks[static_cast<size_t>(i)];
  const int n = wing_.breakCount();
  int number = 0;
  std::string text;
  // After the word "Break"; a curved panel's "[name]" may follow the number
  // directly.
  NumberFault fault = NumberFault::None;
  if (ReadCountOrStopField(f_, number, "[", 1, text, FieldEnd::Alone, &fault) == ValueWord)
    return Fail(StrFormat("Number of break %d in %s: \"%s\" %s", i + 1, FileName().c_str(),
                          QuotedToken(text).c_str(), Refusal(fault, true).c_str()));
  if (number != i + 1)
    return Fail(StrFormat("Bad break count in %s, break %d", fs::ShownName(path_).c_str(), i + 1));
  // A curved panel's "[name]" stands on the break's line; nothing else
  // does. (A "[name]" on a line of its own is still taken as the panel's.)
  int c = GetTextChar(f_);
  while (c == ' ' || c == '\t') c = GetTextChar(f_);
  if (c == '\r' || c == '\n') {
    SkipBlanks(f_);
    c = GetTextChar(f_);
    if (c == '[') {
      if (!CurvedPanel(i)) return 0;
    } else {
      UngetTextChar(c, f_);
    }
  } else {
    if (c == '[') {
      if (!CurvedPanel(i)) return 0;
    } else {
      UngetTextChar(c, f_);
    }
    if (!LineDone(StrFormat("Break %d", i + 1), -1, "its number", false)) return 0;
  }
  static const char* const kNames[] = {"Axis FS", "Axis BL", "Axis WL", "Axis/chord",
                                       "Chord",   "Incidence", "Cant"};
  // The axis point is a row "x,y,z" on one line; a value past its third
  // is no part of it. The others hold one value each.
  int named = 0;
  for (double* v : {&b.axis.x, &b.axis.y, &b.axis.z, &b.axisChord, &b.chord, &b.incidence, &b.cant}) {
    const FieldEnd end = named < 2 ? FieldEnd::Listed : FieldEnd::Alone;
    const bool inRow = named == 1 || named == 2;
    if (!Value(*v, kNames[named], i, end, inRow)) return 0;
    if (named >= 2 && !LineDone(named == 2 ? "Axis" : kNames[named], i, named == 2 ? "three" : "one")) return 0;
    ++named;
  }
  std::string section;
  SkipToChar(f_, ':');
  SkipBlanks(f_);
  // The whole word is taken so that an extension or a longer name cannot
  // spill into the values that follow.
  if (ReadWord(f_, section, 256) == 0)
    return Fail(StrFormat("SD file name at break %d in %s invalid", i + 1, FileName().c_str()));
  CutAt(section, '.');
  section = section.substr(0, SectionNameLength);
  b.sectionFile = section == "*" && i > 0 ? wing_.breaks[static_cast<size_t>(i - 1)].sectionFile
                                          : section;
  if (!LineDone("Section file", i, "a name")) return 0;
  if (!Value(b.tc, "T/C ratio", i) || !LineDone("T/C ratio", i, "one")) return 0;
  int spars = 0;
  const int sparsRead = ReadIntField(f_, spars, 1, text, FieldEnd::Alone, &fault);  // after the label "Spars:"
  if (sparsRead == ValueWord)
    return Fail(StrFormat("Spars of break %d in %s: \"%s\" %s", i + 1, FileName().c_str(),
                          QuotedToken(text).c_str(), Refusal(fault, true).c_str()));
  if (sparsRead != 1) return Ended("Spars", i);
  if (!LineDone("Spars", i, "one", false)) return 0;
  if (spars > MaxBreakSpars)
    return TooLarge(StrFormat("too many spars at break %d (%s; at most %d)", i + 1, QuotedToken(text).c_str(),
                              MaxBreakSpars));
  if (spars < 0 || spars > size_)
    return Fail(StrFormat("Insufficient spar data in %s, break %d", FileName().c_str(), i + 1));
  b.spars.assign(static_cast<size_t>(spars), NoVal);
  for (double& spar : b.spars) {
    SkipToChar(f_, ':');
    const std::string name = StrFormat("Spar %d", static_cast<int>(&spar - b.spars.data()) + 1);
    if (!Value(spar, name, i, FieldEnd::Alone, true) || !LineDone(name, i, "one")) return 0;
  }
  if (i < n - 1) {
    std::string word;
    // The three angles are a row "a,b,c"; a value past the third is no
    // part of it.
    const int first = ReadWingValue(f_, b.ribAngles[0], word, fault, FieldEnd::Listed);
    if (first == -2) {
      Fail(StrFormat("Panel rib angles of break %d in %s: \"%s\" %s", i + 1, FileName().c_str(), word.c_str(),
                     Refusal(fault).c_str()));
      return 0;
    }
    if (first == 1) {
      // A '*' leaves the angle not given.
      for (double* angle : {&b.ribAngles[1], &b.ribAngles[2]}) {
        const FieldEnd end = angle == &b.ribAngles[1] ? FieldEnd::Listed : FieldEnd::Alone;
        const int r = ReadNumberOrStopField(f_, *angle, "*", 0, word, end, &fault);
        if (r == ValueWord) {
          Fail(StrFormat("Panel rib angles of break %d in %s: \"%s\" %s", i + 1, FileName().c_str(),
                         QuotedToken(word).c_str(), Refusal(fault).c_str()));
          return 0;
        }
        if (r == '*') *angle = AngleNotGiven;
      }
      if (!LineDone("Panel rib angles", i, "three")) return 0;
    } else if (first == '*') {
      // The angles after an undefined first one are not read: the rest of
      // the row is passed over.
      SkipLines(f_, 1);
    } else if (first == -3) {
      return Fail(StrFormat("Panel rib angles of break %d in %s: the line holds no value", i + 1,
                            FileName().c_str()));
    }
    auto ok = [](double a) { return a == AngleNotGiven || (a >= -90.0 && a <= 90.0); };
    const auto& r = b.ribAngles;
    // Angles that pass the range test but give no plane (all three not
    // given, or two parallel spanning directions) are refused alike: a rib
    // would take 999 for its cant or cut in no plane at all.
    if (!ok(r[0]) || !ok(r[1]) || !ok(r[2]) || (r[0] == 0 && r[1] == 0 && r[2] == 0) ||
        !RibAnglesSpanPlane(r))
      return Fail(StrFormat("Invalid panel rib angles at Break %d in %s", i + 1,
                             FileNamePart(fs::ShownName(path_)).c_str()));
  } else {
    b.ribAngles = wing_.breaks[static_cast<size_t>(i - 1)].ribAngles;
  }
  if (i >= 1) {
    WingBreak& prev = wing_.breaks[static_cast<size_t>(i - 1)];
    prev.panelVertical = std::abs(b.axis.z - prev.axis.z) > std::abs(b.axis.y - prev.axis.y);
  }
  b.panelVertical = 0;
  return 1;
}

bool WiReader::Value(double& v, const std::string& what, int i, FieldEnd end, bool afterLabel) {
  std::string word;
  NumberFault fault = NumberFault::None;
  const int r = ReadWingValue(f_, v, word, fault, end, afterLabel);
  if (r == -1) return Ended(what, i) != 0;
  if (r == -3) {
    Fail(StrFormat("%s of break %d in %s: the line holds no value", what.c_str(), i + 1, FileName().c_str()));
    return false;
  }
  if (r != -2) return true;
  Fail(StrFormat("%s of break %d in %s: \"%s\" %s", what.c_str(), i + 1, FileName().c_str(), word.c_str(),
                 Refusal(fault).c_str()));
  return false;
}

bool WiReader::LineDone(const std::string& what, int i, const char* holds, bool starIsValue) {
  std::string extra;
  if (LineHoldsNoMore(f_, extra, starIsValue)) return true;
  const std::string where = i < 0 ? std::string() : StrFormat(" of break %d", i + 1);
  Fail(StrFormat("%s%s in %s: \"%s\" is a value too many (the line holds %s)", what.c_str(), where.c_str(),
                 FileName().c_str(), extra.c_str(), holds));
  return false;
}

template <class Get>
void WiReader::FillFromNeighbours(int i, Get get) {
  const int n = wing_.breakCount();
  int j = i;
  while (j < n - 1 && !Defined(get(wing_.breaks[j]))) ++j;
  get(wing_.breaks[i]) = Interp(S(i - 1), get(wing_.breaks[i - 1]), S(j), get(wing_.breaks[j]), S(i));
}

int WiReader::Complete() {
  std::vector<WingBreak>& br = wing_.breaks;
  const int n = wing_.breakCount();
  const WingBreak& first = br.front();
  const WingBreak& last = br.back();
  if (std::abs(last.axis.z - first.axis.z) > std::abs(last.axis.y - first.axis.y))
    wing_.spanAxis = last.axis.z > first.axis.z ? 1 : -1;
  else
    wing_.spanAxis = 0;
  const std::string name = FileName();
  const auto breakOf = [&](const WingBreak* e) { return e == &first ? 1 : n; };
  for (const WingBreak* e : {&first, &last})
    if (!Defined(e->axisChord) || !Defined(e->chord) || !Defined(e->incidence) ||
        !Defined(e->axis))
      return Fail(StrFormat("Location, chord, and incidence of end breaks must be fully defined in %s, break %d",
                            name.c_str(), breakOf(e)));
  // Values that nothing can be interpolated from at the ends.
  for (const WingBreak* e : {&first, &last}) {
    if (!Defined(e->tc))
      return Fail(StrFormat("T/C ratio of end breaks must be defined in %s, break %d", name.c_str(), breakOf(e)));
    for (std::size_t k = 0; k < e->spars.size(); ++k)
      if (!Defined(e->spars[k]))
        return Fail(StrFormat("Insufficient spar data in %s, break %d, spar %zu", name.c_str(), breakOf(e), k + 1));
  }
  const bool alongY = wing_.spanAxis == 0;
  for (int i = 1; i < n - 1; ++i) {
    WingBreak& b = br[static_cast<size_t>(i)];
    if (!Defined(S(i)))
      return Fail(StrFormat("Spanwise location of axis point undefined in %s, break %d", name.c_str(), i + 1));
    if (!Defined(b.axis.x)) FillFromNeighbours(i, [](WingBreak& w) -> double& { return w.axis.x; });
    if (alongY && !Defined(b.axis.z))
      FillFromNeighbours(i, [](WingBreak& w) -> double& { return w.axis.z; });
    if (!alongY && !Defined(b.axis.y))
      FillFromNeighbours(i, [](WingBreak& w) -> double& { return w.axis.y; });
    if (!Defined(b.axisChord))
      FillFromNeighbours(i, [](WingBreak& w) -> double& { return w.axisChord; });
  }
  // Cant: the angle of the panels beside the break. (Curved-panel breaks
  // and a last break after one get it too: an undefined cant would be taken
  // as an angle.)
  std::vector<double> cant(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (i == 0)
      cant[0] = PanelAngle(br[0], br[1]);
    else if (i == n - 1)
      cant[i] = PanelAngle(br[i - 1], br[i]);
    else
      cant[i] = (PanelAngle(br[i - 1], br[i]) + PanelAngle(br[i], br[i + 1])) / 2.0;
  }
  for (int i = 0; i < n; ++i)
    if (!Defined(br[i].cant)) br[i].cant = cant[i];
  std::vector<bool> placed(static_cast<size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    WingBreak& b = br[static_cast<size_t>(i)];
    if (!Defined(b.chord) || !Defined(b.incidence)) continue;
    std::array<Point2, 2> uv = {Point2{-b.chord * b.axisChord, 0.0},
                                Point2{-b.chord * b.axisChord + b.chord, 0.0}};
    RotatePts(uv, uv, {0, 0}, b.incidence / DegPerRad);
    std::array<Point3, 2> edges = {Point3{uv[0].x, 0, uv[0].y}, Point3{uv[1].x, 0, uv[1].y}};
    if (b.cant != 0.0) TurnAboutX(edges, b.cant);
    TranslatePts3(edges, b.axis, 1);
    b.leadingEdge = edges[0];
    b.trailingEdge = edges[1];
    placed[static_cast<size_t>(i)] = true;
  }
  for (int i = 1; i < n - 1; ++i) {
    if (placed[static_cast<size_t>(i)]) continue;
    WingBreak& b = br[static_cast<size_t>(i)];
    const WingBreak& a = br[static_cast<size_t>(i - 1)];
    int j = i + 1;
    while (!placed[static_cast<size_t>(j)]) ++j;
    const WingBreak& c = br[static_cast<size_t>(j)];
    const double t = (S(i) - S(i - 1)) / (S(j) - S(i - 1));
    auto lerp = [t](const Point3& p, const Point3& q) {
      return Point3{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t};
    };
    b.leadingEdge = lerp(a.leadingEdge, c.leadingEdge);
    b.trailingEdge = lerp(a.trailingEdge, c.trailingEdge);
    b.chord = Dist3(b.leadingEdge, b.trailingEdge);
    std::array<Point3, 2> edges = {b.leadingEdge, b.trailingEdge};
    if (b.cant != 0.0) TurnAboutX(edges, -b.cant);
    const double sine = b.chord > 0 ? (edges[0].z - edges[1].z) / b.chord : 0.0;
    b.incidence = std::asin(std::clamp(sine, -1.0, 1.0)) * DegPerRad;
    placed[static_cast<size_t>(i)] = true;
  }
  for (int i = 0; i < n - 1; ++i) {
    WingBreak& b = br[static_cast<size_t>(i)];
    const WingBreak& next = br[static_cast<size_t>(i + 1)];
    if (!Defined(b.ribAngles[0])) {
      double a = b.axis.y == next.axis.y ? (next.axis.z > b.axis.z ? 90.0 : -90.0)
                                         : PanelAngle(b, next);
      double sweep = 0.0;
      if (b.axis.x != next.axis.x)
        sweep = alongY ? -std::atan((next.axis.x - b.axis.x) / (next.axis.y - b.axis.y)) * DegPerRad
                       : std::atan((next.axis.x - b.axis.x) / (next.axis.z - b.axis.z)) * DegPerRad;
      b.ribAngles = alongY ? std::array<double, 3>{a, AngleNotGiven, sweep}
                           : std::array<double, 3>{a, sweep, AngleNotGiven};
      if (i == n - 2) br.back().ribAngles = b.ribAngles;
    }
    if (i == 0) continue;
    const WingBreak& prev = br[static_cast<size_t>(i - 1)];
    if (!Defined(b.tc)) {
      int j = i + 1;
      while (!Defined(br[static_cast<size_t>(j)].tc)) ++j;
      const WingBreak& c = br[static_cast<size_t>(j)];
      b.tc = Interp(S(i - 1), prev.tc * prev.chord, S(j), c.tc * c.chord, S(i)) / b.chord;
    }
    for (int k = 0; k < b.sparCount(); ++k) {
      if (Defined(b.spars[static_cast<size_t>(k)])) continue;
      int j = i + 1;
      while (j < n - 1 && (k >= br[static_cast<size_t>(j)].sparCount() ||
                           !Defined(br[static_cast<size_t>(j)].spars[static_cast<size_t>(k)])))
        ++j;
      const WingBreak& c = br[static_cast<size_t>(j)];
      if (k >= c.sparCount() || k >= prev.sparCount())
        return Fail(StrFormat("Insufficient spar data in %s, break %d, spar %d", name.c_str(), i + 1, k + 1));
      b.spars[static_cast<size_t>(k)] =
          Interp(S(i - 1), prev.spars[static_cast<size_t>(k)] * prev.chord, S(j),
                 c.spars[static_cast<size_t>(k)] * c.chord, S(i)) /
          b.chord;
    }
  }
  return 1;
}

}  // namespace

int ReadWi(const std::string& name, Wing& wing, const DirSettings& dirs,
           std::span<const double> stations, MissingSections& missing) {
  const std::string path = SetExt(HasPath(name) ? name : dirs.current.wi + name, "WI");
  fs::File f = fs::Open(path, "r");
  if (!f) {
    ShowMessage(fs::ReadFailure(path, fs::ShownName(path) + " not found"));
    return 0;
  }
  FreeWing(wing);
  WiReader reader(f.get(), path, wing, dirs);
  return reader.Read(stations, missing);
}

int WriteWi(Wing& wing, const std::string& path, const DirSettings& dirs, const FileDate* date) {
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::CantOpen(path, "\n"));
    return 0;
  }
  // The .WI names its axis files: all are replaced together or none is.
  std::vector<WiAxisFile> axes;
  if (!WriteWiInto(wing, out, path, dirs, date, &axes)) return 0;
  if (axes.empty()) return CommitWithBak(out, path);
  std::vector<fs::ReplacingFile*> files{&out};
  std::vector<std::string> paths{path};
  for (const WiAxisFile& a : axes) {
    files.push_back(a.out.get());
    paths.push_back(a.path);
  }
  return CommitSetWithBak(files, paths);
}

int WriteWiInto(Wing& wing, fs::ReplacingFile& out, const std::string& path, const DirSettings& dirs,
                const FileDate* date, std::vector<WiAxisFile>* axes) {
  const FileDate today = date ? *date : TodayDate();
  std::string base = FileNamePart(path);
  CutAt(base, '.');
  for (int i = 0; i < wing.breakCount(); ++i) {
    WingBreak& b = wing.breaks[static_cast<size_t>(i)];
    b.sectionFile = ToUpper(b.sectionFile);
    if (!b.curved) continue;
    std::string numbered;
    NumberedName(base, numbered, i, "", 256);
    b.curvedName = ToUpper(numbered);
    if (b.curvedIndex < 0 || b.curvedIndex >= static_cast<int>(wing.curvedPanelBodies.size()))
      continue;
    const Body& axis = wing.curvedPanelBodies[static_cast<size_t>(b.curvedIndex)];
    const std::string axisPath = dirs.current.wi + b.curvedName + ".CWP";
    const bool alongZ = b.curvedForm == CurvedFormZ;
    if (!axes) {
      if (!WriteLft(axis, axisPath, date, alongZ)) return 0;
      continue;
    }
    auto axisOut = std::make_unique<fs::ReplacingFile>(axisPath);
    if (!axisOut->IsOpen()) {
      ShowMessage(fs::CantOpen(axisPath, "\n"));
      return 0;
    }
    WriteLftInto(axis, axisOut->Get(), axisPath, date, alongZ);
    axes->push_back({axisPath, std::move(axisOut)});
  }
  std::FILE* f = out.Get();
  std::fprintf(f, "Date: %d/%d/%02d\n\n", today.month, today.day, today.year);
  std::fprintf(f, "Breaks: %d\n\n", wing.breakCount());
  for (int i = 0; i < wing.breakCount(); ++i) {
    const WingBreak& b = wing.breaks[static_cast<size_t>(i)];
    std::fprintf(f, "Break %d    ", i + 1);
    if (b.curved) std::fprintf(f, "[%s]", b.curvedName.c_str());
    std::fprintf(f, "\n\n");
    std::fprintf(f, "Axis: %s,%s,%s\n", Value(b.axis.x).c_str(), Value(b.axis.y).c_str(),
                 Value(b.axis.z).c_str());
    std::fprintf(f, "Axis/chord: %s\n", Value(b.axisChord).c_str());
    std::fprintf(f, "Chord: %s\n", Value(b.chord).c_str());
    std::fprintf(f, "Incidence: %s\n", Value(b.incidence).c_str());
    std::fprintf(f, "Cant: %s\n", Value(b.cant).c_str());
    std::fprintf(f, "Section file: %s\n", b.sectionFile.c_str());
    std::fprintf(f, "T/C ratio: %s\n", Value(b.tc).c_str());
    std::fprintf(f, "Spars: %d\n", b.sparCount());
    for (int k = 0; k < b.sparCount(); ++k)
      std::fprintf(f, "Spar %d: %s\n", k + 1, Value(b.spars[static_cast<size_t>(k)]).c_str());
    if (i < wing.breakCount() - 1)
      std::fprintf(f, "Panel rib angles: %s,%s,%s\n\n", Value(b.ribAngles[0]).c_str(),
                   Value(b.ribAngles[1]).c_str(), Value(b.ribAngles[2]).c_str());
  }
  return 1;
}

}  // namespace vx
