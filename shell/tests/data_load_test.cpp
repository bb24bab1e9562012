#include "shell/data_load.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/tests/test_files.h"
#include "platform/files.h"

using namespace vx;

namespace {

const std::string kDemoDir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";

// Loading from a scratch directory that holds copies of the demo files under
// the names a case needs.
class DataLoad : public test::FileTest {
 protected:
  void SetUp() override {
    test::FileTest::SetUp();
    dirs.current = {dir.path(), dir.path(), dir.path(), dir.path()};
    dirs.permanent = dirs.current;
  }
  void Copy(const std::string& demoName, const std::string& as) {
    std::filesystem::copy_file(kDemoDir + demoName, dir / as);
  }
  void Name(int i, const std::string& name) {
    set.bodyNames[static_cast<size_t>(i)] = name;
    set.BodyCount = std::max(set.BodyCount, i + 1);
  }
  int Load() {
    LoadContext ctx{set, records, dirs, missing, stations};
    return LoadBodies(ctx);
  }

  DataSet set;
  Records records;
  DirSettings dirs;
  MissingSections missing;
  std::vector<double> stations = SectionStations();
};

TEST_F(DataLoad, PairAndSinglePartTakeTheirSides) {
  Copy("FUSELAGE.LFT", "A.LFT");
  Copy("FUSELAGE.LFT", "B.LFT");
  Copy("NACELLE.LFT", "C.LFT");
  Name(0, "a+b");
  Name(1, "c");
  ASSERT_EQ(Load(), 3);
  EXPECT_EQ(set.BodyCount, 3);
  EXPECT_EQ(set.bodyNames[0], dir / "A.LFT");
  EXPECT_EQ(set.bodyNames[1], dir / "B.LFT");
  EXPECT_EQ(set.bodyNames[2], dir / "C.LFT");
  EXPECT_EQ(set.bodyNames[3], "");
  EXPECT_EQ((std::array{set.PartUsesStarboard[0], set.PartUsesPort[0], set.PartPartner[0]}), (std::array{1, 0, 1}));
  EXPECT_EQ((std::array{set.PartUsesStarboard[1], set.PartUsesPort[1], set.PartPartner[1]}), (std::array{0, 1, 0}));
  EXPECT_EQ((std::array{set.PartUsesStarboard[2], set.PartUsesPort[2], set.PartPartner[2]}), (std::array{1, 1, -1}));
  EXPECT_EQ(set.SymmetricSet, 0);  // a pair is never a symmetric set
  // The FS range spans all parts: the fuselage runs 0 to 300.
  EXPECT_EQ(records.c(ConstSlot::RangeFore), 0.0);
  EXPECT_EQ(records.c(ConstSlot::RangeAft), 300.0);
  EXPECT_EQ(records.c(ConstSlot::Stop), 300.0);
  EXPECT_EQ(records.c(ConstSlot::RangeResetStop), 300.0);
  EXPECT_EQ(set.primaryBase, "A");
  EXPECT_EQ(set.perLine.size(), static_cast<size_t>(set.parts[0].lineCount() + 2));
}

TEST_F(DataLoad, TheSameBodyTwiceLoadsOnceAndAFailedPartIsDropped) {
  Copy("NACELLE.LFT", "NAC.LFT");
  Copy("FUSELAGE.LFT", "FUS.LFT");
  Name(0, "nac");
  Name(1, "NAC.lft");
  Name(2, "missing");
  Name(3, "fus");
  script.Message(MsgResult::Ok);  // the reader reports the missing file
  ASSERT_EQ(Load(), 2);
  EXPECT_EQ(set.bodyNames[0], dir / "NAC.LFT");
  EXPECT_EQ(set.bodyNames[1], dir / "FUS.LFT");
  EXPECT_EQ(set.parts[0].kind, BodyKind::Strips);
  EXPECT_EQ(set.parts[1].kind, BodyKind::Bottom);
  EXPECT_EQ(records.c(ConstSlot::RangeFore), 0.0);
  EXPECT_EQ(records.c(ConstSlot::RangeAft), 300.0);
}

TEST_F(DataLoad, NothingLoadedClearsTheSet) {
  Name(0, "none");
  script.Message(MsgResult::Ok);
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(set.BodyPresent, 0);
  EXPECT_EQ(set.bodyNames[0], "");
}

TEST_F(DataLoad, ABodyBringsTheWingOfItsNameAndAWingAloneItsSpan) {
  Copy("FUSELAGE.LFT", "DEMO.LFT");
  for (const char* f : {"DEMO.WI", "DEMO___1.CWP", "NACA2412.SD", "NACA2410.SD", "NACA0009.SD", "N0012.SD"})
    Copy(f, f);
  Name(0, "demo");
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(set.WingFileName, "DEMO");
  EXPECT_EQ(set.WingNameCount, 1);
  EXPECT_EQ(set.wing.breakCount(), 4);
  // The wing's extents; with a body loaded Start and Stop stay the body's.
  EXPECT_EQ(records.c(ConstSlot::WingBlMin), 0.0);
  EXPECT_EQ(records.c(ConstSlot::WingBlMax), 112.0);
  EXPECT_EQ(records.c(ConstSlot::WingWlMin), -6.0);
  EXPECT_EQ(records.c(ConstSlot::WingWlMax), 10.0);
  EXPECT_EQ(records.c(ConstSlot::Stop), 300.0);

  // A wing alone, with no body of its name: Start and Stop run along its span.
  std::filesystem::remove(dir / "DEMO.LFT");
  DataSet fresh;
  set = fresh;
  Records rec;
  LoadContext ctx{set, rec, dirs, missing, stations};
  set.WingFileName = dir / "DEMO.WI";
  ASSERT_EQ(LoadWing(ctx), 4);
  EXPECT_EQ(set.BodyCount, 0);
  EXPECT_EQ(set.bodyNames[0], "");
  EXPECT_EQ(rec.c(ConstSlot::Start), 0.0);
  EXPECT_EQ(rec.c(ConstSlot::Stop), 112.0);
  EXPECT_LT(rec.c(ConstSlot::ModelFsMin), 100.0);  // the root's leading edge lies ahead of its axis
}

// A wing file the reader refuses leaves the list of wing names (the later
// names move up), so that no later load reads it again.
TEST_F(DataLoad, ARefusedWingLeavesTheWingNames) {
  test::WriteAll(dir / "BAD.WI", "not a wing\n");
  set.wingNames = {dir / "OTHER.WI", dir / "BAD.WI", dir / "DEMO.WI"};
  set.WingNameCount = 3;
  set.WingFileName = dir / "BAD.WI";
  LoadContext ctx{set, records, dirs, missing, stations};
  script.Message(MsgResult::Ok, "Invalid .WI file");
  EXPECT_EQ(LoadWing(ctx), 0);
  EXPECT_EQ(set.WingNameCount, 2);
  EXPECT_EQ(set.wingNames[0], dir / "OTHER.WI");
  EXPECT_EQ(set.wingNames[1], dir / "DEMO.WI");
  EXPECT_EQ(set.wingNames[2], "");
}

TEST_F(DataLoad, StartupWingNamesGetTheirDirectoryAndExtension) {
  for (const char* f : {"DEMO.WI", "DEMO___1.CWP", "NACA2412.SD", "NACA2410.SD", "NACA0009.SD", "N0012.SD"})
    Copy(f, f);
  set.wingNames[0] = "demo";
  set.wingNames[1] = "/elsewhere/other.wi";
  set.WingNameCount = 2;
  LoadContext ctx{set, records, dirs, missing, stations};
  LoadStartupData(ctx);
  EXPECT_EQ(set.wingNames[0], dir / "DEMO.WI");
  EXPECT_EQ(set.wingNames[1], "/elsewhere/OTHER.WI");
  EXPECT_EQ(set.WingFileName, dir / "DEMO.WI");
  EXPECT_EQ(set.wing.breakCount(), 4);
}

}  // namespace

TEST_F(DataLoad, StripsBodyWhoseSectionsCrossThemselvesLoadsWithOneWarning) {
  // A Strips body with a filed line that folds back across its neighbour.
  const std::string data = std::string(VX_SOURCE_DIR) + "/formats/tests/data/";
  std::filesystem::copy_file(data + "strips_in.lft", dir / "S.LFT");
  std::filesystem::copy_file(data + "profile.seg", dir / "PROFILE.SEG");
  Name(0, "S.LFT");
  script.Message(MsgResult::Ok, "will cross themselves");
  ASSERT_EQ(Load(), 1);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_NE(script.Messages()[0].text.find("S.LFT"), std::string::npos);
}
