#include "shell/point_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "display/export/save_output.h"
#include "display/export/scripts.h"
#include "display/underlay.h"
#include "display/view.h"
#include "formats/break_sections.h"
#include "formats/dirs.h"
#include "formats/sd_file.h"
#include "formats/tests/naca.h"
#include "formats/wi_file.h"
#include "display/export/section_writers.h"
#include "geometry/frames.h"
#include "geometry/plane_spec.h"
#include "geometry/transform.h"
#include "geometry/tests/section_bodies.h"
#include "model/records.h"
#include "platform/strformat.h"
#include "formats/patch_file.h"
#include "formats/point_rows.h"
#include "model/number_row.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/tests/script_fixture.h"
#include "mesh/bounded_region.h"
#include "model/wing.h"
#include "wing/ribs.h"

using namespace vx;
namespace stdfs = std::filesystem;

namespace {

class PointTools : public Scripted {
 protected:
  void SetUp() override {
    Scripted::SetUp();
    SetDisplayDecimals(4);
    dir_ = stdfs::temp_directory_path() /
           ("vx_point_tools_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(dir_);
    stdfs::create_directories(dir_);
    KeptRotateValues() = {};
    KeptTranslateValues() = {};
    KeptReverseValues() = {};
  }
  void TearDown() override {
    stdfs::remove_all(dir_);
    Scripted::TearDown();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The last message shown.
  std::string Said() const { return script.LastMessage(); }

  stdfs::path dir_;
};

TEST_F(PointTools, ReverseWritesTheLinesBackwardsAndAnEmptyLine) {
  const std::string in = Write("pts.ml", "1 2\n3 4\n5 6\n");
  script.Message();
  EXPECT_EQ(ReverseFile(in, Path("PTS.REV"), nullptr), 3);
  EXPECT_EQ(Read(Path("PTS.REV")), "5 6\n3 4\n1 2\n\n");
  EXPECT_EQ(Said(), "3 lines written to " + Path("PTS.REV"));
}

TEST_F(PointTools, ReverseKeepsLongLinesWholeAndEndsAnUnendedLastLine) {
  const std::string longLine(100, '7');
  const std::string in = Write("long.ml", "first\n" + longLine + "\r\nlast");
  script.Message();
  EXPECT_EQ(ReverseFile(in, Path("LONG.REV"), nullptr), 3);
  EXPECT_EQ(Read(Path("LONG.REV")), "last\n" + longLine + "\r\nfirst\n\n");
}

TEST_F(PointTools, ReverseRefusesMissingAndEmptyInputs) {
  const std::string empty = Write("empty.ml", "");
  script.Message();
  EXPECT_EQ(ReverseFile(empty, Path("E.REV"), nullptr), 0);
  EXPECT_EQ(Said(), Path("empty.ml") + " is empty");
  script.Message();
  EXPECT_EQ(ReverseFile(Path("none.ml"), Path("E.REV"), nullptr), 0);
  EXPECT_EQ(Said(), "Unable to open " + Path("none.ml"));
  EXPECT_FALSE(stdfs::exists(Path("E.REV")));
}

TEST_F(PointTools, RotateTurnsPointsIn2DAnd3D) {
  struct Case {
    const char* input;
    double angle;
    Point2 centre2;
    Point3 centre3, vector;
    bool threeD;
    const char* expected;
  };
  // Hand values: 2D turns clockwise, (x, y) -> (x cos a + y sin a, y cos a - x sin a)
  // about the centre; 3D follows the right-hand rule about the vector. Degrees
  // become radians by dividing by 57.29577951308, a hair below 180/pi, so 90
  // degrees is a hair above a right angle and its cosine a hair below 0:
  // those coordinates print as -0.0000.
  const Case cases[] = {
      {"1 0\n", 90, {0, 0}, {}, {}, false, "   -0.0000   -1.0000\n\n"},
      {"Line\n2,1\n2 0\n", 90, {1, 1}, {}, {}, false,
       "    1.0000    0.0000\n   -0.0000    0.0000\n\n"},
      {"2 0\n", 30, {0, 0}, {}, {}, false, "    1.7321   -1.0000\n\n"},
      {"1 0 0\n", 90, {}, {0, 0, 0}, {0, 0, 1}, true, "   -0.0000    1.0000    0.0000\n\n"},
      // About the line x = 1, y = 1 along +z: (2, 1, 5) -> (1, 2, 5).
      {"2 1 5\n", 90, {}, {1, 1, 0}, {0, 0, 2}, true, "    1.0000    2.0000    5.0000\n\n"},
      // About +x by 90: (0, 1, 0) -> (0, 0, 1); an angle of 0 changes nothing.
      {"0 1 0\n", 90, {}, {0, 0, 0}, {3, 0, 0}, true, "    0.0000   -0.0000    1.0000\n\n"},
      {"1.5 -2.25\n", 0, {4, 4}, {}, {}, false, "    1.5000   -2.2500\n\n"},
      // Rows as the tools write them: fields that fill their width touch.
      {"  1.0000100.0000\n-10.0000-2.0000\n", 0, {0, 0}, {}, {}, false,
       "    1.0000  100.0000\n  -10.0000   -2.0000\n\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    RotateValues v;
    v.input = Write("in" + std::to_string(n) + ".ml", c.input);
    v.output = Path("OUT" + std::to_string(n++) + ".ROT");
    v.angle = c.angle, v.centre2 = c.centre2, v.centre3 = c.centre3, v.vector = c.vector;
    v.threeD = c.threeD;
    script.Message();
    RotateLine(v, 10, 4, nullptr);
    EXPECT_EQ(Read(v.output), c.expected) << c.input;
  }
  EXPECT_EQ(Said(), "2 rotated points written to " + Path("OUT7.ROT"));
}

TEST_F(PointTools, RotateRefusals) {
  RotateValues v;
  v.input = Write("in.ml", "1 2 3\n");
  v.output = Path("OUT.ROT");
  v.threeD = true;
  v.angle = 45;
  v.centre3 = {5, 5, 5};  // vector left (0, 0, 0): no axis
  script.Message();
  EXPECT_EQ(RotateLine(v, 10, 4, nullptr), 0);
  EXPECT_EQ(Said(), "The rotation vector is zero: there is no axis to rotate about");

  v.threeD = false;
  v.input = Write("words.ml", "Rotated line\n");
  script.Message();
  EXPECT_EQ(RotateLine(v, 10, 4, nullptr), 0);
  EXPECT_EQ(Said(), "Insufficient number of points in line");

  v.input = Path("missing.ml");
  script.Message();
  EXPECT_EQ(RotateLine(v, 10, 4, nullptr), 0);
  EXPECT_EQ(Said(), Path("missing.ml") + " missing or empty");
  EXPECT_FALSE(stdfs::exists(v.output));
}

// A coordinate that is no number is refused, naming the point, or the
// line of a token that is none, and nothing is written, by Rotate and
// Translate alike.
TEST_F(PointTools, PointsThatAreNotNumbersAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 2\nnan 4\n", "point 2 is not a number"},
      {"1 2\n3 -inf\n", "point 2 is not a number"},
      {"1 2\n3 1e999\n", "point 2 is not a number"},
      {"1 2\n1.2.3 4\n", "line 2 (1.2.3) is not a number"},
      {"X Y\n1 2\n3 four\n", "line 3 (four) is not a number"},
      {"1 2\n\nend of line 3\n", "line 3 (end) is not a number"},
      {"1.0000 2.0000-\n", "line 1 (2.0000-) is not a number"},
      // A row that leaves a point half made would shift every later point.
      {"1 2\n5,0 8.0\n3 4\n", "line 2 (5,0 8.0) does not hold one point of 2 numbers"},
      {"1 2\n5.0 8.0 7.0\n3 4\n", "line 2 (5.0 8.0 7.0) does not hold one point of 2 numbers"},
      {"1 2\n0 10 5 8\n", "line 2 (0 10 5 8) does not hold one point of 2 numbers"},
  };
  for (const auto& [text, said] : cases) {
    RotateValues r;
    r.input = Write("bad.ml", text);
    r.output = Path("OUT.ROT");
    r.angle = 90;
    script.Message();
    EXPECT_EQ(RotateLine(r, 10, 4, nullptr), 0) << text;
    EXPECT_EQ(Said(), Path("bad.ml") + " is defective: " + said);
    TranslateValues t;
    t.input = r.input;
    t.output = Path("OUT.TRA");
    script.Message();
    EXPECT_EQ(TranslatePoints(t, 10, 4, nullptr), 0) << text;
    EXPECT_EQ(Said(), Path("bad.ml") + " is defective: " + said);
    EXPECT_FALSE(stdfs::exists(r.output));
    EXPECT_FALSE(stdfs::exists(t.output));
  }
  // A 3D row short of its z.
  TranslateValues t;
  t.input = Write("short.ml", "1 2 3\n4 5\n6 7 8\n9 10 11\n");
  t.output = Path("OUT.TRA");
  script.Message();
  EXPECT_EQ(TranslatePoints(t, 10, 4, nullptr), 0);
  EXPECT_EQ(Said(), Path("short.ml") + " is defective: line 2 (4 5) does not hold one point of 3 numbers");
  EXPECT_FALSE(stdfs::exists(t.output));
}

TEST_F(PointTools, TranslateTakesItsFormFromTheFirstLineWithNumbers) {
  struct Case {
    const char* input;
    const char* expected;  // nullptr: refused
  };
  const Case cases[] = {
      {"1 2\n3 4\n", "   11.0000   22.0000\n   13.0000   24.0000\n\n"},
      // A header of words is skipped: 3D, z shifted too.
      {"X Y Z\n1 2 3\n", "   11.0000   22.0000   33.0000\n\n"},
      // A line of words holds no number, whatever letters it has ("e",
      // "E", a digit leading a word): the first row decides.
      {"Rotated line\n1 2 3\n4 5 6\n", "   11.0000   22.0000   33.0000\n   14.0000   25.0000   36.0000\n\n"},
      {"3DPOLY\n1,2,3\n\n3DPOLY\n4,5,6\n", "   11.0000   22.0000   33.0000\n   14.0000   25.0000   36.0000\n\n"},
      {"PLINE\n1,2\n\nPLINE\n4,5\n", "   11.0000   22.0000\n   14.0000   25.0000\n\n"},
      // Rows as the tools write them: fields that fill their width touch.
      {"  1.0000100.0000\n -1.0000-2.0000\n", "   11.0000  120.0000\n    9.0000   18.0000\n\n"},
      {"    0.0000-1000.0000-1000.0000\n", "   10.0000 -980.0000 -970.0000\n\n"},
      {"1 2 3 4\n", nullptr},
      {"no digits\n", nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    TranslateValues v;
    v.input = Write("in" + std::to_string(n) + ".ml", c.input);
    v.output = Path("OUT" + std::to_string(n++) + ".TRA");
    v.vector = {10, 20, 30};
    script.Message();
    const int written = TranslatePoints(v, 10, 4, nullptr);
    if (c.expected) {
      EXPECT_EQ(Read(v.output), c.expected) << c.input;
      EXPECT_EQ(Said(), std::to_string(written) + " translated points written to " + v.output);
    } else {
      EXPECT_EQ(written, 0);
      EXPECT_EQ(Said(), "Faulty file format: " + v.input);
      EXPECT_FALSE(stdfs::exists(v.output));
    }
  }
}

// Points that cannot be written whole over an older output file leave it
// as it was and say so.
TEST_F(PointTools, AFailedWriteLeavesTheOldOutput) {
  TranslateValues v;
  v.input = Write("in.ml", "1 2\n3 4\n");
  v.output = Write("OUT.TRA", "the old version\n");
  v.vector = {10, 20, 30};
  for (const auto& [fault, said] : {std::pair<void (*)(int), const char*>{fs::faults::FailWrite, "Unable to write "},
                                    {fs::faults::FailRename, "Unable to replace "}}) {
    script.Message(MsgResult::Ok, said + v.output);
    fault(1);
    EXPECT_EQ(TranslatePoints(v, 10, 4, nullptr), 0) << said;
    fs::faults::Disarm();
    EXPECT_EQ(Read(v.output), "the old version\n") << said;
  }
  EXPECT_EQ(std::distance(stdfs::directory_iterator(dir_), stdfs::directory_iterator()), 2);
}

TEST_F(PointTools, AFailedReverseLeavesTheOldOutput) {
  const std::string in = Write("pts.ml", "1 2\n3 4\n");
  const std::string out = Write("PTS.REV", "the old version\n");
  for (const auto& [fault, said] : {std::pair<void (*)(int), const char*>{fs::faults::FailWrite, "Unable to write "},
                                    {fs::faults::FailRename, "Unable to replace "}}) {
    script.Message(MsgResult::Ok, said + out);
    fault(1);
    EXPECT_EQ(ReverseFile(in, out, nullptr), 0) << said;
    fs::faults::Disarm();
    EXPECT_EQ(Read(out), "the old version\n") << said;
  }
  EXPECT_EQ(std::distance(stdfs::directory_iterator(dir_), stdfs::directory_iterator()), 2);
}

TEST_F(PointTools, KeepModeWritesOnePrivateKeptFilePerName) {
  KeepList keep;
  TranslateValues t;
  t.input = Write("line.ml", "1 2\n");
  t.output = Path("MYLINE");
  t.keep = true;
  t.vector = {1, 1, 0};
  script.Message();
  ASSERT_EQ(TranslatePoints(t, 10, 4, &keep), 1);
  ASSERT_EQ(keep.count(), 1);
  const int k = keep.FindKept("myline");
  ASSERT_EQ(k, 0);
  const std::string kept = keep[k].path;
  // Made in the keep list's own directory, never in the current one.
  EXPECT_EQ(kept.rfind(keep.directory(), 0), 0u);
  EXPECT_NE(fs::DirPart(kept), fs::CurrentDir());
  EXPECT_EQ(Read(kept), "    2.0000    3.0000\n\n");

  // A second run under the same name rewrites the same file.
  t.vector = {2, 2, 0};
  script.Message();
  TranslatePoints(t, 10, 4, &keep);
  EXPECT_EQ(keep.count(), 1);
  EXPECT_EQ(keep[0].path, kept);
  EXPECT_EQ(Read(kept), "    3.0000    4.0000\n\n");

  // The keep name reads the kept file.
  RotateValues r;
  r.input = "MYLINE";
  r.output = Path("TURNED.ROT");
  script.Message();
  EXPECT_EQ(RotateLine(r, 10, 4, &keep), 1);
  EXPECT_EQ(Read(r.output), "    3.0000    4.0000\n\n");
}

TEST_F(PointTools, RotateDialogDerivesTheOutputName) {
  // Save mode puts ROT in place of the extension; "keep" drops it.
  script.Dialog("ROTATE").ExpectTitle("Rotate a line").ExpectText(104, "")
      .Text(102, "C:\\DATA\\WING.ML").Show(128).Click(126).Show(128).Cancel();
  std::vector<std::string> shown;
  script.SetEcho([&](const std::string& l) { shown.push_back(l); });
  RotateCommand(10, 4, nullptr);
  script.SetEcho(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"show 128: C:\\DATA\\WING.ROT", "show 128: C:\\DATA\\WING"}));
}

TEST_F(PointTools, DialogsRunTheToolWithTheirValues) {
  const std::string in = Write("pts.ml", "1 0\n");
  // The angle field starts empty every time; "?" then Cancel keeps the input.
  script.Dialog("ROTATE").Text(102, in).Click(101).Text(104, "90").Ok();
  script.FileCancel();
  script.Message();
  RotateCommand(10, 4, nullptr);
  EXPECT_EQ(KeptRotateValues().input, fs::UpperName(in));
  EXPECT_EQ(Read(Path("PTS.ROT")), "   -0.0000   -1.0000\n\n");

  // An empty angle turns by 0; an emptied output cancels the tool.
  script.Dialog("ROTATE").ExpectText(102, fs::UpperName(in)).ExpectText(128, Path("PTS.ROT"))
      .ExpectText(104, "").Text(128, "").Ok();
  RotateCommand(10, 4, nullptr);
  EXPECT_EQ(KeptRotateValues().angle, 0.0);

  script.Dialog("TRANSLATE").ExpectTitle("Translate a line").Text(102, in).Text(104, "1")
      .Text(106, "2").Text(108, "").Ok();
  script.Message();
  TranslateCommand(10, 4, nullptr);
  EXPECT_EQ(Read(Path("PTS.TRA")), "    2.0000    2.0000\n\n");

  script.Dialog("REVERSE").ExpectTitle("Reverse a file").Text(102, in).ExpectText(104, "").Ok();
  script.Message();
  ReverseCommand(nullptr);
  EXPECT_EQ(Read(Path("PTS.REV")), "1 0\n\n");
}

// Scripts as the program writes them (several lines, each a "PLINE" or
// "3DPOLY" word line, its rows and a blank line), at the sizes users have
// and every decimals setting, the plot-data square of the scenarios, and
// the hand forms of such a script: Rotate by 0 and Translate by nothing
// read every point back to the value written.
TEST_F(PointTools, ScriptsOfEveryWriterSizeAndFormRotateAndTranslate) {
  struct Script {
    std::string name, text;
    int dims;
    std::vector<Point3> points;  // to the decimals written
  };
  std::vector<Script> scripts;
  const std::vector<Point3> base = {{0, 0, 1}, {5, -0.25, 2}, {5, 5, -3.5}, {-0.125, 5, 4}, {12.5, -7, 0.5}};
  for (const int dims : {2, 3})
    for (const double scale : {0.01, 1.0, 1000.0, -1000.0})
      for (const int decimals : {0, 2, 4, 6}) {
        PointRowForm form;
        form.dims = dims;
        form.decimals = decimals;
        const std::string path = Path("W.SCR");
        std::vector<Point3> pts, want;
        for (const Point3& p : base) pts.push_back({p.x * scale, p.y * scale, p.z * scale});
        {
          std::FILE* f = std::fopen(path.c_str(), "wb");
          ASSERT_NE(f, nullptr);
          // Two lines: the first three points and the last two.
          WriteScriptPolyline(nullptr, pts.data(), 3, form, f);
          WriteScriptPolyline(nullptr, pts.data() + 3, 2, form, f);
          std::fclose(f);
        }
        // The values as written: "%.*f" of each.
        const auto written = [&](double x) {
          char text[64];
          std::snprintf(text, sizeof text, "%.*f", decimals, x);
          return std::strtod(text, nullptr);
        };
        for (const Point3& p : pts) want.push_back({written(p.x), written(p.y), dims == 3 ? written(p.z) : 0.0});
        scripts.push_back({"writer, " + std::to_string(dims) + "D x " + std::to_string(scale) + ", " +
                               std::to_string(decimals) + " decimals",
                           Read(path), dims, want});
      }
  scripts.push_back({"SQUARE.SCR", Read(std::string(VX_SOURCE_DIR) + "/shell/tests/scenarios/plot_data/SQUARE.SCR"),
                     2, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}, {0, 0, 0}, {1, 1, 0}, {4, 4, 0}}});
  const auto replaced = [](std::string t, const std::string& from, const std::string& to) {
    for (std::size_t at = t.find(from); at != std::string::npos; at = t.find(from, at + to.size()))
      t.replace(at, from.size(), to);
    return t;
  };
  const std::pair<const char*, std::function<std::string(const std::string&)>> forms[] = {
      {"as written", [](const std::string& t) { return t; }},
      {"CRLF", [&](const std::string& t) { return replaced(t, "\n", "\r\n"); }},
      {"; and blanks", [&](const std::string& t) { return replaced(t, ",", " ; "); }},
      {"tabs and trailing blanks", [&](const std::string& t) { return replaced(replaced(t, ",", "\t"), "\n", " \t\n"); }},
      {"Ctrl-Z", [](const std::string& t) { return t + "\x1a" + "1,2,3\n"; }},
  };
  for (const Script& sc : scripts)
    for (const auto& [formName, form] : forms) {
      SCOPED_TRACE(sc.name + ", " + formName);
      const std::string in = Write("IN.SCR", form(sc.text));
      RotateValues r;
      r.input = in;
      r.output = Path("OUT.ROT");
      r.threeD = sc.dims == 3;
      r.vector = {0, 0, 1};
      TranslateValues t;
      t.input = in;
      t.output = Path("OUT.TRA");
      for (const std::string& out : {r.output, t.output}) {
        script.Message();
        const int n = out == r.output ? RotateLine(r, 16, 6, nullptr) : TranslatePoints(t, 16, 6, nullptr);
        ASSERT_EQ(n, static_cast<int>(sc.points.size())) << Said();
        std::istringstream rows(Read(out));
        std::string row;
        for (const Point3& p : sc.points) {
          std::getline(rows, row);
          double v[3] = {0, 0, 0};
          NumberRow nr;
          ASSERT_TRUE(ParseNumberRow(row, sc.dims, v, nr)) << row;
          EXPECT_NEAR(v[0], p.x, 1e-6 + 1e-12 * std::fabs(p.x)) << row;
          EXPECT_NEAR(v[1], p.y, 1e-6 + 1e-12 * std::fabs(p.y)) << row;
          if (sc.dims == 3) {
            EXPECT_NEAR(v[2], p.z, 1e-6 + 1e-12 * std::fabs(p.z)) << row;
          }
        }
      }
    }
}

}  // namespace

