/*
 * Checks WriteInputFile, which joins the patches of listed patch files, a header, the wake records
 * and a trailer into one panel-code input file. The fixture writes a wing file and a body file for
 * each test. The tests then compare the result as whole text, or split it with PatchPart and
 * ReadInputRecords and read the values back. Failing runs must return 0 and leave the target as it
 * was. An expected message is scripted before the call that shows it, since the call waits on the
 * script for its answer.
 */
#include "mesh/assemble.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "display/command_context.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/replacing_check.h"
#include "formats/tests/test_files.h"
#include "mesh/tests/input_check.h"
#include "mesh/commands.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

// Each inner vector of `rows` becomes one section, so {{p}} is a patch of one section and {{p},
// {q}} one of two. `rows` is taken by value, which lets its points be moved into the patch without
// touching the caller's.
Patch OnePatch(const std::string& name, int irev, std::vector<std::vector<Point3>> rows) {
  Patch p;
  p.name = name;
  p.irev = irev;
  for (auto& r : rows) p.sections.push_back(PatchSection{std::move(r)});
  return p;
}

// The header text that no setting in these tests changes, held in three pieces. BINP5 to BINP8 go
// between this piece and kHeaderMiddle, and BINP9 between kHeaderMiddle and kHeaderEnd; the
// default run spells those records out, because they carry the run's values.
const char* kHeaderTop =
    " \n"
    " &BINP2 LSTINP=2 LSTOUT=0 LSTFRQ=0 LENRUN=0 LPLTYP=0 &END\n"
    " &BINP3 LSTGEO=0 LSTNAB=0 LSTWAK=0 LSTCPV=0 &END\n"
    " &BINP4 MAXIT=200 SOLRES=0.0005 &END\n";
const char* kHeaderMiddle =
    " &BINP8A PHIMAX=0.0 THEMAX=0.0 PSIMAX=0.0 WRX=0.0 WRY=0.0 WRZ=0.0 &END\n"
    " &BINP8B DXMAX=0.0 DYMAX=0.0 DZMAX=0.0 WTX=0.0 WTY=0.0 WTZ=0.0 &END\n";
const char* kHeaderEnd =
    " &BINP10 NORSET=0 NBCHGE=0 NCZONE=0 NCZPCH=0 CZDUB=0.0 VREF=0.0 NNROT=0 NPEXC=0 CPWARN=1000.0 &END\n"
    " &BINP11 NORPCH=0 NORF=0 NORL=0 NOCF=0 NOCL=0 VNORM=0.0 &END\n"
    " &BINP11A NROTPCH=0 NROTRF=0 NROTRL=0 NROTCF=0 NROTCL=0 ANGLE=0.0 VX=0.0 VY=0.0 VZ=0.0 &END\n"
    " &BINP11B NEXCLPCH=0 &END\n"
    " &BINP12 KPAN=0 KSIDE=0 NEWNAB=0 NEWSID=0 &END\n"
    " &BINP13 NBLIT=1 &END\n"
    "\n"
    " &ASEM1 ASEMX=0.0 ASEMY=0.0 ASEMZ=0.0 ASCAL=1.0 ATHET=0.0 NODEA=5 &END\n"
    " &ASEM2 APXX=0.0 APYY=0.0 APZZ=0.0 AHXX=0.0 AHYY=0.0 AHZZ=0.0 &END\n"
    " &COMP1 COMPX=0.0 COMPY=0.0 COMPZ=0.0 CSCAL=1.0 CTHET=0.0 NODEC=5 &END\n"
    " &COMP2 CPXX=0.0 CPYY=0.0 CPZZ=0.0 CHXX=0.0 CHYY=0.0 CHZZ=0.0 &END\n"
    "\n";
