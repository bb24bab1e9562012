#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "geometry/output_plane.h"
#include "geometry/station_file.h"
#include "model/keep_list.h"
#include "platform/files.h"
#include "platform/tests/script_fixture.h"

namespace vx {
namespace {

class StationFile : public Scripted {
 protected:
  void SetUp() override {
    Scripted::SetUp();
    dir = fs::UniqueTempFile("stations");
    fs::Remove(dir);
    std::filesystem::create_directory(dir);
    dir += "/";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Scripted::TearDown();
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir + name) << text; }
  std::string dir;
};

TEST_F(StationFile, ReadsOneWayAndStopsWhereTheListTurns) {
  struct Case {
    const char* text;
    std::vector<double> want;
  };
  const Case cases[] = {
      {"1\n2\n3\n2.5\n", {1, 2, 3}},
      {"7.5\n", {7.5}},
      {"10 first\n8 second\n8\n9\n", {10, 8, 8}},  // downwards; equal values go on
      {"1\n2\nend\n3\n", {1, 2, 3}},  // a word is passed over
      {"FS 1\nFS 2.5 upper\n", {1, 2.5}},  // and so is a label
      {"1\n2e1\n", {1, 20}},
      {"", {}},
      // Rows of a match line: the first field, touching fields included.
      {"  100.0000    2.0000    3.0000\n\n  110.0000-1000.0000-1000.0000\n10000.000010000.000010000.0000\n",
       {100, 110, 10000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("st.txt", c.text);
    std::vector<double> v;
    EXPECT_EQ(ReadStations("st.txt", v, dir), static_cast<int>(c.want.size()));
    EXPECT_EQ(v, c.want);
  }
  // A line that starts as a number and holds none is refused, named.
  const struct {
    const char* text;
    const char* message;
  } refused[] = {
      {"1\nnan\n3\n", "st.txt is defective: station 2 (nan) is not a number"},
      {"1\n1e999\n", "st.txt is defective: station 2 (inf) is not a number"},
      {"1\n1.2.3\n", "st.txt is defective: station 2 (1.2.3) is not a number"},
      {"1\n2x\n", "st.txt is defective: station 2 (2x) is not a number"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    Write("st.txt", c.text);
    script.Message(MsgResult::Ok, std::string(dir) + c.message);
    std::vector<double> v{1};
    EXPECT_EQ(ReadStations("st.txt", v, dir), -1);
    EXPECT_TRUE(v.empty());
  }
}

TEST_F(StationFile, KeepNamesAndMissingFiles) {
  KeepList kept;
  const int k = kept.Keep("MyStations");
  ASSERT_GE(k, 0);
  std::ofstream(kept[k].path) << "4\n5\n";
  std::vector<double> v;
  EXPECT_EQ(ReadStations("mystations", v, dir, &kept), 2);
  EXPECT_EQ(v, (std::vector<double>{4, 5}));

  script.Message(MsgResult::Ok, "nope.txt not found");
  EXPECT_EQ(ReadStations("nope.txt", v, dir, &kept), 0);
  EXPECT_TRUE(v.empty());
}

// The output planes against coordinates worked by hand.
TEST(OutputPlane, ProjectionsAndTrueShapes) {
  const double s30 = 0.5, c30 = std::sqrt(3.0) / 2.0;
  struct Case {
    const char* name;
    std::vector<int> options;
    double aboutY, aboutZ, radius;
    Point3 in, want;
  };
  const Point3 p{10, 20, 30};
  const Case cases[] = {
      {"front", {54}, 0, 0, 0, p, {20, 30, 0}},
      {"side", {55}, 0, 0, 0, p, {10, 30, 0}},
      {"top", {56}, 0, 0, 0, p, {10, 20, 0}},
      {"none", {}, 0, 0, 0, p, p},
      // Tilted 30 degrees about y: cos 30 >= 0.7071, x is stretched.
      {"about y, shallow", {48, 79}, 30, 0, 0, p, {(10 - 1) / c30, 20 - 2, 0}},
      // 60 degrees: cos 60 < 0.7071, z is stretched by cos 30.
      {"about y, steep", {48, 79}, 60, 0, 0, p, {20 - 2, (30 - 3) / c30, 0}},
      {"about z, shallow", {48, 80}, 0, 30, 0, p, {(10 - 1) / c30, 30 - 3, 0}},
      {"about z, steep", {48, 80}, 0, 60, 0, p, {(20 - 2) / c30, 30 - 3, 0}},
      {"about z, 90", {48, 80}, 0, 90, 0, p, {(20 - 2) / 1.0, 30 - 3, 0}},
  };
  (void)s30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Records r;
    for (int o : c.options) r.option(o) = 1;
    r.c(ConstSlot::ObliqueYRadius) = c.radius;
    PlaneSpec plane{{}, AngleNotGiven, c.aboutY, c.aboutZ};
    std::vector<Point3> pts{c.in, c.in};
    OutputBox box{-1e9, 1e9, 1e9, -1e9};
    ProjectToOutputPlane(pts, plane, {1, 2, 3}, &box, r);
    EXPECT_NEAR(pts[1].x, c.want.x, 1e-9);
    EXPECT_NEAR(pts[1].y, c.want.y, 1e-9);
    EXPECT_NEAR(pts[1].z, c.want.z, 1e-9);
    EXPECT_NEAR(box[3], c.want.x, 1e-9);  // x max
    EXPECT_NEAR(box[0], c.want.y, 1e-9);  // y max
  }
}

// A cut at 90 degrees about y developed onto a cylinder of radius R: steps
// in y that are chords of the circle under angle theta unroll to arcs of
// R theta each, the first point going to (0, 0).
TEST(OutputPlane, DevelopedOntoACylinder) {
  const double R = 10.0, theta = 0.3;
  const double chord = 2.0 * R * std::sin(theta / 2.0);
  Records r;
  r.option(OptionSlot::TrueCoords) = r.option(OptionSlot::CantAboutBl) = 1;
  r.c(ConstSlot::ObliqueYRadius) = R;
  PlaneSpec plane{{}, AngleNotGiven, 90.0, AngleNotGiven};
  const Point3 origin{5.0, 1.0, -2.0};
  std::vector<Point3> pts;
  for (int i = 0; i <= 4; ++i) pts.push_back({5.0, origin.y + i * chord, 0.5 * i});
  pts.push_back({5.0, origin.y + 3 * chord, 2.5});  // turning back: a negative arc
  ProjectToOutputPlane(pts, plane, origin, nullptr, r);
  EXPECT_EQ(pts[0].x, 0.0);
  EXPECT_EQ(pts[0].y, 0.0);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(pts[static_cast<size_t>(i)].y, i * R * theta, 1e-9);
    EXPECT_NEAR(pts[static_cast<size_t>(i)].x, 0.5 * i + 2.0, 1e-9);  // WL from the origin
  }
  EXPECT_NEAR(pts[5].y, 3 * R * theta, 1e-9);
}

}  // namespace
}  // namespace vx
