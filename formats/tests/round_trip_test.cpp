// Files of every form their layout allows, read back to the values written.
// Each family is fed by the program's writers of the format at the sizes
// users have (the demo data scaled from 0.01 to 1000, signs flipped,
// millimetre models), by the layout taken literally (fixed-width entries
// with no separator) and by the hand-made forms the layout allows (CRLF,
// tabs, trailing blanks and tabs, a leading '+', ';', '*', Ctrl-Z), and
// every reader of the format reads each of them.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "formats/lft_file.h"
#include "formats/patch_file.h"
#include "formats/point_rows.h"
#include "formats/sd_file.h"
#include "formats/tank_file.h"
#include "formats/tests/test_files.h"
#include "formats/dirs.h"
#include "model/body.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/strformat.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

const FileDate kDate{6, 1, 25};

// ---- text forms -----------------------------------------------------------

struct HandForm {
  const char* name;
  std::function<std::string(const std::string&)> apply;
};

std::string EachLine(const std::string& text, const std::function<std::string(const std::string&)>& f) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += f(text.substr(start, end - start));
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A '+' before every unsigned number with a decimal point.
std::string WithPlus(const std::string& text) {
  static const std::regex number(R"((^|[^0-9.+\-eE])([0-9]+\.[0-9]+))");
  return std::regex_replace(text, number, "$1+$2");
}

// The forms of a text that every reader of a text format takes as the text
// itself; `rows` applies a form to the rows of numbers only (their labels
// and key lines kept).
std::vector<HandForm> TextForms() {
  return {
      {"as written", [](const std::string& t) { return t; }},
      {"CRLF", [](const std::string& t) { return Replaced(t, "\n", "\r\n"); }},
      {"trailing blanks and tabs", [](const std::string& t) { return EachLine(t, [](const std::string& l) { return l + " \t "; }); }},
      {"leading +", WithPlus},
      {"Ctrl-Z after the end", [](const std::string& t) { return t + "\x1a" + "not read\n1 2 3\n"; }},
  };
}

// ---- body files (.LFT) ----------------------------------------------------

class BodyRoundTrip : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current.lft = dir.path();
    dirs.current.output = dir.path();
    ASSERT_EQ(ReadLft(std::string(VX_SOURCE_DIR) + "/demo/FUSELAGE.LFT", demo, dirs), 1);
  }
  DirSettings dirs;
  Body demo;
};

Body Scaled(const Body& b, double sx, double sy) {
  Body out = b;
  const auto scale = [&](Point2& p) {
    if (p.x != NoVal) p.x *= sx;
    if (p.y != NoVal) p.y *= sy;
  };
  for (Moldline& line : out.lines)
    for (Segment& s : line.segments) {
      scale(s.foreEnd);
      scale(s.aftEnd);
      scale(s.corner);
    }
  return out;
}

const char* const kRowLabels[] = {"Fore end", "Aft end", "Corner", "Curvature"};

bool IsRowLine(const std::string& line) {
  for (const char* label : kRowLabels)
    if (line.size() >= 10 && line.compare(0, 10, StrFormat("%10s", label)) == 0) return true;
  return false;
}

// The body file as the older writer laid out its rows: an entry that
// fills its 20 columns kept one blank before it, so that no entry touched
// its label or the entry before it. The entries are found by their form:
// "x,y" of 4 decimals each (or '*'), a K factor, "S", "F NAME".
std::string OlderRows(const std::string& text) {
  static const std::regex entry(R"(F \S+|S|(?:\*|-?[0-9]+\.[0-9]{4})(?:,(?:\*|-?[0-9]+\.[0-9]{4}))?)");
  return EachLine(text, [](const std::string& line) {
    if (!IsRowLine(line)) return line;
    std::string out = line.substr(0, 10);
    const std::string rest = line.substr(10);
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), entry); it != std::sregex_iterator(); ++it) {
      const std::string e = it->str();
      if (e[0] == 'F') out += ' ';
      if (e.size() < 20) out += StrFormat("%20s", e.c_str());
      else out += (out.back() == ' ' ? "" : " ") + e;
    }
    return out;
  });
}

// The forms of a body file's rows a person may type: tabs for blanks, ';'
// for the comma between x and y.
std::vector<HandForm> BodyForms() {
  std::vector<HandForm> forms = TextForms();
  forms.push_back({"tabs for blanks", [](const std::string& t) { return Replaced(t, " ", "\t"); }});
  forms.push_back({"; between x and y", [](const std::string& t) {
                     return EachLine(t, [](const std::string& l) { return IsRowLine(l) ? Replaced(l, ",", ";") : l; });
                   }});
  return forms;
}

