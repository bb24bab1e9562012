#include "flap/fg_file.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "formats/file_date.h"
#include "formats/limits.h"
#include "formats/text_lines.h"
#include "formats/wi_file.h"
#include "model/filenames.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

// The longest name a header line keeps (the names are file names).
constexpr int kNameLimit = 254;
// A break block holds 25 numbers and their labels: far more than this
// many bytes, so that a count beyond it cannot be genuine.
constexpr long kBytesPerBreak = 50;

std::string Upper(const std::string& text) {
  std::string u = text;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// The text after the label's ':' up to the end of the line: blanks (not a
// line feed) skipped, the rest of the line read whole but at most `keep`
// characters kept, trailing white space dropped.
std::string ReadLineName(std::FILE* f, int keep) {
  int c = GetTextChar(f);
  while (c == ' ' || c == '\t') c = GetTextChar(f);
  std::string name;
  while (c != EOF && c != '\n') {
    if (static_cast<int>(name.size()) < keep) name += static_cast<char>(c);
    c = GetTextChar(f);
  }
  while (!name.empty() && IsWhite(static_cast<unsigned char>(name.back()))) name.pop_back();
  return name;
}

// A file name in a header: read whole and cut at its first '.'.
std::string ReadHeaderName(std::FILE* f) {
  if (!SkipToChar(f, ':')) return {};
  std::string name = ReadLineName(f, kNameLimit);
  return CutAt(name, '.');
}

// Whether a header line's ':' is still to come; the stream is left where
// it was.
bool HeaderFollows(std::FILE* f) {
  const long at = std::ftell(f);
  const bool found = SkipToChar(f, ':') == 1;
  std::fseek(f, at, SEEK_SET);
  return found;
}

std::string BaseName(const std::string& path) {
  std::string name = FileNamePart(path);
  return CutAt(name, '.');
}

// Reads a break's fields in order. Each value stands after its label's
// words as the writer puts them ("Hinge x/c, y/c:" is three, the second
// value of a pair none); a further word stands in the value's place and is
// the break's fault, as is an integer field that is no whole number. The
// first fault, named by its label, is kept; reading goes on so that the
// stream stays where the writer's layout puts it.
class BreakFields {
 public:
  explicit BreakFields(std::FILE* f) : f_(f) {}

  // A value after its label; `end` Listed for the first of a pair "x, y",
  // whose ',' ends it. A field of one value holds one number only ("1,5"
  // and "2-1" are none), and its line (or the pair's) no other.
  void Real(double& v, const char* label, int labelWords, FieldEnd end = FieldEnd::Alone) {
    std::string text;
    NumberFault why = NumberFault::None;
    const int r = ReadDoubleField(f_, v, labelWords, text, end, &why);
    if (r == ValueWord) Refused(label, text, why, false);
    if (r == 0) Ended(label);
    if (r == 1 && end == FieldEnd::Alone) LineDone(label, holds_);
    holds_ = "one";
  }
  void Pair(Point2& p, const char* label, int labelWords) {
    Real(p.x, label, labelWords, FieldEnd::Listed);
    holds_ = "two";
    Real(p.y, label, 0);
  }
  // An integer field: sign and digits only, within the range of an int
  // ("3e1", "1.5" and "99999999999" are refused).
  void Whole(int& value, const char* label, int labelWords) {
    std::string text;
    NumberFault why = NumberFault::None;
    const int r = ReadIntField(f_, value, labelWords, text, FieldEnd::Alone, &why);
    if (r == ValueWord) return Refused(label, text, why, true);
    if (r != 1) return Ended(label);
    LineDone(label, "one");
  }
  // A second value of a pair "x, y", read after its first.
  void Second(double& v, const char* label) {
    holds_ = "two";
    Real(v, label, 0);
  }
  const std::string& fault() const { return fault_; }

 private:
  // The rest of the line of `label`, which holds `holds` values: a further
  // one is the break's fault, named by that label.
  void LineDone(const char* label, const char* holds) {
    std::string extra;
    if (LineHoldsNoMore(f_, extra)) return;
    Fault(StrFormat("%s: \"%s\" is a value too many (the line holds %s)", label, extra.c_str(), holds));
  }
  void Refused(const char* label, const std::string& token, NumberFault why, bool whole) {
    Fault(StrFormat("%s (%s) %s", label, QuotedToken(token).c_str(), FieldFaultText(why, whole).c_str()));
  }
  // A file cut short: no break is completed with what it lacks.
  void Ended(const char* label) { Fault(StrFormat("the file ends before %s", label)); }
  void Fault(const std::string& fault) {
    if (fault_.empty()) fault_ = fault;
  }
  std::FILE* f_;
  std::string fault_;
  const char* holds_ = "one";  // the values the line of the field being read holds
};

// Reads one break; returns what is wrong with its fields as read (a word
// where a value belongs, an integer that is none), empty when nothing is
// (BreakFault checks the values).
std::string ReadBreak(std::FILE* f, FlapBreak& b) {
  BreakFields in(f);
  int number = 0;
  in.Whole(number, "Break", 1);
  in.Real(b.BL, "BL", 1);
  in.Pair(b.Hinge, "Hinge", 1);
  in.Real(b.UpperArc, "Upper arc", 2);
  in.Real(b.LowerArc, "Lower arc", 2);
  in.Real(b.Bulge, "Bulge", 1);
  in.Whole(b.Surface, "Surface", 1);
  in.Real(b.Offset, "Offset", 1);
  in.Real(b.HingeXC, "Hinge x/c, y/c", 3, FieldEnd::Listed);
  in.Second(b.HingeYC, "Hinge x/c, y/c");
  in.Real(b.HingeHeightRatio, "Hinge height ratio", 3);
  in.Pair(b.UpperLip, "Upper lip", 2);
  in.Pair(b.LowerLip, "Lower lip", 2);
  in.Real(b.WingChord, "Wingchord", 1);
  if (SkipToChar(f, ':')) b.SdName = Upper(ReadLineName(f, FlapSectionNameLength));
  in.Real(b.MorphCamber, "Morph camber", 2);
  in.Real(b.CamberXC, "Camber x/c", 2);
  in.Pair(b.Distortion, "X/Y distortion", 2);
  in.Whole(b.NacaDigits, "NACA digits", 2);
  in.Real(b.MorphAngle, "Morph angle", 2);
  in.Real(b.GhostAngle, "Ghost angle", 2);
  in.Pair(b.TrailingEdge, "Trailing edge x,z", 4);  // "Trailing edge x,z:": ',' parts "x" and "z:"
  if (SkipToChar(f, ':')) b.GhostSd = ReadLineName(f, FlapSectionNameLength);
  in.Whole(b.Basis, "Basis", 1);
  return in.fault();
}

// What makes a break read from a file unusable: a value that is not a
// number, a hinge (or, for a track flap, the flap's forward end) not
// strictly inside the chord. Empty when usable.
std::string BreakFault(const FlapBreak& b) {
  // Named by the file's labels, so that the message points at the row.
  const struct {
    const char* label;
    double value;
  } values[] = {{"BL", b.BL},
                {"Hinge", b.Hinge.x},
                {"Hinge", b.Hinge.y},
                {"Upper arc", b.UpperArc},
                {"Lower arc", b.LowerArc},
                {"Bulge", b.Bulge},
                {"Offset", b.Offset},
                {"Hinge x/c, y/c", b.HingeXC},
                {"Hinge x/c, y/c", b.HingeYC},
                {"Hinge height ratio", b.HingeHeightRatio},
                {"Upper lip", b.UpperLip.x},
                {"Upper lip", b.UpperLip.y},
                {"Lower lip", b.LowerLip.x},
                {"Lower lip", b.LowerLip.y},
                {"Wingchord", b.WingChord},
                {"Morph camber", b.MorphCamber},
                {"Camber x/c", b.CamberXC},
                {"X/Y distortion", b.Distortion.x},
                {"X/Y distortion", b.Distortion.y},
                {"Morph angle", b.MorphAngle},
                {"Ghost angle", b.GhostAngle},
                {"Trailing edge x,z", b.TrailingEdge.x},
                {"Trailing edge x,z", b.TrailingEdge.y}};
  for (const auto& v : values)
    if (!std::isfinite(v.value)) return StrFormat("%s is not a number", v.label);
  if (!(b.HingeXC > 0.0 && b.HingeXC < 1.0))
    return StrFormat("hinge x/c %g: must lie between 0 and 1", b.HingeXC);
  return {};
}

}  // namespace