// Follows the wake records and the SECT1 record of the wake, and ends the file.
const char* kTrailerEnd =
    "\n"
    " &ONSTRM NONSL=0 KPSL=0 &END\n"
    " &BLPARAM RN=1000000. VISC=0.02304 NSLBL=0 &END\n"
    " &VS1 NVOLR=0 NVOLC=0 &END\n"
    " &SLIN1 NSTLIN=0 &END\n"
    "\n";

// The expected text of one patch. `name` is given as written, in capitals with its running number,
// and each section is its TNODS with its rows already formatted. TNODS tells where a section
// stands: 0 when another follows in the patch, 3 at the end of a patch, 5 at the end of the last
// patch.
std::string PatchText(int irev, int idpat, int ipatsym, const std::string& name,
                      const std::vector<std::pair<int, std::string>>& sections) {
  std::string s = " &PATCH1 IREV=" + std::to_string(irev) + ", IDPAT=" + std::to_string(idpat) +
                  ", MAKE=0, KCOMP=1, KASS=1, IPATSYM=" + std::to_string(ipatsym) + ", IPATCOP=0, &END\n" + name + "\n";
  for (const auto& [tnods, rows] : sections)
    s += " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n  TNODS=" +
         std::to_string(tnods) + ", TNPS=0, TINTS=0, &END\n" + rows + " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n";
  return s + "\n";
}

class Assemble : public test::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    // A wing file of three patches and a body file of two, the first of them
    // written with reversed normals on purpose.
    std::vector<Patch> wing{OnePatch("a1", 0, {{{1, 2, 3}}}), OnePatch("a2", 0, {{{4, 5, 6}}}),
                            OnePatch("a3", 0, {{{7, 8, 9}}})};
    std::vector<Patch> body{OnePatch("disk", -1, {{{0.5, 0, 0}}}), OnePatch("b2", 0, {{{1, 0, 0}}, {{2, 0, 0}}})};
    // {10, 4} is the field width and the decimals, so 1 is written as "    1.0000". A fatal
    // failure here keeps the test body from running on missing input files.
    ASSERT_EQ(WritePatchFileOwnFlags(dir / "WING.PCH", wing, false, PatchForms::Namelist, {10, 4}), 1);
    ASSERT_EQ(WritePatchFileOwnFlags(dir / "BODY.PCH", body, false, PatchForms::Namelist, {10, 4}), 1);
  }
  // The order matters: patches are numbered through the list, the wing's as 1 to 3 and the body's
  // as 4 and 5, and the IDPAT check relies on the wing being first.
  std::vector<std::string> Files() const { return {dir / "WING.PCH", dir / "BODY.PCH"}; }
};