void ExpectSameBody(const Body& got, const Body& want) {
  ASSERT_EQ(got.lineCount(), want.lineCount());
  // Written with 4 decimals: each value to within half of the last one.
  const auto near = [](double g, double w) {
    if (w == NoVal || g == NoVal) return g == w;
    return std::fabs(g - w) <= 0.5e-4 + 1e-12 * std::fabs(w);
  };
  for (int k = 0; k < want.lineCount(); ++k) {
    const auto& gs = got.lines[static_cast<std::size_t>(k)].segments;
    const auto& ws = want.lines[static_cast<std::size_t>(k)].segments;
    ASSERT_EQ(gs.size(), ws.size()) << "moldline " << k + 1;
    for (std::size_t i = 0; i < ws.size(); ++i) {
      SCOPED_TRACE(StrFormat("moldline %d, segment %zu", k + 1, i + 1));
      for (Point2 Segment::*p : {&Segment::foreEnd, &Segment::aftEnd, &Segment::corner}) {
        EXPECT_TRUE(near((gs[i].*p).x, (ws[i].*p).x)) << (gs[i].*p).x << " " << (ws[i].*p).x;
        EXPECT_TRUE(near((gs[i].*p).y, (ws[i].*p).y)) << (gs[i].*p).y << " " << (ws[i].*p).y;
      }
      EXPECT_TRUE(near(gs[i].k, ws[i].k));
      EXPECT_EQ(gs[i].straight, ws[i].straight);
    }
  }
}

TEST_F(BodyRoundTrip, EveryWriterSizeLayoutAndHandFormReadsBack) {
  struct Size {
    double fs, value;  // factors of FS and of the values (BL, WL)
    double shift = 0.0;  // added to every FS
  };
  std::vector<Size> sizes;
  for (const double s : {0.01, 0.1, 1.0, 10.0, 100.0, 1000.0})
    for (const double sign : {1.0, -1.0}) sizes.push_back({s * sign, s});
  sizes.push_back({1.0, -1.0});  // values flipped
  // A body far from the origin: the first corner entry fills its 20
  // columns and touches the "Corner" label, or is wider still.
  for (const double shift : {100000.0, -1000000.0, 10000000.0}) sizes.push_back({1.0, 1.0, shift});
  int touching = 0;
  for (const Size& size : sizes) {
    Body want = Scaled(demo, size.fs, size.value);
    for (Moldline& line : want.lines)
      for (Segment& s : line.segments)
        for (Point2* p : {&s.foreEnd, &s.aftEnd, &s.corner})
          if (p->x != NoVal) p->x += size.shift;
    ASSERT_EQ(WriteLft(want, dir / "W.LFT", &kDate), 1);
    const std::string written = ReadAll(dir / "W.LFT");
    const std::pair<const char*, std::string> layouts[] = {{"writer", written},
                                                           {"older writer", OlderRows(written)}};
    for (const auto& [layout, text] : layouts) {
      if (text.find("0000-") != std::string::npos) ++touching;
      for (const HandForm& form : BodyForms()) {
        SCOPED_TRACE(StrFormat("FS x %g + %g, values x %g, %s, %s", size.fs, size.shift, size.value, layout,
                               form.name));
        WriteAll(dir / "R.LFT", form.apply(text));
        Body got;
        ASSERT_EQ(ReadLft(dir / "R.LFT", got, dirs), 1);
        ExpectSameBody(got, want);
      }
    }
  }
  EXPECT_GT(touching, 0);  // the writer did let entries touch
}

// Values a line takes from line 1 may be left undefined ('*') in the file.
TEST_F(BodyRoundTrip, StarsWhereTheLayoutTakesThem) {
  Body stars = demo;
  for (int k = 1; k < stars.lineCount(); ++k) {
    auto& segs = stars.lines[static_cast<std::size_t>(k)].segments;
    if (segs.empty() || stars.lines[static_cast<std::size_t>(k)].copyOf != OwnSegments) continue;
    segs.front().foreEnd.x = NoVal;
    segs.back().aftEnd.x = NoVal;
  }
  ASSERT_EQ(WriteLft(stars, dir / "S.LFT", &kDate), 1);
  const std::string text = ReadAll(dir / "S.LFT");
  ASSERT_NE(text.find("*,"), std::string::npos);
  for (const std::string& t : {text, OlderRows(text)}) {
    WriteAll(dir / "R.LFT", t);
    Body got;
    ASSERT_EQ(ReadLft(dir / "R.LFT", got, dirs), 1);
    ExpectSameBody(got, demo);
  }
}