std::string FgText(FlapState& state, const std::string& travelName, const FgContext& context) {
  const FileDate d = context.date ? *context.date : TodayDate();
  const int type = state.Breaks.empty() ? 0 : state.Breaks[0].FlapType;
  std::string t = StrFormat("Date: %d/%d/%02d\n\n", d.month, d.day, d.year);
  t += StrFormat("Flap type: %d\n", type);
  t += "Wing: " + FileNamePart(context.wingFileName) + "\n";
  t += "Flap: " + FileNamePart(state.FlapName) + "\n";
  t += "Travel: " + (state.TravelNamed ? FileNamePart(travelName) : std::string()) + "\n";
  t += StrFormat("Breaks: %d\n\n", state.BreakCount);
  for (int i = 0; i < state.BreakCount && i < static_cast<int>(state.Breaks.size()); ++i) {
    FlapBreak& b = state.Breaks[static_cast<size_t>(i)];
    b.SdName = Upper(b.SdName);
    t += StrFormat("Break %d\n\n", i + 1);
    t += StrFormat("BL: %.4f\n", b.BL);
    t += StrFormat("Hinge: %.4f, %.4f\n", b.Hinge.x, b.Hinge.y);
    t += StrFormat("Upper arc: %.4f\n", b.UpperArc);
    t += StrFormat("Lower arc: %.4f\n", b.LowerArc);
    t += StrFormat("Bulge: %.4f\n", b.Bulge);
    t += StrFormat("Surface: %d\n", b.Surface);
    t += StrFormat("Offset: %.4f\n", b.Offset);
    t += StrFormat("Hinge x/c, y/c: %.4f, %.4f\n", b.HingeXC, b.HingeYC);
    t += StrFormat("Hinge height ratio: %.4f\n", b.HingeHeightRatio);
    t += StrFormat("Upper lip: %.4f, %.4f\n", b.UpperLip.x, b.UpperLip.y);
    t += StrFormat("Lower lip: %.4f, %.4f\n", b.LowerLip.x, b.LowerLip.y);
    t += StrFormat("Wingchord: %.4f\n", b.WingChord);
    t += "SD name: " + b.SdName + "\n";
    t += StrFormat("Morph camber: %.4f\n", b.MorphCamber);
    t += StrFormat("Camber x/c: %.4f\n", b.CamberXC);
    t += StrFormat("X/Y distortion: %.4f, %.4f\n", b.Distortion.x, b.Distortion.y);
    t += StrFormat("NACA digits: %d\n", b.NacaDigits);
    t += StrFormat("Morph angle: %.4f\n", b.MorphAngle);
    t += StrFormat("Ghost angle: %.4f\n", b.GhostAngle);
    t += StrFormat("Trailing edge x,z: %.4f, %.4f\n", b.TrailingEdge.x, b.TrailingEdge.y);
    t += "Ghost SD: " + Upper(FileNamePart(b.GhostSd)) + "\n";
    t += StrFormat("Basis: %d\n\n", b.Basis);
  }
  return t;
}

