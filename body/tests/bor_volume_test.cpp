// A body of revolution written from NACA 0012 (formats/bor_lft.h), read back
// and measured by Surf/vol, against the volume of the thickness law.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "body/surf_vol_totals.h"
#include "formats/bor_lft.h"
#include "formats/lft_file.h"
#include "formats/tests/naca.h"
#include "formats/tests/test_files.h"
#include "geometry/tests/section_bodies.h"

namespace vx {
namespace {

// pi times the integral over the length of the squared radius 100 yt(x/100),
// from the square of the thickness polynomial term by term.
double ThicknessLawVolume() {
  const double c[] = {0.2969, -0.1260, -0.3516, 0.2843, -0.1015};
  const double p[] = {0.5, 1, 2, 3, 4};
  double integral = 0;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) integral += c[i] * c[j] / (p[i] + p[j] + 1);
  integral *= 0.6 * 0.6;  // (t / 0.2)^2 for t = 0.12
  return std::numbers::pi * 100.0 * 100.0 * 100.0 * integral;
}

class BorVolume : public test::FileTest {};

TEST_F(BorVolume, NacaBodyHoldsTheVolumeOfItsThicknessLaw) {
  const double exact = ThicknessLawVolume();
  EXPECT_NEAR(exact, 6229.1, 0.05);
  const auto section = test::Naca4("0012", 30);
  const std::string path = dir / "N0012.LFT";
  ASSERT_EQ(WriteBorLft(section, 100.0, "n0012.sd", path, dir.path()), 30);
  DirSettings dirs;
  dirs.current.lft = dir.path();
  Body body;
  ASSERT_EQ(ReadLft(path, body, dirs), 1);
  DataSet set = testing::SetOf({std::move(body)});
  Records rec{UnitSystem::Metric};
  rec.c(ConstSlot::Increment) = 0.05;
  rec.c(ConstSlot::Step) = 1;
  rec.c(ConstSlot::Waterline) = NoVal;
  const SurfVolResults r = UpdateSurfVol(set, rec, 0, 100);
  EXPECT_NEAR(r.totals[1], exact, 0.01 * exact);
}

}  // namespace
}  // namespace vx