TEST_F(Assemble, DefaultRunOfTwoFilesWholeText) {
  const InputFileRun run;  // the settings the command starts with, C of G at 0
  // The return value counts the patches written, here 3 from the wing file and 2 from the body
  // file.
  EXPECT_EQ(WriteInputFile(Files(), dir / "RUN.IN", run, nullptr, {10, 4}), 5);
  // The default settings give every patch IDPAT 2 and IPATSYM 0. The wake section's STX is 20
  // times CBAR: 20 x 30 = 600.
  const std::string expected =
      std::string(kHeaderTop) + " &BINP5 NTSTPS=0 DTSTEP=10.0 &END\n" +
      " &BINP6 RSYM=0.0 RGPR=0.0 RFF=5.0 RCORES=0.05 RCOREW=0.05 &END\n" +
      " &BINP7 VINF=1.00 VSOUND=13392.0 &END\n" +
      " &BINP8 ALDEG=0.00 YAWDEG=0.00 PHIDOT=0.0 THEDOT=0.0 PSIDOT=0.0 &END\n" + kHeaderMiddle +
      " &BINP9 CBAR=30.00 SREF=6000.0 SSPAN=100.00 RMPX=0.00 RMPY=0.00 RMPZ=0.00 &END\n" + kHeaderEnd +
      PatchText(0, 2, 0, "A1 %%1", {{3, "    1.0000    2.0000    3.0000\n"}}) +
      PatchText(0, 2, 0, "A2 %%2", {{3, "    4.0000    5.0000    6.0000\n"}}) +
      PatchText(0, 2, 0, "A3 %%3", {{3, "    7.0000    8.0000    9.0000\n"}}) +
      PatchText(-1, 2, 0, "DISK %%4", {{3, "    0.5000    0.0000    0.0000\n"}}) +
      PatchText(0, 2, 0, "B2 %%5", {{0, "    1.0000    0.0000    0.0000\n"}, {5, "    2.0000    0.0000    0.0000\n"}}) +
      " &WAKE1 IDWAK=0 IFLXW=0 ITRFTZ=18 INTRW=1 &END\n"
      "     NO WAKE\n"
      " &WAKE2 KWPACH=1 KWSIDE=2 KWLINE=0 KWPAN1=0 KWPAN2=0 NODEW=5 INITIAL=1 &END\n"
      " &SECT1 STX=600 STY=0.0 STZ=0.0 SCALE=1.0 ALF=0.0 THETA=0.0 INMODE=-1 TNODS= 3 TNPS= 20 TINTS= 3 &END\n" +
      kTrailerEnd;
  EXPECT_EQ(ReadAll(dir / "RUN.IN"), expected);
  EXPECT_TRUE(script.Messages().empty());

  // The panel code's reading: the patches in order up to TNODS 5, the
  // reversed one still reversed; the records around them by namelist.
  const std::string part = PatchPart(dir / "RUN.IN", dir / "part.pch");
  // Each entry pairs a patch name with the point count of each of its sections, so {1, 1} is two
  // sections of one point.
  EXPECT_TRUE(test::CheckPatchFile(part, {{"A1 %%1", {1}}, {"A2 %%2", {1}}, {"A3 %%3", {1}}, {"DISK %%4", {1}},
                                          {"B2 %%5", {1, 1}}}));
  const test::PatchReadBack panel = test::ReadPatchFileAsPanelCode(part);
  ASSERT_EQ(panel.patches.size(), 5u);
  EXPECT_TRUE(panel.last);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(panel.patches[i].irev, i == 3 ? -1 : 0) << i;
  // The first section of B2 is followed by another, hence 0; the second closes both the patch and
  // the list, hence 5 and not 3.
  EXPECT_EQ(panel.patches[4].tnods, (std::vector<int>{0, 5}));
  const InputReadBack records = ReadInputRecords(dir / "RUN.IN");
  ASSERT_EQ(records.error, "");
  EXPECT_EQ(records.Group("BINP5"), (std::vector<double>{0, 10.0}));
  EXPECT_EQ(records.Group("BINP9"), (std::vector<double>{30, 6000, 100, 0, 0, 0}));
  EXPECT_EQ(records.Group("WAKE1"), (std::vector<double>{0, 0, 18, 1}));
  EXPECT_EQ(records.wakeName, "     NO WAKE");
  EXPECT_EQ(records.groups.count("WAKE2"), 1u);
  EXPECT_EQ(records.Group("SECT1")[0], 600.0);
}

