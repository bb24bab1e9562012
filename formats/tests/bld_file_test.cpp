/*
 * Checks build files in both directions: a set is written and read back, hand-made texts are read
 * section by section, and both calls are made to fail. The fixture holds what the reader fills,
 * and those values carry over between reads within a test unless reset. The reader's result is
 * compared with the number of body and wing names taken.
 */
#include "formats/bld_file.h"

#include <gtest/gtest.h>

#include "formats/tests/test_files.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

class BldFile : public test::FileTest {
 protected:
  // The text is stored as set.bld but asked for as "set", so every call also relies on the reader
  // supplying the extension.
  int Read(const std::string& text) {
    WriteAll(dir / "set.bld", text);
    std::string name = dir / "set";
    return ReadBld(name, set, units, dirs, cg, flaps);
  }
  DataSet set;
  UnitSystem units = UnitSystem::English;
  DirSettings dirs;
  Point3 cg;
  BldFlapFiles flaps;
};

TEST_F(BldFile, WritesAndReadsBack) {
  set.BodyCount = 2;
  set.bodyNames[0] = "/data/Bodies/FUSE.LFT";
  set.bodyNames[1] = "POD.LFT";
  set.WingNameCount = 1;
  set.wingNames[0] = "/data/WING.WI";
  dirs.current = {"/data/Bodies/", "/data/", "/data/sd/", dir.path()};
  std::string name = "set";
  ASSERT_EQ(WriteBld(name, set, UnitSystem::Millimetric, dirs), 1);
  EXPECT_EQ(name, dir / "set.BLD");  // no directory: the output directory
  EXPECT_EQ(set.bodyNames[0], "/data/Bodies/fuse.lft");  // lower-cased in the table, name only
  EXPECT_EQ(ReadAll(name),
            "@body\n/data/Bodies/fuse.lft\npod.lft\n@wing\n/data/wing.wi\n"
            "@lft\n/data/Bodies/\n@wi\n/data/\n@sd\n/data/sd/\n@misc\n" +
                dir.path() + "\n@unit\nmillimeter\n@end\n");
  // Fresh targets, with units starting as English, so the values checked below can only come from
  // the file.
  DataSet back;
  DirSettings backDirs;
  UnitSystem backUnits = UnitSystem::English;
  ASSERT_EQ(ReadBld(name, back, backUnits, backDirs, cg, flaps), 3);
  EXPECT_EQ(back.BodyCount, 2);
  EXPECT_EQ(back.bodyNames[1], "pod.lft");
  EXPECT_EQ(back.wingNames[0], "/data/wing.wi");
  EXPECT_EQ(backUnits, UnitSystem::Millimetric);
  EXPECT_EQ(backDirs.current.sd, "/data/sd/");
  EXPECT_EQ(backDirs.current.output, dir.path());
}

TEST_F(BldFile, Sections) {
  std::string twelve = "@Bodies\n";
  for (int i = 0; i < 12; ++i) twelve += "b" + std::to_string(i) + ".lft\n";
  EXPECT_EQ(Read(twelve), 9);
  EXPECT_EQ(set.BodyCount, 9);
  EXPECT_EQ(set.bodyNames[8], "b8.lft");
  EXPECT_EQ(set.bodyNames[9], "");

  set = DataSet{};
  // The result 1 is w.wi alone: the flap files do not count, nor does the body after @end. The @cg
  // line has two numbers, so z stays 0.
  EXPECT_EQ(Read("@Wing\nw.wi\n@wi\n/wings/\n@cg\n100 0\n@units\nMillimetres\n@flg\nf.fg\n"
                 "@flt\nf.ft\n@legend\nnot a name\n@whatever\nignored.lft\n@lf\n/l/\n@end\n@body\nx\n"),
            1);
  EXPECT_EQ(set.WingNameCount, 1);
  EXPECT_EQ(set.wingNames[0], "w.wi");
  EXPECT_EQ(dirs.current.wi, "/wings/");
  EXPECT_EQ(dirs.current.lft, "/l/");
  EXPECT_EQ(cg.x, 100.0);
  EXPECT_EQ(cg.y, 0.0);
  EXPECT_EQ(cg.z, 0.0);
  EXPECT_EQ(units, UnitSystem::Millimetric);
  EXPECT_TRUE(flaps.geometryGiven);
  EXPECT_EQ(flaps.travel, "f.ft");
  EXPECT_EQ(set.BodyCount, 0);  // after @end nothing is read

  // The set still holds the wing of the read before, yet the result is 0: it counts this file's
  // names only.
  EXPECT_EQ(Read("@unit\nmetres\n@sd\nx\n"), 0);  // one-character lines are skipped
  EXPECT_EQ(units, UnitSystem::Metric);
  EXPECT_EQ(dirs.current.sd, "");

  // A trailing tab or blank (a CR too) is no part of a name or directory,
  // and a line of them alone is none.
  set = DataSet{};
  EXPECT_EQ(Read("@body\r\nfus.lft\t\r\n \t\r\ncan.lft  \r\n@wing\nw.wi \t\n@wi\n/wings/\t\n@flg\nf.fg\t\n"), 3);
  EXPECT_EQ(set.BodyCount, 2);
  EXPECT_EQ(set.bodyNames[0], "fus.lft");
  EXPECT_EQ(set.bodyNames[1], "can.lft");
  EXPECT_EQ(set.wingNames[0], "w.wi");
  EXPECT_EQ(dirs.current.wi, "/wings/");
  EXPECT_EQ(flaps.geometry, "f.fg");
}

TEST_F(BldFile, Failures) {
  script.Message(MsgResult::Ok, "none.BLD not found");
  std::string name = dir / "none";
  EXPECT_EQ(ReadBld(name, set, units, dirs, cg, flaps), 0);
  script.Message(MsgResult::Ok, "No data files in use");
  EXPECT_EQ(WriteBld(name, set, units, dirs), 0);
  // One body name gets past the refusal of an empty set, so the next write fails on the missing
  // directory instead.
  set.BodyCount = 1;
  set.bodyNames[0] = "a.lft";
  name = dir / "no/dir/x";
  script.Message(MsgResult::Ok, "Unable to open file");
  EXPECT_EQ(WriteBld(name, set, units, dirs), 0);
}

}  // namespace
}  // namespace vx