// The rows of the issue's files: entries that fill their 20 columns touch
// (a negative one at its sign, a positive one at its first digit), the
// other fore ends are not read, an Aft end row may wrap, and a word after
// the fore ends is no value.
TEST_F(BodyRoundTrip, RowsThePositionalReaderTakes) {
  ASSERT_EQ(WriteLft(Scaled(demo, -10.0, 10.0), dir / "NEGFORE.LFT", &kDate), 1);
  const std::string negfore = ReadAll(dir / "NEGFORE.LFT");
  ASSERT_NE(negfore.find("  Fore end      -0.0000,0.0000 -600.0000,-120.0000-2000.0000,-120.0000\n"),
            std::string::npos)
      << negfore;
  for (const std::string& t : {negfore, OlderRows(negfore)}) {
    WriteAll(dir / "NEGFORE.LFT", t);
    Body got;
    ASSERT_EQ(ReadLft("NEGFORE.LFT", got, dirs), 1);
    ExpectSameBody(got, Scaled(demo, -10.0, 10.0));
  }
  EXPECT_NE(OlderRows(negfore).find("  Fore end      -0.0000,0.0000 -600.0000,-120.0000 -2000.0000,-120.0000\n"),
            std::string::npos);

  ASSERT_EQ(WriteLft(demo, dir / "D.LFT", &kDate), 1);
  const std::string text = ReadAll(dir / "D.LFT");
  const std::string foreRow = "  Fore end       0.0000,0.0000    60.0000,-12.0000   200.0000,-12.0000\n";
  const std::string aftRow = "   Aft end    60.0000,-12.0000   200.0000,-12.0000     300.0000,2.0000\n";
  ASSERT_NE(text.find(foreRow), std::string::npos);
  ASSERT_NE(text.find(aftRow), std::string::npos);
  const struct {
    const char* name;
    std::string from, to;
  } cases[] = {
      {"FOREPOS: a positive entry fills its field", foreRow,
       "  Fore end       0.0000,0.000012000.0000,1200.0000\n"},
      {"a word after the fore ends", foreRow, "  Fore end 0.0000,0.0000   nose\n"},
      {"fore ends of any kind after the first", foreRow, "  Fore end 0.0000,0.0000 *,* x,y 1.2.3\n"},
      {"an Aft end row wrapped", aftRow, "   Aft end    60.0000,-12.0000   200.0000,-12.0000\n     300.0000,2.0000\n"},
      {"an Aft end row wrapped inside an entry", aftRow,
       "   Aft end    60.0000,-12.0000   200.0000,\n-12.0000     300.0000,2.0000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(dir / "R.LFT", Replaced(text, c.from, c.to));
    Body body;
    ASSERT_EQ(ReadLft("R.LFT", body, dirs), 1);
    ExpectSameBody(body, demo);
  }
}

// A filed segment's entry is one blank and "%20s" of "F NAME"; a corner
// entry that fills the 20 columns after it touches a name shorter than the
// field. A name that fills the field (18 characters or more) is ended by
// one blank before such an entry: a name ending in digits would lose them
// to a positive corner. The writer's file reads back the name, the mirror
// sign and the next corner, at names shorter than the field, as long as it
// and longer, names ending in digits, the corner negative (touching at its
// sign) or positive. Files written before a full name got that blank read
// alike: the name fills at least its field and the corner at least its
// own, which leaves one place to part them (ABCDEFGHIJKLMNOP12), or, for a
// longer name ending in digits, the places where a file of that name
// exists.
TEST_F(BodyRoundTrip, AFiledNameTouchedByTheNextEntryReadsBack) {
  WriteAll(dir / "PTS.TXT", "0 0\n1 0.1\n2 0.15\n3 0\n");
  int touched = 0, olderPositive = 0;
  for (const char* name : {"A.SEG", "WING2.SEG", "PROFILE2", "ABCDEFGHIJKL.SEG", "ABCDEFGHIJKLMN.SEG",
                           "ABCDEFGHIJKLMNOPQ.SEG", "ABCDEFGHIJKLMNO12", "ABCDEFGHIJKLMNOP12", "SECTION_OF_WING_0123456"})
    for (const bool mirrored : {false, true})
      for (const double fs : {-10.0, 100.0}) {
        SCOPED_TRACE(StrFormat("%s%s, FS x %g", mirrored ? "-" : "", name, fs));
        std::filesystem::copy_file(std::string(dir / "PTS.TXT"), std::string(dir / name),
                                   std::filesystem::copy_options::overwrite_existing);
        Body want = Scaled(demo, fs, 10.0);
        Segment& filed = want.lines[0].segments[1];
        filed.filedPath = dir / name;
        filed.filedMirrored = mirrored;
        filed.filedPoints = {filed.foreEnd, filed.aftEnd};
        filed.k = 0.0;
        ASSERT_EQ(WriteLft(want, dir / "F.LFT", &kDate), 1);
        const std::string written = ReadAll(dir / "F.LFT");
        const std::string corner = StrFormat("%.4f,%.4f", want.lines[0].segments[2].corner.x,
                                             want.lines[0].segments[2].corner.y);
        ASSERT_GE(corner.size(), 20u);
        // Only a name shorter than its field lets the corner touch it.
        const bool full = std::string("F ").size() + (mirrored ? 1 : 0) + std::string(name).size() >= 20;
        const bool touches = written.find(std::string(name) + corner) != std::string::npos;
        EXPECT_EQ(touches, !full);
        if (full) {
          EXPECT_NE(written.find(std::string(name) + " " + corner), std::string::npos);
        }
        if (touches) ++touched;
        // Files written before a full name got its blank: the corner
        // touches the name whatever its sign.
        std::vector<std::pair<const char*, std::string>> layouts = {{"writer", written}};
        if (full) {
          layouts.push_back({"older writer", Replaced(written, std::string(name) + " " + corner, std::string(name) + corner)});
          if (corner[0] != '-') ++olderPositive;
        }
        for (const auto& [layout, text] : layouts) {
          SCOPED_TRACE(layout);
          WriteAll(dir / "F.LFT", text);
          Body got;
          ASSERT_EQ(ReadLft(dir / "F.LFT", got, dirs), 1);
          const Segment& back = got.lines[0].segments[1];
          EXPECT_EQ(FileNamePart(back.filedPath), name);
          EXPECT_EQ(back.filedMirrored, mirrored);
          EXPECT_EQ(back.filedCount(), 4);
          const Point2 c = got.lines[0].segments[2].corner;
          EXPECT_NEAR(c.x, want.lines[0].segments[2].corner.x, 0.5e-4);
          EXPECT_NEAR(c.y, want.lines[0].segments[2].corner.y, 0.5e-4);
          // The file read writes again as the writer writes it.
          ASSERT_EQ(WriteLft(got, dir / "G.LFT", &kDate), 1);
          EXPECT_EQ(Replaced(ReadAll(dir / "G.LFT"), "File name: G", "File name: F"), written);
        }
      }
  EXPECT_EQ(touched, 18);
  EXPECT_GT(olderPositive, 0);
}

// What the layout does not allow in the rows that are read is still
// refused, naming the file, the field and the moldline.
TEST_F(BodyRoundTrip, MissingAndBadValuesOfTheRowsReadAreRefused) {
  ASSERT_EQ(WriteLft(demo, dir / "D.LFT", &kDate), 1);
  const std::string text = ReadAll(dir / "D.LFT");
  const std::string foreRow = "  Fore end       0.0000,0.0000    60.0000,-12.0000   200.0000,-12.0000\n";
  const std::string aftRow = "   Aft end    60.0000,-12.0000   200.0000,-12.0000     300.0000,2.0000\n";
  const struct {
    std::string from, to;
    const char* message;
  } cases[] = {
      {foreRow, "  Fore end       0.0000\n", "Fore end (Aft) is not a number in R.LFT, moldline 1, segment 1"},
      {foreRow, "  Fore end       0.0000,nose\n", "Fore end (nose) is not a number in R.LFT, moldline 1, segment 1"},
      {foreRow, "  Fore end       0.0000,0.0.0000\n", "Fore end (0.0.0000) is not a number in R.LFT, moldline 1"},
      {aftRow, "   Aft end    60.0000,-12.0000   200.0000,-12.0000     300.0000\n",
       "Aft end row in R.LFT, moldline 1: 5 values, not a pair for each of 3 segments"},
      {foreRow, "  Fore end       0.0000,    60.0000,-12.0000\n", "Fore end row in R.LFT, moldline 1: the first entry is not a pair"},
      // Values after the last pair, apart or touching it, on its line or
      // the next.
      {aftRow, "   Aft end    60.0000,-12.0000   200.0000,-12.0000     300.0000,2.0000 7.0\n",
       "Aft end row in R.LFT, moldline 1: 7 values, not a pair for each of 3 segments"},
      {aftRow, "   Aft end    60.0000,-12.0000   200.0000,-12.0000     300.0000,2.0000 7.0,8.0\n",
       "Aft end row in R.LFT, moldline 1: 8 values, not a pair for each of 3 segments"},
      {aftRow, "   Aft end    60.0000,-12.0000   200.0000,-12.0000     300.0000,2.0000-7.0000\n",
       "Aft end row in R.LFT, moldline 1: 7 values, not a pair for each of 3 segments"},
      {aftRow, "   Aft end    60.0000,-12.0000   200.0000,-12.0000     300.0000,2.0000\n   7.0000,8.0000\n",
       "Aft end row in R.LFT, moldline 1: 8 values, not a pair for each of 3 segments"},
      {aftRow, "   Aft end    60.0000,-12.0000   abc,-12.0000     300.0000,2.0000\n",
       "Aft end (abc) is not a number in R.LFT, moldline 1, segment 2"},
      // A value too many in the rows read is not dropped unseen.
      {"    Corner     0.0000,-12.0000                   S   260.0000,-12.0000\n",
       "    Corner     0.0000,-12.0000                   S   260.0000,-12.0000 1.0000,2.0000\n",
       "Corner row in R.LFT, moldline 1: 4 entries, not one for each of 3 segments"},
      {" Curvature              0.7071                   S              0.6000\n",
       " Curvature              0.7071                   S              0.6000 0.5\n",
       "Curvature row in R.LFT, moldline 1: 4 entries, not one for each of 3 segments"},
      {" Curvature              0.7071                   S              0.6000\n",
       " Curvature              0.7071                   S              0.60000.5000\n",
       "Curvature row in R.LFT, moldline 1: 4 entries, not one for each of 3 segments"},
      // A decimal comma in an entry of one value is refused there, not
      // read as two values that put a later entry out of place.
      {" Curvature              0.7071                   S              0.6000\n",
       " Curvature              0,7071                   S              0,6000\n",
       "Curvature (0,7071) is not a number in R.LFT, moldline 1, segment 1"},
      // A second value on the line of one is not taken for the next field.
      {"Segments: 3\n", "Segments: 3 7\n", "Segments in R.LFT, moldline 1: \"7\" is a value too many (the line holds one)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    WriteAll(dir / "R.LFT", Replaced(text, c.from, c.to));
    script.Message(MsgResult::Ok, c.message);
    script.Message(MsgResult::Ok, "See LFT.ERR for input as read");
    Body body;
    EXPECT_EQ(ReadLft("R.LFT", body, dirs), 0);
    EXPECT_TRUE(body.lines.empty());
  }
}

// The point files of filed segments, as the point-row writer writes a
// line's points (two or three columns) at every field width and precision,
// at the sizes of models in any unit, signs flipped, and laid out literally
// with touching fields: the segment reads the points written (fitted to
// ends that are the first and last point, so moved by rounding alone).
TEST_F(BodyRoundTrip, FiledPointFilesOfThePointWriterReadBack) {
  const std::vector<Point3> base = {{0, 1, -2}, {1.5, 1.25, -2.5}, {3, 1.5, -2.75}, {4.5, 1.25, -3}, {6, 0.5, -3.5}};
  int touching = 0;
  for (const double scale : {0.01, 1.0, 25.4, 1000.0})
    for (const double sign : {1.0, -1.0})
      for (const int dims : {2, 3})
        for (const int width : {6, 8, 10, 12})
          for (const int decimals : {0, 2, 4, 6}) {
            std::vector<Point3> pts;
            for (const Point3& p : base) pts.push_back({sign * scale * p.x, sign * scale * p.y, scale * p.z});
            {
              fs::File f = fs::Open(dir / "W.SEG", "w");
              ASSERT_TRUE(f);
              ASSERT_TRUE(WritePointRows(f.get(), pts, dims, width, decimals));
            }
            const std::string written = ReadAll(dir / "W.SEG");
            // The layout taken literally: printf's "%*.*f" fields, then an
            // empty line. The writer writes just that, but for a positive
            // number of no decimals that fills its field (none here).
            std::string literal;
            for (const Point3& p : pts) {
              const double v[3] = {p.x, p.y, p.z};
              for (int c = 0; c < dims; ++c) literal += StrFormat("%*.*f", width, decimals, v[c]);
              literal += "\n";
            }
            literal += "\n";
            EXPECT_EQ(written, literal);
            if (literal.find("0-") != std::string::npos) ++touching;
            const auto asWritten = [&](double x) { return std::strtod(StrFormat("%.*f", decimals, x).c_str(), nullptr); };
            // Points rounded to one abscissa span nothing to fit: refused,
            // and no round trip.
            if (asWritten(pts.front().x) == asWritten(pts.back().x)) continue;
            for (const bool waterline : {false, true})
              for (const auto& [layout, text] : {std::pair{"writer", written}, std::pair{"literal layout", literal}}) {
                SCOPED_TRACE(StrFormat("x %g, sign %g, %dD, width %d, decimals %d, %s, %s", scale, sign, dims, width,
                                       decimals, waterline ? "waterline" : "buttline", layout));
                WriteAll(dir / "R.SEG", text);
                Body body;
                body.lines.resize(1);
                body.lines[0].segments.resize(1);
                const auto column = [&](const Point3& p) { return dims == 3 && waterline ? p.z : p.y; };
                Segment& seg = body.lines[0].segments[0];
                seg.foreEnd = {asWritten(pts.front().x), asWritten(column(pts.front()))};
                seg.aftEnd = {asWritten(pts.back().x), asWritten(column(pts.back()))};
                ASSERT_EQ(ReadFiledPoints(dir / "R.SEG", body, 0, 0, waterline, false), 5);
                const double tolerance = 1e-9 * scale * 10;
                for (std::size_t i = 0; i < pts.size(); ++i) {
                  EXPECT_NEAR(seg.filedPoints[i].x, asWritten(pts[i].x), tolerance);
                  EXPECT_NEAR(seg.filedPoints[i].y, asWritten(column(pts[i])), tolerance);
                }
              }
          }
  EXPECT_GT(touching, 0);
}

// ---- tank files (.TNK) -----------------------------------------------------

class TankRoundTrip : public test::FileTest {};

// Tanks of models in any unit: a bay of 1500 litres in a millimetre model
// holds 1.5e9 cubed model units, past the bound of a length but not of a
// volume.
TEST_F(TankRoundTrip, EveryWriterSizeAndHandFormReadsBack) {
  std::vector<HandForm> forms = TextForms();
  forms.push_back({"trailing tabs", [](const std::string& t) { return EachLine(t, [](const std::string& l) { return l + "\t"; }); }});
  forms.push_back({"Ctrl-Z after @end", [](const std::string& t) { return t + "\x1a"; }});
  forms.push_back({"tabs between values", [](const std::string& t) { return Replaced(t, " ", "\t"); }});
  for (const double unit : {0.01, 1.0, 25.4, 1000.0})
    for (const double sign : {1.0, -1.0}) {
      TankSet t;
      t.count = 3;
      for (int i = 0; i < 3; ++i) {
        TankBay& b = t.bays[static_cast<std::size_t>(i)];
        b.inboard = sign * unit * (1.0 + i);
        b.outboard = sign * unit * (2.5 + i);
        b.foreIn = 0.1, b.foreOut = 0.15, b.aftIn = 0.6, b.aftOut = 0.65;
        b.skin = unit * 0.002;
        b.volume = 1.5 * unit * unit * unit * (1.0 + i);  // cubic metres at 1: 1500 litres and more
      }
      t.centroid = {sign * unit * 3.25, sign * unit * 1.75, -unit * 0.5};
      const FuelSurface fuel{{sign * unit * 2.0, 0.0, unit * 0.25}, 1.5, -2.0};
      const std::string text = TankFileText(t, fuel, "wing1", BafflesAtFraction);
      for (const HandForm& form : forms) {
        SCOPED_TRACE(StrFormat("unit %g, sign %g, %s", unit, sign, form.name));
        WriteAll(dir / "T.TNK", form.apply(text));
        TankHeader header;
        std::string message;
        ASSERT_TRUE(ReadTankHeader(dir / "T.TNK", header, message)) << message;
        EXPECT_EQ(header.wingName, "WING1");
        EXPECT_EQ(header.count, 3);
        TankSet back;
        FuelSurface f;
        ASSERT_EQ(ReadTankFile(dir / "T.TNK", 3, back, f), 1);
        for (int i = 0; i < 3; ++i)
          for (double TankBay::*field : {&TankBay::inboard, &TankBay::outboard, &TankBay::foreIn, &TankBay::foreOut,
                                         &TankBay::aftIn, &TankBay::aftOut, &TankBay::skin, &TankBay::volume}) {
            const double want = t.bays[static_cast<std::size_t>(i)].*field;
            EXPECT_NEAR(back.bays[static_cast<std::size_t>(i)].*field, want, 5e-7 + 1e-15 * std::fabs(want));
          }
        EXPECT_NEAR(back.centroid.x, t.centroid.x, 5e-7);
        EXPECT_NEAR(f.point.x, fuel.point.x, 5e-7);
        EXPECT_NEAR(f.roll, fuel.roll, 5e-7);
      }
    }
}

// ---- section files (.SD) ----------------------------------------------------

class SectionRoundTrip : public test::FileTest {};

TEST_F(SectionRoundTrip, EveryWriterSizeAndHandFormReadsBack) {
  std::vector<HandForm> forms = TextForms();
  forms.push_back({"tabs between values", [](const std::string& t) { return Replaced(t, " ", "\t"); }});
  forms.push_back({"the chord written with '+'", [](const std::string& t) { return Replaced(t, "@crd\n", "@crd\n+"); }});
  const std::vector<Point2> profile = {{1.0, 0.0}, {0.5, 0.06}, {0.0, 0.0}, {0.5, -0.04}, {1.0, -0.001}};
  for (const double chord : {0.01, 1.0, 100.0, 1000.0, 9999.0})
    for (const bool flap : {false, true}) {
      std::vector<Point2> pts;
      for (const Point2& p : profile) pts.push_back({p.x * chord, p.y * chord});
      const SdFlapKeys keys{0.25, 0.1, 0.7 * chord, 0.72 * chord};
      ASSERT_EQ(WriteSd(dir / "W.SD", pts, chord, 0.0, 0.12, flap ? &keys : nullptr), 5);
      const std::string text = ReadAll(dir / "W.SD");
      for (const HandForm& form : forms) {
        SCOPED_TRACE(StrFormat("chord %g, %s, %s", chord, flap ? "flap keys" : "plain", form.name));
        WriteAll(dir / "R.SD", form.apply(text));
        EXPECT_EQ(CountSdPoints(dir / "R.SD"), 5);
        std::vector<Point2> back;
        double c = 0, gap = 0, tc = 0;
        ASSERT_EQ(ReadSd(dir / "R.SD", back, &c, &gap, &tc, 30), 5);
        EXPECT_NEAR(c, chord, 5e-7);
        EXPECT_NEAR(tc, 0.12, 5e-7);
        for (std::size_t i = 0; i < pts.size(); ++i) {
          EXPECT_NEAR(back[i].x, pts[i].x, 5e-7);
          EXPECT_NEAR(back[i].y, pts[i].y, 5e-7);
        }
        if (flap) {
          std::string name = dir / "R.SD";
          Point2 hinge, upper, lower;
          ASSERT_EQ(ReadSdKeyed(name, nullptr, nullptr, nullptr, nullptr, &hinge, &upper, &lower), 1);
          EXPECT_NEAR(hinge.x, 0.25, 5e-7);
          EXPECT_NEAR(upper.x, 0.7 * chord, 5e-7);
        }
      }
    }
}

// A line that holds a number among the points is a row, whatever stands
// in place of its first number: refused, naming the file and the point,
// not taken as the end of the points.
TEST_F(SectionRoundTrip, AWordInPlaceOfARowsFirstNumberIsRefused) {
  ASSERT_EQ(WriteSd(dir / "W.SD", std::vector<Point2>{{1, 0}, {0, 0}, {1, 0.1}}, 1.0, 0.0, 0.1, nullptr), 3);
  WriteAll(dir / "R.SD", Replaced(ReadAll(dir / "W.SD"), "  0.000000  0.000000", "abc  0.000000"));
  std::vector<Point2> back;
  script.Message(MsgResult::Ok, "R.SD is defective: point 2 (abc) is not a number");
  EXPECT_EQ(ReadSd(dir / "R.SD", back, nullptr, nullptr, nullptr, 30), 0);
  // A line of words still ends them.
  WriteAll(dir / "R.SD", Replaced(ReadAll(dir / "W.SD"), "  0.000000  0.000000", "end of points"));
  EXPECT_EQ(ReadSd(dir / "R.SD", back, nullptr, nullptr, nullptr, 30), 1);
}

// ---- patch files (.PCH) -----------------------------------------------------

class PatchRoundTrip : public test::FileTest {};

std::vector<Patch> TwoPatches(double scale) {
  std::vector<Patch> set(2);
  set[0].name = "NOSE";
  set[1].name = "TAIL";
  for (int p = 0; p < 2; ++p)
    for (int s = 0; s < 3 - p; ++s) {
      PatchSection section;
      for (int i = 0; i < 4; ++i)
        section.points.push_back({scale * (s + 0.125 * i), -scale * (0.5 + i), scale * (p - 0.25 * i)});
      set[static_cast<std::size_t>(p)].sections.push_back(section);
    }
  return set;
}

// The point rows laid out literally: printf's "%*.*f" fields, with no
// blank before a number that fills its field, the points of the set in
// order; the records, name lines and the cards of the fixed-column form
// (a section card of more than three fields, a break card of three whole
// numbers after 30 blank columns) as written.
std::string LiteralPatchRows(const std::string& text, const std::vector<Patch>& set, int width, int decimals) {
  std::vector<Point3> points;
  for (const Patch& patch : set)
    for (const PatchSection& section : patch.sections)
      points.insert(points.end(), section.points.begin(), section.points.end());
  std::size_t next = 0;
  return EachLine(text, [&](const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] == '&' || std::isalpha(static_cast<unsigned char>(line[first])))
      return line;
    if (first >= 30) return line;
    std::istringstream in(line);
    int tokens = 0;
    for (std::string token; in >> token;) ++tokens;
    if (tokens > 3) return line;
    const Point3& p = points.at(next++);
    return StrFormat("%*.*f%*.*f%*.*f", width, decimals, p.x, width, decimals, p.y, width, decimals, p.z);
  });
}