std::string FgPath(const std::string& name, const DirSettings& dirs) {
  std::string path = name;
  if (!HasPath(path)) PrependDir(path, dirs.current.wi);
  return SetExt(path, "FG");
}

std::string FlapWingPath(const std::string& flapName, const DirSettings& dirs) {
  std::string name = flapName;
  CutAt(name, '.');
  return dirs.current.wi + SetExt(name, "wi");
}

int SaveFG(FlapState& state, const std::string& name, const std::string& travelName,
           const FgContext& context) {
  const std::string path = FgPath(name, context.dirs);
  if (FileExists(path) && !AskOkCancel(StrFormat("%s exists. Overwrite?", fs::ShownName(path).c_str())))
    return 0;
  return WriteFG(state, path, travelName, context);
}

int WriteFG(FlapState& state, const std::string& path, const std::string& travelName, const FgContext& context) {
  const std::string text = FgText(state, travelName, context);
  fs::ReplacingFile out(path);
  if (!out.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Failed to open %s", fs::ShownName(path).c_str()), path));
    return 0;
  }
  std::fwrite(text.data(), 1, text.size(), out.Get());
  return CommitReplacing(out, path);
}

int ReadFG(FlapState& state, const std::string& name, std::string& travelName,
           const FgContext& context) {
  const std::string path = FgPath(name, context.dirs);
  fs::File file = fs::Open(path, "rb");
  if (!file) {
    ShowMessage(StrFormat("%s not found", fs::ShownName(path).c_str()));
    return 0;
  }
  std::FILE* f = file.get();
  const long size = FileSize(f);
  if (HoldsNothing(f)) {
    ShowMessage(StrFormat("%s is empty", fs::ShownName(path).c_str()));
    return 0;
  }

  int type = 0;
  std::string text;
  NumberFault why = NumberFault::None;
  // A header cut short is refused naming the field it ends before, rather
  // than read as a flap of no wing.
  const auto ended = [&](const char* field) {
    ShowMessage(StrFormat("%s: the file ends before %s", fs::ShownName(path).c_str(), field));
    return 0;
  };
  SkipToChar(f, ':');
  const int typeRead = SkipToChar(f, ':') ? ReadIntField(f, type, 0, text, FieldEnd::Alone, &why) : 0;
  if (typeRead == ValueWord) {
    ShowMessage(StrFormat("%s: Flap type (%s) %s", fs::ShownName(path).c_str(), QuotedToken(text).c_str(),
                          FieldFaultText(why, true).c_str()));
    return 0;
  }
  if (typeRead != 1) return ended("Flap type");
  // A header line holds one value: a second one is no part of it.
  const auto lineDone = [&](const char* field) {
    std::string extra;
    if (LineHoldsNoMore(f, extra)) return true;
    ShowMessage(StrFormat("%s: %s: \"%s\" is a value too many (the line holds one)", fs::ShownName(path).c_str(),
                          field, extra.c_str()));
    return false;
  };
  if (!lineDone("Flap type")) return 0;
  const std::string typeText = text;  // quoted whole when out of range

  // The wing is compared by its whole base name.
  if (!HeaderFollows(f)) return ended("Wing");
  const std::string wing = ReadHeaderName(f);
  if (wing != BaseName(context.wingFileName) &&
      !AskOkCancel("This flap was not designed\nfor the current wing. Continue?"))
    return 0;

  // The flap's own wing, named after the whole flap name.
  if (!HeaderFollows(f)) return ended("Flap");
  const std::string flap = ReadHeaderName(f);
  state.FlapName = FlapWingPath(flap, context.dirs);
  MissingSections ownMissing;
  const int wingBreaks = ReadWi(state.FlapName, state.FlapWing, context.dirs, context.stations,
                                context.missing ? *context.missing : ownMissing);
  if (wingBreaks < 2) {
    ShowMessage(StrFormat("%s not found or content not valid", fs::ShownName(state.FlapName).c_str()));
    return 0;
  }
  const Wing& own = state.FlapWing;
  state.TrackBLs = {own.breaks.front().axis.y, own.breaks.back().axis.y};
  state.LipSetbacks = {0.0, 0.0};

  if (!HeaderFollows(f)) return ended("Travel");
  travelName = ReadHeaderName(f);
  if (!travelName.empty()) state.TravelNamed = 1;

  // The break count: at least the two end breaks, within what the file can
  // hold, and one flap break per break of the flap's wing.
  int n = 0;
  const bool colon = SkipToChar(f, ':');
  const int got = colon ? ReadIntField(f, n, 0, text, FieldEnd::Alone, &why) : 0;
  const bool counted = got == 1;
  const std::string fg = fs::ShownName(path);
  if (got == ValueWord) {
    ShowMessage(StrFormat("%s: Breaks (%s) %s", fg.c_str(), QuotedToken(text).c_str(),
                          FieldFaultText(why, true).c_str()));
    return 0;
  }
  if (!counted || n < 2) {
    ShowMessage(StrFormat("%s: too few breaks (%d; at least 2)", fg.c_str(), counted ? n : 0));
    return 0;
  }
  if (!lineDone("Breaks")) return 0;
  if (n > MaxWingBreaks) {
    ShowMessage(TooLargeMessage(path, StrFormat("too many breaks (%s; at most %d)", QuotedToken(text).c_str(), MaxWingBreaks)));
    return 0;
  }
  if (n > size / kBytesPerBreak) {
    ShowMessage(TooLargeMessage(path, StrFormat("too many breaks (%s in a file of %ld bytes)", QuotedToken(text).c_str(), size)));
    return 0;
  }
  if (n != wingBreaks) {
    ShowMessage(StrFormat("%s: %d breaks, but its wing %s has %d", fg.c_str(), n,
                          fs::ShownName(state.FlapName).c_str(), wingBreaks));
    return 0;
  }
  if (type < FlapTypeTrack || type > FlapCenterlineHinge) {
    ShowMessage(StrFormat("%s: flap type %s: must be 0 to 4", fg.c_str(), QuotedToken(typeText).c_str()));
    return 0;
  }
  // The breaks are read whole before the flap takes them: a break with a
  // value the designer cannot use leaves the flap's breaks as they were.
  std::vector<FlapBreak> read(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    FlapBreak& b = read[static_cast<size_t>(i)];
    b.FlapType = type;
    const std::string wholeFault = ReadBreak(f, b);
    b.Accepted = 1;
    const std::string fault = wholeFault.empty() ? BreakFault(b) : wholeFault;
    if (!fault.empty()) {
      ShowMessage(StrFormat("%s: break %d: %s", fg.c_str(), i + 1, fault.c_str()));
      return 0;
    }
  }
  state.Breaks = std::move(read);
  state.BreakCount = n;
  state.UpperBlendSet = state.LowerBlendSet = 1;
  return n;
}

}  // namespace vx