TEST_F(Assemble, SwitchesAndTheWakePatchRecord) {
  InputFileRun run;
  run.mirror = run.groundPlane = run.bothSides = run.wakeForPatch1 = true;
  run.steps = 3;
  // The shared value must turn up in two records, as the second number of BINP5 and the first of
  // BINP9.
  run.timeStep = run.cbar = 45.5;
  run.speed = 1.25;
  run.alpha = 2.5;
  run.yaw = -1.5;
  run.sref = 1234.5;
  run.sspan = 60.25;
  run.momentRef = {12.5, 0.0, -3.75};
  WakePatchRecord wake{0, 4, 7, 0, 0};
  EXPECT_EQ(WriteInputFile(Files(), dir / "RUN.IN", run, &wake, {10, 4}), 5);
  EXPECT_EQ(wake.kwpach, 5);
  const std::string text = ReadAll(dir / "RUN.IN");
  // The added WAKE2 must come before the standing one and carry NODEW=0, as another record follows
  // it; the standing one has NODEW=5 in the default run. The searched text stops partway through
  // that second record, so the rest of it is not compared here.
  EXPECT_NE(text.find(" &WAKE1 IDWAK=1 IFLXW=0 ITRFTZ=18 INTRW=1 &END\n     PATCH 1 WAKE\n"
                      " &WAKE2 KWPACH=5 KWSIDE=4 KWLINE=7 KWPAN1=0 KWPAN2=0 NODEW=0 INITIAL=1 &END\n"
                      " &WAKE2 KWPACH=1 KWSIDE=2"),
            std::string::npos);
  const InputReadBack records = ReadInputRecords(dir / "RUN.IN");
  ASSERT_EQ(records.error, "");
  EXPECT_EQ(records.Group("BINP5"), (std::vector<double>{3, 45.5}));
  EXPECT_EQ(records.Group("BINP6"), (std::vector<double>{1.0, 1.0, 5.0, 0.05, 0.05}));
  EXPECT_EQ(records.Group("BINP7"), (std::vector<double>{1.25, 13392.0}));
  EXPECT_EQ(records.Group("BINP8"), (std::vector<double>{2.5, -1.5, 0, 0, 0}));
  EXPECT_EQ(records.Group("BINP9"), (std::vector<double>{45.5, 1234.5, 60.25, 12.5, 0.0, -3.75}));
  EXPECT_EQ(records.Group("WAKE1"), (std::vector<double>{1, 0, 18, 1}));
  EXPECT_EQ(records.wakeName, "     PATCH 1 WAKE");
  // The count is asserted first because the next line dereferences the result of find, which would
  // be the end iterator if no WAKE2 had been read.
  ASSERT_EQ(records.groups.count("WAKE2"), 2u);
  EXPECT_EQ(records.groups.find("WAKE2")->second, (std::vector<double>{5, 4, 7, 0, 0, 0, 1}));
  EXPECT_EQ(records.Group("SECT1")[0], 910.0);  // 20 mean chords behind the origin

  // The first file's patches are the wing's, every patch mirrored.
  const test::PatchReadBack panel = test::ReadPatchFileAsPanelCode(PatchPart(dir / "RUN.IN", dir / "part.pch"));
  ASSERT_EQ(panel.patches.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    // The three patches of the first file change to 1, while the body's two keep the 2 that all
    // five have in the default run.
    EXPECT_EQ(panel.patches[i].idpat, i < 3 ? 1 : 2) << i;
    EXPECT_EQ(panel.patches[i].ipatsym, 1) << i;
  }
}

TEST_F(Assemble, FilesThatGiveNoPatchesAreLeftOut) {
  // The last listed file holds no patch: the end mark goes on the last
  // patch written all the same.
  WriteAll(dir / "EMPTY.PCH", "no patches here\n");
  // The file is written as EMPTY.PCH but listed in lower case, and must still be found: a missing
  // file would end the run with a message and 0, where this one is passed over and the wing's 3
  // patches are counted.
  EXPECT_EQ(WriteInputFile({dir / "WING.PCH", dir / "empty.pch"}, dir / "RUN.IN", InputFileRun{}, nullptr, {10, 4}),
            3);
  const test::PatchReadBack panel = test::ReadPatchFileAsPanelCode(PatchPart(dir / "RUN.IN", dir / "part.pch"));
  ASSERT_EQ(panel.error, "");
  ASSERT_EQ(panel.patches.size(), 3u);
  EXPECT_TRUE(panel.last);
  EXPECT_EQ(panel.patches[2].name, "A3 %%3");
  // The only section of A3 has 3 when the body file follows it, as in the default run; here it
  // closes the list and needs 5.
  EXPECT_EQ(panel.patches[2].tnods, (std::vector<int>{5}));
  EXPECT_EQ(ReadInputRecords(dir / "RUN.IN").error, "");
}