// A '+' in place of the blank before every unsigned number with a decimal
// point, so that every field keeps its columns (the cards of the
// fixed-column form are read by column).
std::string WithPlusInItsColumns(const std::string& text) {
  static const std::regex number(R"( ([0-9]+\.[0-9]+))");
  return std::regex_replace(text, number, "+$1");
}

TEST_F(PatchRoundTrip, EveryWriterWidthSizeAndHandFormReadsBack) {
  int touching = 0;
  std::vector<HandForm> forms = TextForms();
  forms.push_back({"'+' in the blank before a number", WithPlusInItsColumns});
  for (const int patchForm : {PatchForms::Namelist, PatchForms::FixedColumn})
  for (const double scale : {0.01, 1.0, 1000.0, -1000.0})
    for (const int width : {6, 8, 10, 12})
      for (const int decimals : {0, 2, 4, 6}) {
        std::vector<Patch> set = TwoPatches(scale);
        for (const bool last : {false, true}) {
          ASSERT_EQ(WritePatchFile(dir / "W.PCH", set, last, patchForm, 0, false, {width, decimals}), 1);
          const std::string written = ReadAll(dir / "W.PCH");
          const std::string literal = LiteralPatchRows(written, set, width, decimals);
          if (literal.find("0-") != std::string::npos) ++touching;
          for (const auto& [layout, text] : {std::pair{"writer", written}, std::pair{"literal layout", literal}})
            for (const HandForm& form : forms) {
              // The fields of a card are read by column: a '+' added before
              // a number would move every field after it.
              if (patchForm == PatchForms::FixedColumn && std::string(form.name) == "leading +") continue;
              SCOPED_TRACE(StrFormat("form %d, x %g, width %d, decimals %d, %s, %s", patchForm, scale, width,
                                     decimals, layout, form.name));
              WriteAll(dir / "R.PCH", form.apply(text));
              std::vector<Patch> back;
              ASSERT_EQ(ReadPatchFile(dir / "R.PCH", back), 2);
              const double tolerance = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
              for (std::size_t p = 0; p < 2; ++p) {
                EXPECT_EQ(back[p].name, set[p].name);
                ASSERT_EQ(back[p].SectionCount(), set[p].SectionCount());
                for (std::size_t s = 0; s < set[p].sections.size(); ++s) {
                  ASSERT_EQ(back[p].sections[s].PointCount(), 4);
                  for (std::size_t i = 0; i < 4; ++i) {
                    const Point3& a = back[p].sections[s].points[i];
                    const Point3& b = set[p].sections[s].points[i];
                    EXPECT_NEAR(a.x, b.x, tolerance);
                    EXPECT_NEAR(a.y, b.y, tolerance);
                    EXPECT_NEAR(a.z, b.z, tolerance);
                  }
                }
              }
            }
        }
      }
  EXPECT_GT(touching, 0);
}

