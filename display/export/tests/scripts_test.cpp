/*
 * Runs the script and section writers against small hand-made point sets and compares the files
 * they leave, byte for byte, with literal text. A typical test writes under the fixture's dir,
 * reads the file back with ReadAll and checks the writer's return value. Where a mesh is refused
 * or cannot be written, the expected message is queued on the fixture's script before the call,
 * and the return value is 0. The last test passes two of the writers to the shared replacement
 * check.
 */
#include "display/export/scripts.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "platform/files.h"
#include "platform/script.h"

namespace vx {
namespace {

using test::ReadAll;

class Scripts : public test::FileTest {};

TEST_F(Scripts, PolylineBlocksInBothForms) {
  const Point3 p3[] = {{1.5, -2, 0}, {3, 4, 5}};
  PointRowForm form;
  form.dims = 3;
  form.decimals = 4;
  {
    fs::File f = fs::Open(dir / "a.scr", "w");
    WriteScriptPolyline(nullptr, p3, 2, form, f.get());
    // The same form is changed and reused, so the second block differs just by these three
    // settings. With planeTo2D at 1 the y value is dropped: (3, 4, 5) prints as 3.0,5.0.
    form.dims = 2;
    form.planeTo2D = 1;
    form.decimals = 1;
    WriteScriptPolyline(nullptr, p3, 2, form, f.get());
  }
  EXPECT_EQ(ReadAll(dir / "a.scr"),
            "3DPOLY\n1.5000,-2.0000,0.0000\n3.0000,4.0000,5.0000\n\n"
            "PLINE\n1.5,0.0\n3.0,5.0\n\n");
}

// Point (i, j) has its row in x and its column in y, so the text shows that rows are written one
// after another, columns running fastest.
std::vector<std::vector<Point3>> Mesh(int m, int n) {
  std::vector<std::vector<Point3>> rows(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) rows[static_cast<size_t>(i)].push_back({double(i), double(j), 1});
  return rows;
}

TEST_F(Scripts, MeshScript) {
  PointRowForm form;
  form.decimals = 0;
  ASSERT_EQ(WriteMeshScript(dir / "m.scr", Mesh(2, 3), form), 1);
  EXPECT_EQ(ReadAll(dir / "m.scr"), "3DMESH\n2\n3\n0,0,1\n0,1,1\n0,2,1\n1,0,1\n1,1,1\n1,2,1\n");

  // The largest mesh fits; one more row or column is refused with no file.
  ASSERT_EQ(WriteMeshScript(dir / "big.scr", Mesh(256, 255), form), 1);
  EXPECT_EQ(ReadAll(dir / "big.scr").substr(0, 15), "3DMESH\n256\n255\n");
  // The limit is on each dimension, not on the total: 3 by 256 is only 768 points, yet it is
  // refused for its one column too many.
  for (auto [m, n] : {std::pair{257, 3}, std::pair{3, 256}}) {
    script.Message(MsgResult::Ok, "Too many points for mesh script file");
    EXPECT_EQ(WriteMeshScript(dir / "over.scr", Mesh(m, n), form), 0);
    EXPECT_FALSE(fs::Exists(dir / "over.scr"));
  }
  auto ragged = Mesh(2, 3);
  ragged[1].pop_back();
  script.Message(MsgResult::Ok, "Mesh rows differ in length");
  EXPECT_EQ(WriteMeshScript(dir / "r.scr", ragged, form), 0);
  EXPECT_FALSE(fs::Exists(dir / "r.scr"));
  // On Linux /dev/full opens normally and fails when data reaches it, so this covers an error
  // found after the open.
  script.Message(MsgResult::Ok, "Unable to write /dev/full");
  EXPECT_EQ(WriteMeshScript("/dev/full", Mesh(2, 3), form), 0);
}

TEST_F(Scripts, SectionPointsFollowTheOptions) {
  const Point3 p3[] = {{1, 2, 3}, {4, 5, 6}};
  const Point2 p2[] = {{1, 2}, {3, 4}};
  struct Case {
    const char* what;
    std::vector<int> on;
    bool flat;
    const char* text;
  };
  // Side view keeps x and z, front view y and z, and projection with neither keeps x and y. Flat
  // rows repeat the first point to close the outline, so two points give three rows; the flat DXF
  // case has no such repeat.
  const Case cases[] = {
      {"3D rows", {}, false, "  1.0  2.0  3.0\n  4.0  5.0  6.0\n"},
      {"side plane", {OptionSlot::Projection, OptionSlot::SideView}, false,
       "  1.0  3.0\n  4.0  6.0\n"},
      {"front plane wins", {OptionSlot::Projection, OptionSlot::FrontView, OptionSlot::SideView},
       false, "  2.0  3.0\n  5.0  6.0\n"},
      {"plane without projection", {OptionSlot::SideView}, false,
       "  1.0  2.0  3.0\n  4.0  5.0  6.0\n"},
      {"script", {OptionSlot::Script, OptionSlot::Projection}, false, "1.0,2.0\n4.0,5.0\n"},
      {"2D closed", {}, true, "  1.0  2.0\n  3.0  4.0\n  1.0  2.0\n"},
      {"DXF", {OptionSlot::Dxf}, true,
       "  0\nVERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 70\n    32\n"
       "  0\nVERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n3.0\n 20\n4.0\n 30\n0.0\n 70\n    32\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<int, OutputOptionsSize> options{};
    for (int slot : c.on) options[static_cast<size_t>(slot)] = 1;
    {
      // Mode "w" empties the file, so each case reads back just its own text.
      fs::File f = fs::Open(dir / "s.txt", "w");
      EXPECT_EQ(WriteSectionPoints(c.flat ? nullptr : p3, c.flat ? p2 : nullptr, 2, options, 5, 1,
                                   f.get()),
                1);
    }
    EXPECT_EQ(ReadAll(dir / "s.txt"), c.text);
  }
  std::array<int, OutputOptionsSize> options{};
  // Same points and options as the "3D rows" case, which returns 1; the stream alone differs, and
  // stdout gives 0.
  EXPECT_EQ(WriteSectionPoints(p3, nullptr, 2, options, 5, 1, stdout), 0);
}

TEST_F(Scripts, SectionFileInEachForm) {
  const Point3 p3[] = {{1, 2, 3}, {4, 5, 6}};
  const Point2 p2[] = {{1, 2}, {3, 4}};
  // The form sets the extension, replacing .txt here and being added to a bare name below. The
  // result is the number of points written.
  EXPECT_EQ(WriteSectionScript(dir / "rib.txt", 0, p3, nullptr, 2, 6, 2), 2);
  EXPECT_EQ(ReadAll(dir / "rib.RIB"), "  1.00  2.00  3.00\n  4.00  5.00  6.00\n\n");
  // Script coordinates come out with six decimals although the last argument is 2.
  EXPECT_EQ(WriteSectionScript(dir / "rib", 1, nullptr, p2, 2, 6, 2), 2);
  EXPECT_EQ(ReadAll(dir / "rib.SCR"), "PLINE\n1.000000,2.000000\n3.000000,4.000000\n\n");
  EXPECT_EQ(WriteSectionScript(dir / "rib", 1, p3, nullptr, 1, 6, 2), 1);
  EXPECT_EQ(ReadAll(dir / "rib.SCR"), "3DPOLY\n1.000000,2.000000,3.000000\n\n");
  EXPECT_EQ(WriteSectionScript(dir / "rib", 2, nullptr, p2, 1, 6, 2), 1);
  EXPECT_EQ(ReadAll(dir / "rib.DXF"),
            "  0\nSECTION\n  2\nENTITIES\n"
            "  0\nPOLYLINE\n  8\n0\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
            "  0\nVERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n1.00\n 20\n2.00\n 30\n0.00\n"
            "  0\nSEQEND\n  8\n0\n"
            "  0\nENDSEC\n  0\nEOF\n");
  // Unlike the flat polyline above, 3D points add a group 70 entry to the header and to the
  // vertex, and keep their z.
  EXPECT_EQ(WriteSectionScript(dir / "rib", 2, p3, nullptr, 1, 6, 2), 1);
  EXPECT_EQ(ReadAll(dir / "rib.DXF"),
            "  0\nSECTION\n  2\nENTITIES\n"
            "  0\nPOLYLINE\n  8\n0\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n     8\n"
            "  0\nVERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n1.00\n 20\n2.00\n 30\n3.00\n 70\n    32\n"
            "  0\nSEQEND\n  8\n0\n"
            "  0\nENDSEC\n  0\nEOF\n");
  EXPECT_EQ(WriteSectionScript(dir / "rib", 3, p3, nullptr, 1, 6, 2), 0);
  EXPECT_EQ(WriteSectionScript(dir / "no/rib", 0, p3, nullptr, 1, 6, 2), 0);
}

// Scripts over older files: each failing step of the replacement leaves the
// old file as it was and is said.
TEST_F(Scripts, ScriptsReplaceAnOldFileWholeOrNotAtAll) {
  const Point3 p3[] = {{1, 2, 3}, {4, 5, 6}};
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  // Each lambda turns a point or success count into the bool the check needs. RIB.RIB already has
  // the extension form 0 gives, so the path checked is the path written.
  test::CheckReplacingWriters(
      dir / "faults/",
      {{"M.SCR", [&](const std::string& p) { return WriteMeshScript(p, Mesh(2, 3), PointRowForm{}) == 1; },
        said("Unable to write "), said("Unable to replace ")},
       {"RIB.RIB", [&](const std::string& p) { return WriteSectionScript(p, 0, p3, nullptr, 2, 6, 2) == 2; },
        said("Unable to write "), said("Unable to replace ")}});
}

}  // namespace
}  // namespace vx