// A listed file that its reader refuses, wherever it stands in the list,
// ends the run after the reader's message: no input file is made without
// its part, and an older one stays as it was.
TEST_F(Assemble, ARefusedFileMakesNoInputFile) {
  // Cutting at the last &BPNODE leaves the third patch with its row of points but without the
  // record that closes its section, so the reader runs into the end of the file.
  WriteAll(dir / "CUT.PCH", ReadAll(dir / "WING.PCH").substr(0, ReadAll(dir / "WING.PCH").rfind("&BPNODE")));
  WriteAll(dir / "WORD.PCH", "  0 2    0    1    1CARD\n"
                             "    0.0000    0.0000    0.0000    1.0000    0.0000    0.0000    4    3    0    0\n"
                             "    1.0000       abc    3.0000\n"
                             "                                  3    0    0\n");
  struct Case {
    const char* what;
    std::vector<std::string> names;
    // The message for a file that cannot be opened gives the full path, the other two the bare
    // file name. The / binds tighter than the +, so the path is built before it is joined to the
    // text.
    std::string message;
  } cases[] = {
      {"a missing file last", {dir / "WING.PCH", dir / "GONE.PCH"}, "Unable to open " + dir / "GONE.PCH"},
      {"a cut file first", {dir / "CUT.PCH", dir / "WING.PCH"}, "Unexpected end of file in CUT.PCH"},
      {"a card file with a word in a row",
       {dir / "WING.PCH", dir / "WORD.PCH"},
       "WORD.PCH is defective: patch 1, section 1, row 1 (abc) is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written again for each case, so that a file replaced in one case cannot affect the next.
    WriteAll(dir / "RUN.IN", "older\n");
    script.Message(MsgResult::Ok, c.message);
    EXPECT_EQ(WriteInputFile(c.names, dir / "RUN.IN", InputFileRun{}, nullptr, {10, 4}), 0);
    EXPECT_EQ(ReadAll(dir / "RUN.IN"), "older\n");
    // Nothing may be left in the script: a message still pending means the refusal was never
    // shown.
    EXPECT_TRUE(script.Empty()) << script.Pending();
    EXPECT_EQ(script.LastMessage(), c.message);
  }
}

TEST_F(Assemble, NothingIsWrittenWithoutPatchesOrAFile) {
  script.Message(MsgResult::Ok, "No patches");
  // An empty list is refused before the output file is created, not after an empty one has been
  // made.
  EXPECT_EQ(WriteInputFile({}, dir / "RUN.IN", InputFileRun{}, nullptr, {10, 4}), 0);
  EXPECT_FALSE(fs::Exists(dir / "RUN.IN"));
  // The directory "none" does not exist, so the patches are read but the output cannot be opened.
  script.Message(MsgResult::Ok, "Unable to open " + dir / "none/RUN.IN");
  EXPECT_EQ(WriteInputFile(Files(), dir / "none/RUN.IN", InputFileRun{}, nullptr, {10, 4}), 0);
}

// An input file over an older one: each failing step of the replacement
// leaves the old file as it was and is said.
TEST_F(Assemble, AnInputFileReplacesAnOldOneWholeOrNotAtAll) {
  // Builds a function that puts the given words before a path, since the checker supplies the path
  // and needs the message expected for it.
  auto said = [](const char* what) { return [what](const std::string& p) { return what + p; }; };
  // The writer counts as successful only when all 5 patches were written. The output goes under
  // faults/, apart from the patch files it is made from.
  test::CheckReplacingWriters(
      dir / "faults/", {{"RUN.IN", [&](const std::string& p) { return WriteInputFile(Files(), p, {}, nullptr, {10, 4}) == 5; },
                        said("Unable to write "), said("Unable to replace ")}});
}

}  // namespace
}  // namespace vx
