/*
 * Checks DXF output as exact text at two levels. Single records are captured in memory and
 * compared with strings built from shared text pieces. Whole outlines and the joining of drawings
 * go through real files in a temporary directory owned by the running test. A join takes two steps
 * in a fixed order: the old drawing is copied up to its ENDSEC line, then the next outline is
 * written to the same open file and closes it with a new tail.
 */
#include "display/export/dxf.h"
#include "display/export/tests/capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vx {
namespace {

namespace stdfs = std::filesystem;

using test::Capture;

std::string ReadAll(const stdfs::path& p) {
  // Binary mode keeps line ends as they are on disk, so the comparison covers every byte.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class DxfFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = stdfs::temp_directory_path() /
           ("vx_dxf_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name holds the process id and the test name, so parallel runs don't share a directory; a
    // leftover with the same name is cleared first, so each test starts empty.
    stdfs::remove_all(dir_);
    stdfs::create_directories(dir_);
  }
  void TearDown() override { stdfs::remove_all(dir_); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : stdfs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
  stdfs::path dir_;
};

// Neither the head nor the polyline text holds the "  0" line that must stand between them, so
// expectations add it by hand; the tail does start with its own.
const char* kHead = "  0\nSECTION\n  2\nENTITIES\n";
const char* kPolyline = "POLYLINE\n  8\n0\n 66\n     1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n";
const char* kTail = "  0\nENDSEC\n  0\nEOF\n";

// The flag is the complete closing group, code line and value, or an empty string for 2D
// polylines, whose vertices carry none.
std::string Vertex(const char* x, const char* y, const char* z, const char* flag) {
  return std::string("  0\nVERTEX\n  8\n0\n  6\nCONTINUOUS\n 10\n") + x + "\n 20\n" + y + "\n 30\n" + z + "\n" + flag;
}

TEST(DxfRecords, FlagsAndVertexPerKind) {
  // The sizes 12 and 21 go to all three kinds, but only the mesh may print them, as groups 71 and
  // 72.
  EXPECT_EQ(Capture([](std::FILE* f) { DxfPolyFlags(kDxfMesh, 12, 21, f); }),
            " 70\n    16\n 71\n    12\n 72\n    21\n");
  EXPECT_EQ(Capture([](std::FILE* f) { DxfPolyFlags(kDxf3dPolyline, 12, 21, f); }), " 70\n     8\n");
  EXPECT_EQ(Capture([](std::FILE* f) { DxfPolyFlags(kDxf2dPolyline, 12, 21, f); }), "");

  struct Case {
    int kind;
    int decimals;
    Point3 p;
    std::string expected;
  };
  // The values also pin printf rounding: -0.125 is an exact tie and goes to the even digit, -0.12,
  // while 7.005 is stored slightly below its decimal value and gives 7.00.
  const Case cases[] = {
      {kDxf3dPolyline, 4, {1, 2.5, -3}, Vertex("1.0000", "2.5000", "-3.0000", " 70\n    32\n")},
      {kDxfMesh, 2, {-0.125, 100, 7.005}, Vertex("-0.12", "100.00", "7.00", " 70\n    64\n")},
      {kDxf2dPolyline, 0, {12.6, 0, -1.4}, Vertex("13", "0", "-1", "")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Capture([&](std::FILE* f) { DxfVertex(c.p, c.kind, c.decimals, f); }), c.expected)
        << "kind " << c.kind;
  }
  // With true, the polyline record comes without a "  0" line before it, which is what a joined
  // drawing needs.
  EXPECT_EQ(Capture([](std::FILE* f) {
              DxfBegin(f);
              DxfPolyline(f, false);
              DxfPolyline(f, true);
              DxfSeqend(f);
              DxfEnd(f);
            }),
            std::string(kHead) + "  0\n" + kPolyline + kPolyline + "  0\nSEQEND\n  8\n0\n" + kTail);
}

TEST_F(DxfFiles, OutlineThenAppendedOutlineMakeOneDrawing) {
  const stdfs::path file = dir_ / "WING.DXF";
  const std::vector<Point3> upper = {{0, 1, 2}, {1, 1.5, 2}};
  const std::vector<Point3> lower = {{0, -1, 2}, {1, 1.5, 2}};
  fs::File f = fs::Open(file.string(), "w");
  // The upper side is written forward, then the lower side backward without its last point, which
  // both sides share: 2 + 2 points give 3 vertices, ending at (0, -1, 2).
  ASSERT_TRUE(DxfOutline(std::span<const Point3>(upper), std::span<const Point3>(lower), kDxf3dPolyline, 1, f.get(),
                         false));
  // The file must be closed before it is read back, or buffered text could be absent.
  f.reset();
  const std::string first = std::string(kHead) + "  0\n" + kPolyline + " 70\n     8\n" +
                            Vertex("0.0", "1.0", "2.0", " 70\n    32\n") +
                            Vertex("1.0", "1.5", "2.0", " 70\n    32\n") +
                            Vertex("0.0", "-1.0", "2.0", " 70\n    32\n") + "  0\nSEQEND\n  8\n0\n" + kTail;
  EXPECT_EQ(ReadAll(file), first);

  // 2D lists: (x, y) become (x, 0, y); three points a side give 5 vertices.
  const std::vector<Point2> a = {{0, 0}, {1, 2}, {3, 4}};
  const std::vector<Point2> b = {{0, 9}, {2, 8}, {3, 4}};
  // The drawing joined as a Save output appending to it does: copied
  // without its tail, the new polyline after it.
  const stdfs::path joined = dir_ / "JOINED.DXF";
  {
    fs::File in = fs::Open(file.string(), "r");
    f = fs::Open(joined.string(), "w");
    ASSERT_TRUE(in && f);
    ASSERT_TRUE(CopyDrawingWithoutTail(in.get(), f.get()));
  }
  // The copy already ends with the "  0" line that stood before ENDSEC, so true keeps the outline
  // from writing a second one, which would break the pairing of codes and values.
  ASSERT_TRUE(DxfOutline(std::span<const Point2>(a), std::span<const Point2>(b), kDxf2dPolyline, 0, f.get(), true));
  f.reset();
  // This cut removes the tail's leading "  0" too, so the expectation below puts it back before
  // the new polyline.
  const std::string withoutTail = first.substr(0, first.size() - std::string(kTail).size());
  EXPECT_EQ(ReadAll(joined), withoutTail + "  0\n" + kPolyline + Vertex("0", "0", "0", "") +
                               Vertex("1", "0", "2", "") + Vertex("3", "0", "4", "") +
                               Vertex("2", "0", "8", "") + Vertex("0", "0", "9", "") +
                               "  0\nSEQEND\n  8\n0\n" + kTail);
}

// The drawing as a join copies it, `text` read from a file.
struct CopiedDrawing {
  bool whole = false;
  std::string text;
};
CopiedDrawing CopyWithoutTail(const stdfs::path& dir, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is opened for reading.
  std::ofstream(dir / "in.dxf", std::ios::binary) << text;
  CopiedDrawing got;
  {
    fs::File in = fs::Open((dir / "in.dxf").string(), "r");
    fs::File out = fs::Open((dir / "out.dxf").string(), "w");
    // A failed open returns whole as false with empty text, the same flag as a refused copy.
    if (!in || !out) return got;
    got.whole = CopyDrawingWithoutTail(in.get(), out.get());
  }
  got.text = ReadAll(dir / "out.dxf");
  return got;
}

TEST_F(DxfFiles, AJoinCopiesUpToTheEndsecLineOnlyAndLongLinesWhole) {
  // Lines of any length are copied whole; only a line that starts with
  // ENDSEC ends the copy.
  const std::string body = std::string(kHead) + "  0\nPOLYLINE\n  8\nLAYER_NAME_ENDSEC_LONGER_THAN_EIGHTEEN\n" +
                           std::string(300, '7') + "\n  0\n";
  // ENDSEC inside the layer name must not end the copy, and the 300-digit line must arrive
  // unbroken. The body's last "  0" line is kept although it belongs to the ENDSEC record.
  CopiedDrawing got = CopyWithoutTail(dir_, body + "ENDSEC\n  0\nEOF\n");
  EXPECT_TRUE(got.whole);
  EXPECT_EQ(got.text, body);

  // A text that is no finished drawing (no ENDSEC line) cannot be joined.
  got = CopyWithoutTail(dir_, "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n");
  // Only the result is checked here; what the output holds after a refused copy is left open.
  EXPECT_FALSE(got.whole);
}

}  // namespace
}  // namespace vx