namespace {

// Normal sections as Save output writes them (plain rows: FS, BL and WL,
// or BL and WL of the front view) of a
// diamond body at the sizes users have, moved to negative FS and WL, at
// every field width and decimals setting, fields touching where a value
// fills its field: Rotate by 0 and Translate by nothing read each point
// back to the value written. The diamond's section is exactly its four
// corners, so the values written are known apart from the writer.
TEST_F(PointTools, SectionFilesOfTheSectionWriterRotateAndTranslate) {
  int touching = 0;
  for (const double scale : {0.01, 1.0, 25.4, 1000.0})
    for (const bool dims3 : {false, true})
      for (const int width : {6, 8, 10, 12})
        for (const int decimals : {0, 2, 4, 6}) {
          const double fore = -100.0 * scale, shift = -5.0 * scale;
          DataSet set = vx::testing::SetOf({vx::testing::BodyOf(
              BodyKind::Strips,
              {10 * scale, 1 * scale + shift, 10.5 * scale, 1.5 * scale + shift, 0, 11 * scale, 2 * scale + shift,
               10.5 * scale, 2.5 * scale + shift, 0, 10 * scale, 3 * scale + shift},
              true, fore, 0.0)});
          Records records;
          records.c(ConstSlot::Increment) = 5.0 * scale;
          records.c(ConstSlot::RangeFore) = fore;
          records.c(ConstSlot::RangeAft) = 0.0;
          records.fieldWidth = width;
          records.precision = decimals;
          records.option(OptionSlot::Plain) = 1;
          // 3D rows hold FS, BL and WL; the front-view projection BL and WL.
          if (dims3) {
            records.option(OptionSlot::Coords3D) = 1;
          } else {
            records.option(OptionSlot::Projection) = 1;
            records.option(OptionSlot::FrontView) = 1;
          }
          std::vector<double> stations = {-60.0 * scale, -20.0 * scale};
          records.ic(IntSlot::BodyStations) = 2;
          records.fileNames[FileSlot::Output] = "SEC.CS";
          SectionWriteSetup setup;
          setup.target.outputDir = dir_.string() + "/";
          SectionParts parts = PartsOf(set);
          ASSERT_GT(WriteSections(parts, stations, records, setup), 0);
          const std::string written = Read(Path("SEC.CS"));
          // The layout taken literally: "%*.*f" fields with no blank kept
          // before a value that fills its field.
          std::string literal;
          {
            std::istringstream lines(written);
            std::string line;
            while (std::getline(lines, line)) {
              // The values as the row reader splits the writer's rows,
              // whose full fields touch too (the writer's own pass checks
              // them).
              double v[3];
              NumberRow r;
              const int n = dims3 ? 3 : 2;
              if (ParseNumberRow(line, n, v, r) && !r.trailing) {
                line.clear();
                for (int i = 0; i < n; ++i) line += StrFormat("%*.*f", width, decimals, v[i]);
              }
              literal += line + "\n";
            }
          }
          if (literal.find("0-") != std::string::npos) ++touching;
          const auto asWritten = [&](double x) { return std::strtod(StrFormat("%.*f", decimals, x).c_str(), nullptr); };
          std::vector<Point3> want;
          for (const double fs : {-60.0 * scale, -20.0 * scale})
            for (const auto& [bl, wl] : {std::pair{10.0, 1.0}, {11.0, 2.0}, {10.0, 3.0}, {9.0, 2.0}, {10.0, 1.0}}) {
              const Point3 p{asWritten(fs), asWritten(bl * scale), asWritten(wl * scale + shift)};
              want.push_back(dims3 ? p : Point3{p.y, p.z, 0.0});
            }
          for (const auto& [layout, text] : {std::pair{"writer", written}, std::pair{"literal layout", literal}}) {
          const std::string in = Write("IN.CS", text);
          RotateValues r;
          r.input = in;
          r.output = Path("OUT.ROT");
          r.threeD = dims3;
          r.vector = {0, 0, 1};
          TranslateValues t;
          t.input = in;
          t.output = Path("OUT.TRA");
          for (const std::string& out : {r.output, t.output}) {
            SCOPED_TRACE(StrFormat("x %g, %dD, width %d, decimals %d, %s, %s\n", scale, dims3 ? 3 : 2, width,
                                   decimals, layout, out.c_str()) +
                         text);
            script.Message();
            const int n = out == r.output ? RotateLine(r, 16, 6, nullptr) : TranslatePoints(t, 16, 6, nullptr);
            ASSERT_EQ(n, static_cast<int>(want.size())) << Said();
            std::istringstream rows(Read(out));
            std::string row;
            for (const Point3& p : want) {
              do std::getline(rows, row);
              while (rows && IsBlankLine(row));
              double v[3] = {0, 0, 0};
              NumberRow nr;
              ASSERT_TRUE(ParseNumberRow(row, dims3 ? 3 : 2, v, nr)) << row;
              const double tolerance = 1e-6 + 1e-12 * scale;
              EXPECT_NEAR(v[0], p.x, tolerance) << row;
              EXPECT_NEAR(v[1], p.y, tolerance) << row;
              if (dims3) {
                EXPECT_NEAR(v[2], p.z, tolerance) << row;
              }
            }
          }
          }
        }
  EXPECT_GT(touching, 0);
}

}  // namespace