// The skeleton wing's patch file ends with a tip patch of no sections: two
// patches, the second empty. Cut after any section but its last, the
// first patch is refused rather than read short.
TEST_F(PatchRoundTrip, SkeletonFileReadsAndItsCutsAreRefused) {
  const std::string skeleton = ReadAll(std::string(VX_SOURCE_DIR) + "/mesh/tests/scenarios/wing_skeleton.pch");
  WriteAll(dir / "SKEL.PCH", skeleton);
  std::vector<Patch> back;
  ASSERT_EQ(ReadPatchFile(dir / "SKEL.PCH", back), 2);
  EXPECT_EQ(back[0].SectionCount(), 4);
  EXPECT_EQ(back[1].name, "TIP");
  EXPECT_EQ(back[1].SectionCount(), 0);
  const std::string close = " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n";
  int cuts = 0;
  for (std::size_t at = skeleton.find(close); at != std::string::npos; at = skeleton.find(close, at + 1)) {
    const std::size_t end = at + close.size();
    if (end >= skeleton.find(" &PATCH1", 1)) break;  // the last section of the first patch
    ++cuts;
    SCOPED_TRACE(cuts);
    WriteAll(dir / "CUT.PCH", skeleton.substr(0, end));
    script.Message(MsgResult::Ok, "Unexpected end of file in CUT.PCH");
    EXPECT_EQ(ReadPatchFile(dir / "CUT.PCH", back), 0);
    EXPECT_TRUE(back.empty());
  }
  EXPECT_EQ(cuts, 3);
}

}  // namespace
}  // namespace vx