namespace {

// The demo wing's data file at another size: every axis point and chord
// scaled, FS and WL multiplied by their own factors (a negative one flips
// them), the curved panel left out (its axis file is of the demo's size).
std::string ScaledDemoWing(const std::string& text, double fs, double value, double wl) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    double x = 0, y = 0, z = 0;
    if (std::sscanf(line.c_str(), "Axis: %lf,%lf,%lf", &x, &y, &z) == 3)
      line = StrFormat("Axis: %.4f,%.4f,%.4f", fs * x, value * y, wl * z);
    else if (std::sscanf(line.c_str(), "Chord: %lf", &x) == 1)
      line = StrFormat("Chord: %.4f", value * x);
    else if (line.rfind("Break ", 0) == 0)
      line = line.substr(0, line.find('['));
    out += line + "\n";
  }
  return out;
}

// Rib files as Object > Rib(s) saves them: plain rows (FS, BL and WL, or a
// flat rib's two columns closed on its first point, "%*.*f" with nothing
// between them, an empty line after each rib) and scripts ("3DPOLY" or
// "PLINE", then "x,y,z" or "x,y" rows), of a rib in the demo wing's first
// panel, the wing at the sizes users have (x 0.01 to x 1000, millimetres),
// FS and WL negated, at every field width and decimals setting the
// Constants dialog takes, as written and laid out literally (fields
// touching where a value fills its field). Rotate by 0 and Translate by
// nothing read each point back to the value written; Import's reader
// (ScriptExtent, the view unturned) takes the file's extremes and, at the
// usual widths, every row's point; a rib in space, as plain rows, is a
// wing region mesh's boundary (ReadEdgeLine), point for point; and the
// rib as a patch file, in both forms, reads back through Modify's reader.
// One test for each size, each kind of rib and each form (plain rows,
// script), by their places in the tables.
class RibFiles : public PointTools, public ::testing::WithParamInterface<int> {};

TEST_P(RibFiles, OfTheRibWriterRotateTranslateImportAndBoundAWingRegion) {
  int touching = 0, literalUnsplit = 0;
  DirSettings dirs;
  dirs.current.wi = dirs.current.output = dir_.string() + "/";
  dirs.current.sd = std::string(VX_SOURCE_DIR) + "/demo/";
  dirs.permanent = dirs.current;
  const std::string demo = Read(std::string(VX_SOURCE_DIR) + "/demo/DEMO.WI");
  struct Size {
    double fs, value, wl;
  };
  const Size sizes[] = {{0.01, 0.01, 0.01}, {1, 1, 1},   {25.4, 25.4, 25.4}, {1000, 1000, 1000},
                        {-1, 1, -1},        {-1000, 1000, -1000}};
  static_assert(sizeof(sizes) / sizeof(sizes[0]) == 6);
  enum Kind { Space, Flat };
  const Size& size = sizes[GetParam() / 4];
  const Kind kind = GetParam() / 2 % 2 ? Flat : Space;
  const int option = GetParam() % 2 ? OptionSlot::Script : OptionSlot::Plain;
  {
    Write("W.WI", ScaledDemoWing(demo, size.fs, size.value, size.wl));
    Wing wing;
    MissingSections missing;
    ASSERT_EQ(ReadWi(Path("W.WI"), wing, dirs, SectionStations(), missing), 4);
    const double scale = std::fabs(size.value);
    {
      Records records;
      records.option(option) = 1;
      records.option(RibOption::DefaultRib) = 1;
      if (kind == Flat) records.option(OptionSlot::TrueCoords) = 1;
      records.c(ConstSlot::WingBlMin) = 0;
      records.c(ConstSlot::WingBlMax) = 112 * scale;
      records.request(RequestSlot::Save) = 1;
      records.SetFileName(FileSlot::Output, "RIB1");
      const auto jobOf = [&](const Records& r) {
        RibJob job = RibJobOf(r, {20.0 * scale}, dirs);
        job.plane = {{0, 0, 0}, 0, AngleNotGiven, 0};
        return job;
      };
      // The rib as made: what the writer writes, before its rounding.
      std::vector<Point3> made;
      ASSERT_EQ(MakeRibs(wing, jobOf(records), PlatformRibHooks(),
                         [&](Rib& rib) {
                           if (rib.IsFlat()) {
                             for (const Point2& p : rib.flat) made.push_back({p.x, p.y, 0});
                             made.push_back({rib.flat[0].x, rib.flat[0].y, 0});
                           } else {
                             made = rib.points;
                           }
                           return true;
                         })
                    .end,
                RibEnd::Done);
      ASSERT_EQ(made.size(), kind == Flat ? 60u : 59u);
      // The rib a patch request makes (its own chordwise points).
      Records patchRecords = records;
      patchRecords.option(OptionSlot::Plain) = 0;
      patchRecords.option(OptionSlot::Patch) = 1;
      std::vector<Point3> patchMade;
      ASSERT_EQ(MakeRibs(wing, jobOf(patchRecords), PlatformRibHooks(),
                         [&](Rib& rib) {
                           if (rib.IsFlat()) {
                             for (const Point2& p : rib.flat) patchMade.push_back({p.x, p.y, 0});
                           } else {
                             patchMade = rib.points;
                           }
                           return true;
                         })
                    .end,
                RibEnd::Done);
      const int dims = kind == Flat ? 2 : 3;
    for (int width = MinFieldWidth; width <= MaxFieldWidth; ++width)
      for (int decimals = 0; decimals <= MaxPrecision; ++decimals) {
        records.fieldWidth = width;
        records.precision = decimals;
        SaveTarget target;
        target.outputDir = dir_.string() + "/";
        std::string path;
        ASSERT_EQ(WriteRibFile(wing, jobOf(records), PlatformRibHooks(), records, target, path).end, RibEnd::Done);
        const std::string written = Read(path);
        std::string literal;
        {
          std::istringstream lines(written);
          std::string line;
          while (std::getline(lines, line)) {
            // The row reader, not a stream: the writer's own fields touch
            // where a value fills its field.
            double v[3];
            NumberRow nr;
            if (line.find(',') == std::string::npos && ParseNumberRow(line, dims, v, nr) && !nr.trailing) {
              line.clear();
              for (int c = 0; c < dims; ++c) line += StrFormat("%*.*f", width, decimals, v[c]);
              // Fields touching at a sign, or at a digit where every field
              // fills its own.
              if (line.find("0-") != std::string::npos || line.find(' ') == std::string::npos) ++touching;
            }
            literal += line + "\n";
          }
        }
        // The writer keeps one blank before a positive whole number that
        // fills its field: without a point, no reader could tell where the
        // touching numbers part.
        const bool literalReadable = literal == written || decimals > 0;
        if (!literalReadable) ++literalUnsplit;
        const auto asWritten = [&](double x) { return std::strtod(StrFormat("%.*f", decimals, x).c_str(), nullptr); };
        std::vector<Point3> want;
        for (const Point3& p : made) want.push_back({asWritten(p.x), asWritten(p.y), dims == 3 ? asWritten(p.z) : 0});
        const bool usual = width >= 6 && width <= 12 && width % 2 == 0 && decimals <= 6 && decimals % 2 == 0;
        if (option == OptionSlot::Plain) {
          // The same rib as a patch, in either patch form (Wing segment's
          // mesh): Modify's reader takes its points, a rib in space split
          // after its leading edge, which both its surfaces hold, a flat
          // rib as it is, not closed.
          std::vector<Point3> rows;
          for (const Point3& p : patchMade) rows.push_back({asWritten(p.x), asWritten(p.y), asWritten(p.z)});
          if (kind == Space) {
            const std::size_t half = rows.size() / 2;
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(half) + 1, rows[half]);
          }
          const int formBefore = g_patchForm;
          for (const int form : {PatchForms::Namelist, PatchForms::FixedColumn}) {
            SCOPED_TRACE(StrFormat("%s rib as a patch, form %d, x %g, FS x %g, width %d, decimals %d",
                                   kind == Flat ? "flat" : "3D", form, scale, size.fs, width, decimals));
            g_patchForm = form;
            Records patch = patchRecords;
            patch.fieldWidth = width;
            patch.precision = decimals;
            std::string patchPath;
            const RibEnd end = WriteRibFile(wing, jobOf(patch), PlatformRibHooks(), patch, target, patchPath).end;
            g_patchForm = formBefore;
            ASSERT_EQ(end, RibEnd::Done);
            std::vector<Patch> back;
            ASSERT_EQ(ReadPatchFile(patchPath, back), 1) << Said();
            ASSERT_EQ(back[0].SectionCount(), 1);
            ASSERT_EQ(back[0].sections[0].points.size(), rows.size());
            const double half = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + 1e-9 * scale;
            for (std::size_t i = 0; i < rows.size(); ++i) {
              EXPECT_NEAR(back[0].sections[0].points[i].x, rows[i].x, half);
              EXPECT_NEAR(back[0].sections[0].points[i].y, rows[i].y, half);
              EXPECT_NEAR(back[0].sections[0].points[i].z, rows[i].z, half);
            }
          }
        }
        for (const auto& [layout, text] : {std::pair{"writer", written}, std::pair{"literal layout", literal}}) {
          if (!literalReadable && std::string(layout) != "writer") continue;
          const std::string in = Write("IN.RIB", text);
          const std::string trace = StrFormat("%s %s, x %g, FS x %g, width %d, decimals %d, %s\n",
                                              kind == Flat ? "flat" : "3D", option == OptionSlot::Plain ? "plain" : "script",
                                              scale, size.fs, width, decimals, layout);
          RotateValues r;
          r.input = in;
          r.output = Path("OUT.ROT");
          r.threeD = dims == 3;
          r.vector = {0, 0, 1};
          TranslateValues t;
          t.input = in;
          t.output = Path("OUT.TRA");
          for (const std::string& out : {r.output, t.output}) {
            SCOPED_TRACE(trace + out + "\n" + text.substr(0, 400));
            script.Message();
            const int n = out == r.output ? RotateLine(r, 16, 6, nullptr) : TranslatePoints(t, 16, 6, nullptr);
            ASSERT_EQ(n, static_cast<int>(want.size())) << Said();
            std::istringstream rows(Read(out));
            std::string row;
            for (const Point3& p : want) {
              do std::getline(rows, row);
              while (rows && IsBlankLine(row));
              double v[3] = {0, 0, 0};
              NumberRow nr;
              ASSERT_TRUE(ParseNumberRow(row, dims, v, nr)) << row;
              const double tolerance = 1e-6 + 1e-12 * scale;
              EXPECT_NEAR(v[0], p.x, tolerance) << row;
              EXPECT_NEAR(v[1], p.y, tolerance) << row;
              if (dims == 3) {
                EXPECT_NEAR(v[2], p.z, tolerance) << row;
              }
            }
          }
          SCOPED_TRACE("Import, " + trace);
          const double tolerance = 1e-9 * (1 + 1000 * scale);
          if (kind == Space && option == OptionSlot::Plain) {
            // The wing region mesh's boundary.
            std::vector<Point3> edge;
            ASSERT_EQ(ReadEdgeLine(in, edge), static_cast<int>(want.size())) << Said();
            for (std::size_t i = 0; i < want.size(); ++i) {
              EXPECT_NEAR(edge[i].x, want[i].x, tolerance);
              EXPECT_NEAR(edge[i].y, want[i].y, tolerance);
              EXPECT_NEAR(edge[i].z, want[i].z, tolerance);
            }
          }
          MatIdentity(View().viewMatrix);
          ViewBox box{};
          ASSERT_EQ(ScriptExtent(in, box), dims);
          const auto [xMin, xMax] =
              std::minmax_element(want.begin(), want.end(), [](const Point3& a, const Point3& b) { return a.x < b.x; });
          const auto [yMin, yMax] =
              std::minmax_element(want.begin(), want.end(), [](const Point3& a, const Point3& b) { return a.y < b.y; });
          EXPECT_NEAR(box[0], yMax->y, tolerance);
          EXPECT_NEAR(box[1], yMin->y, tolerance);
          EXPECT_NEAR(box[2], xMin->x, tolerance);
          EXPECT_NEAR(box[3], xMax->x, tolerance);
          if (!usual) continue;
          // Each point on its own, under the file's script head when it has
          // one: Import's reader takes every row's point, not only the
          // extremes.
          const bool script = text.rfind("3DPOLY\n", 0) == 0 || text.rfind("PLINE\n", 0) == 0;
          const std::string head = script ? text.substr(0, text.find('\n') + 1) : "";
          std::istringstream lines(text.substr(head.size()));
          std::size_t i = 0;
          for (std::string line; std::getline(lines, line);) {
            if (IsBlankLine(line)) continue;
            ASSERT_LT(i, want.size());
            ViewBox one{};
            ASSERT_EQ(ScriptExtent(Write("ONE.RIB", head + line + "\n"), one), dims) << line;
            EXPECT_NEAR(one[0], want[i].y, tolerance) << line;
            EXPECT_NEAR(one[1], want[i].y, tolerance) << line;
            EXPECT_NEAR(one[2], want[i].x, tolerance) << line;
            EXPECT_NEAR(one[3], want[i].x, tolerance) << line;
            ++i;
          }
          EXPECT_EQ(i, want.size());
        }
      }
    }
  }
  // Plain rows touch where a value fills its field (script rows have their
  // commas).
  if (option == OptionSlot::Plain) {
    EXPECT_GT(touching, 0);
    EXPECT_GT(literalUnsplit, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(SizesKindsAndForms, RibFiles, ::testing::Range(0, 24));

}  // namespace

namespace {

// Mesh scripts as the mesh-script writer writes them ("3DMESH", the row
// and column counts each on a line of its own, then the vertices as script
// rows), at the sizes users have, signs flipped, at every decimals setting
// and in the hand forms of a script: the counts are the mesh's head, not a
// point, so Rotate by 0 and Translate by nothing read back exactly the
// vertices written, in order.
TEST_F(PointTools, MeshScriptsOfTheMeshWriterRotateAndTranslate) {
  const auto replaced = [](std::string t, const std::string& from, const std::string& to) {
    for (std::size_t at = t.find(from); at != std::string::npos; at = t.find(from, at + to.size()))
      t.replace(at, from.size(), to);
    return t;
  };
  const std::pair<const char*, std::function<std::string(const std::string&)>> forms[] = {
      {"as written", [](const std::string& t) { return t; }},
      {"CRLF", [&](const std::string& t) { return replaced(t, "\n", "\r\n"); }},
      {"lower case, trailing blanks", [&](const std::string& t) {
         return replaced(replaced(t, "3DMESH", "3dmesh"), "\n", " \t\n");
       }},
  };
  for (const double scale : {0.01, 1.0, 25.4, 1000.0, -1000.0})
    for (const int decimals : {0, 2, 4, 6}) {
      std::vector<std::vector<Point3>> rows(3);
      std::vector<Point3> want;
      const auto written = [&](double x) { return std::strtod(StrFormat("%.*f", decimals, x).c_str(), nullptr); };
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
          const Point3 p{scale * (r + 0.125 * c), -scale * (0.5 + c), scale * (1.25 * r - c)};
          rows[static_cast<std::size_t>(r)].push_back(p);
          want.push_back({written(p.x), written(p.y), written(p.z)});
        }
      PointRowForm form;
      form.dims = 3;
      form.script = true;
      form.decimals = decimals;
      ASSERT_EQ(WriteMeshScript(Path("M.SCR"), rows, form), 1);
      const std::string text = Read(Path("M.SCR"));
      ASSERT_EQ(text.rfind("3DMESH\n3\n4\n", 0), 0u) << text;
      for (const auto& [formName, apply] : forms) {
        SCOPED_TRACE(StrFormat("x %g, decimals %d, %s", scale, decimals, formName));
        const std::string in = Write("IN.SCR", apply(text));
        RotateValues r;
        r.input = in;
        r.output = Path("OUT.ROT");
        r.threeD = true;
        r.vector = {0, 0, 1};
        TranslateValues t;
        t.input = in;
        t.output = Path("OUT.TRA");
        for (const std::string& out : {r.output, t.output}) {
          script.Message();
          const int n = out == r.output ? RotateLine(r, 16, 6, nullptr) : TranslatePoints(t, 16, 6, nullptr);
          ASSERT_EQ(n, static_cast<int>(want.size())) << Said();
          std::istringstream lines(Read(out));
          std::string row;
          for (const Point3& p : want) {
            std::getline(lines, row);
            double v[3] = {0, 0, 0};
            NumberRow nr;
            ASSERT_TRUE(ParseNumberRow(row, 3, v, nr)) << row;
            EXPECT_NEAR(v[0], p.x, 1e-6 + 1e-12 * std::fabs(p.x)) << row;
            EXPECT_NEAR(v[1], p.y, 1e-6 + 1e-12 * std::fabs(p.y)) << row;
            EXPECT_NEAR(v[2], p.z, 1e-6 + 1e-12 * std::fabs(p.z)) << row;
          }
        }
      }
    }
}

}  // namespace
