#include "formats/patch_file.h"

#include <gtest/gtest.h>

#include <span>

#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "platform/script.h"
#include "platform/tests/esc_at_pump.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

Patch MakePatch(const std::string& name, std::vector<std::vector<Point3>> rows) {
  Patch p;
  p.name = name;
  for (auto& r : rows) p.sections.push_back({std::move(r)});
  return p;
}

bool Same(const Patch& a, const Patch& b) {
  if (a.name != b.name || a.SectionCount() != b.SectionCount()) return false;
  for (int s = 0; s < a.SectionCount(); ++s) {
    const auto &pa = a.sections[static_cast<size_t>(s)].points, &pb = b.sections[static_cast<size_t>(s)].points;
    if (pa.size() != pb.size()) return false;
    for (size_t i = 0; i < pa.size(); ++i)
      if (pa[i].x != pb[i].x || pa[i].y != pb[i].y || pa[i].z != pb[i].z) return false;
  }
  return true;
}

const char* kSectHead =
    " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n";

class PatchFile : public test::FileTest {
 protected:
  int Read(const std::string& text) {
    WriteAll(dir / "in.pch", text);
    return ReadPatchFile(dir / "in.pch", read);
  }
  std::vector<Patch> read;
};

// Esc while a long patch file is read (its lines pump a block at a time)
// stops the reading: nothing is read or said, and the busy state is gone
// afterwards.
TEST_F(PatchFile, EscStopsTheReadingWithNothingRead) {
  std::vector<Point3> row;
  for (int i = 0; i < 5000; ++i) row.push_back({i * 0.01, 1.0, 2.0});
  std::vector<Patch> set{MakePatch("long", {row, row})};
  ASSERT_EQ(WritePatchFile(dir / "long.pch", set, false, PatchForms::Namelist, 0, false, {10, 4}), 1);
  test::EscAtPump esc(3);
  EXPECT_EQ(ReadPatchFile(dir / "long.pch", read), 0);
  EXPECT_EQ(esc.pumps, 3);
  EXPECT_TRUE(read.empty());
  EXPECT_TRUE(Script::Get().Messages().empty());
  EXPECT_EQ(g_busy, 0);
  EXPECT_EQ(g_abortRequest, 0);
}

// The namelist form and its fixed-column twin, byte for byte, and the
// namelist form read back.
TEST_F(PatchFile, WritesBothFormsAndReadsTheNamelistBack) {
  std::vector<Patch> set{MakePatch("wing1", {{{1, 2, 3}, {4, 5, 6}}})};
  ASSERT_EQ(WritePatchFile(dir / "a.pch", set, false, PatchForms::Namelist, 0, false, {10, 4}), 1);
  EXPECT_EQ(set[0].name, "WING1");
  EXPECT_EQ(ReadAll(dir / "a.pch"),
            " &PATCH1 IREV=0, IDPAT=2, MAKE=0, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\n"
            "WING1\n"
            " &SECT1 STX=0.0, STY=0.0, STZ=0.0, SCALE=1.0, ALF=0.0, THETA=0.0, INMODE=4,\n"
            "  TNODS=3, TNPS=0, TINTS=0, &END\n"
            "    1.0000    2.0000    3.0000\n"
            "    4.0000    5.0000    6.0000\n"
            " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n"
            "\n");
  ASSERT_EQ(WritePatchFile(dir / "b.pch", set, false, PatchForms::FixedColumn, 0, false, {10, 4}), 1);
  EXPECT_EQ(ReadAll(dir / "b.pch"),
            "  0 2    0    1    1WING1\n"
            "    0.0000    0.0000    0.0000    1.0000    0.0000    0.0000    4    3    0    0\n"
            "    1.0000    2.0000    3.0000\n"
            "    4.0000    5.0000    6.0000\n"
            "                                  3    0    0\n"
            "\n");

  ASSERT_EQ(ReadPatchFile(dir / "a.pch", read), 1);
  EXPECT_TRUE(Same(read[0], set[0]));
  // The card form reads as the same patch, its flags taken from the patch
  // card.
  ASSERT_EQ(ReadPatchFile(dir / "b.pch", read), 1);
  EXPECT_TRUE(Same(read[0], set[0]));
  EXPECT_EQ(read[0].idpat, 2);
  EXPECT_TRUE(Script::Get().Messages().empty());

  // Both forms as a panel code reads them.
  EXPECT_TRUE(test::CheckPatchFile(dir / "a.pch", set));
  EXPECT_TRUE(test::CheckPatchFile(dir / "b.pch", set, PatchForms::FixedColumn, {10, 4}));
}

// TNODS on the last section of each patch; a set round-trips with names in
// capitals and coordinates rounded to the decimals.
TEST_F(PatchFile, LastSectionMarksAndRoundTrip) {
  std::vector<Patch> set{MakePatch("Nose", {{{0, 0, 0}, {1, 1, 1}}, {{2, 0.123456, 0}, {3, 1, -1}}}),
                         MakePatch("tail", {{{5, 5, 5}}})};
  ASSERT_EQ(WritePatchFile(dir / "s.pch", set, true, PatchForms::Namelist, -1, true, {9, 3}), 1);
  const std::string text = ReadAll(dir / "s.pch");
  EXPECT_NE(text.find("IREV=-1, IDPAT=1,"), std::string::npos);
  // Sections in order: TNODS 0, 3 (end of NOSE), 5 (end of the set).
  size_t at = 0;
  for (const char* want : {"TNODS=0", "TNODS=3", "TNODS=5"}) {
    size_t next = text.find("TNODS=", at);
    ASSERT_NE(next, std::string::npos);
    EXPECT_EQ(text.substr(next, 7), want);
    at = next + 1;
  }
  ASSERT_EQ(ReadPatchFile(dir / "s.pch", read), 2);
  set[0].sections[1].points[0].y = 0.123;  // rounded to 3 decimals
  EXPECT_TRUE(Same(read[0], set[0]));
  EXPECT_TRUE(Same(read[1], set[1]));
  EXPECT_TRUE(test::CheckPatchFile(dir / "s.pch", set, PatchForms::Namelist, {9, 3}));
  const test::PatchReadBack panel = test::ReadPatchFileAsPanelCode(dir / "s.pch");
  ASSERT_EQ(panel.patches.size(), 2u);
  EXPECT_TRUE(panel.last);
  EXPECT_EQ(panel.patches[0].irev, -1);
  EXPECT_EQ(panel.patches[0].idpat, 1);
  EXPECT_EQ(panel.patches[0].tnods, (std::vector<int>{0, 3}));
  EXPECT_EQ(panel.patches[1].tnods, (std::vector<int>{5}));

  // Nothing to write, or nowhere to write it: 0 and no file.
  std::vector<Patch> none;
  EXPECT_EQ(WritePatchFile(dir / "none.pch", none, false, 2, 0, false, {}), 0);
  EXPECT_EQ(WritePatchFile(dir / "no/such/dir.pch", set, false, 2, 0, false, {}), 0);
  EXPECT_TRUE(Script::Get().Messages().empty());
}

// Rows are "%*.*f%*.*f%*.*f". The namelist form's rows are read
// list-directed, value after value: a number as wide as its field or wider
// keeps one blank before it there. The card form's rows are read by the
// fields of the layout: a number that fills its field touches the one
// before it, as a panel code's F10.4 fields take it, and the program's own
// reader splits it at its sign or its second point. Both read back whole.
TEST_F(PatchFile, WideNumbersReadBackInEitherForm) {
  struct Case {
    Point3 point;
    const char *listed, *card;
  };
  const Case wide[] = {
      {{999999999.5, -123456789.1234, 1.5}, "999999999.5000 -123456789.1234    1.5000\n",
       "999999999.5000-123456789.1234    1.5000\n"},
      {{1.5, -999999999.5, 999999999.5}, "    1.5000 -999999999.5000 999999999.5000\n",
       "    1.5000-999999999.5000999999999.5000\n"},
      {{-12345.6789, 12345.6789, -1234.5678}, "-12345.6789 12345.6789 -1234.5678\n",  // 11, 10, 10 wide
       "-12345.678912345.6789-1234.5678\n"},
      {{-123.4567, 0.0, 99999.9999}, " -123.4567    0.0000 99999.9999\n", " -123.4567    0.000099999.9999\n"},
  };
  // Fields exactly as wide as their 10 columns: the card form is then
  // what a reader of fixed fields takes.
  const Case full[] = {
      {{99999.9999, -9999.9999, 12345.6789}, "99999.9999 -9999.9999 12345.6789\n", "99999.9999-9999.999912345.6789\n"},
      {{-1234.5678, 0.5, 10000.0}, "-1234.5678    0.5000 10000.0000\n", "-1234.5678    0.500010000.0000\n"},
  };
  for (const auto& [what, cases] : {std::pair{"wider", std::span<const Case>(wide)},
                                    std::pair{"as wide", std::span<const Case>(full)}}) {
    SCOPED_TRACE(what);
    std::vector<Point3> points;
    std::string listed, card;
    for (const Case& c : cases) points.push_back(c.point), listed += c.listed, card += c.card;
    std::vector<Patch> set{MakePatch("wide", {points})};
    ASSERT_EQ(WritePatchFile(dir / "w.pch", set, false, PatchForms::Namelist, 0, false, {10, 4}), 1);
    EXPECT_EQ(ReadAll(dir / "w.pch"),
              " &PATCH1 IREV=0, IDPAT=2, MAKE=0, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\n"
              "WIDE\n" +
                  std::string(kSectHead) + "  TNODS=3, TNPS=0, TINTS=0, &END\n" + listed +
                  " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n"
                  "\n");
    ASSERT_EQ(ReadPatchFile(dir / "w.pch", read), 1);
    EXPECT_TRUE(Same(read[0], set[0]));
    EXPECT_TRUE(test::CheckPatchFile(dir / "w.pch", set));
    ASSERT_EQ(WritePatchFile(dir / "c.pch", set, false, PatchForms::FixedColumn, 0, false, {10, 4}), 1);
    EXPECT_NE(ReadAll(dir / "c.pch").find("    0    0\n" + card + "       "), std::string::npos);
    if (cases.data() == full) {
      EXPECT_TRUE(test::CheckPatchFile(dir / "c.pch", set, PatchForms::FixedColumn, {10, 4}));
    }
  }
  EXPECT_TRUE(Script::Get().Messages().empty());
}

TEST_F(PatchFile, AppendNumbersNamesAndLeavesRecords) {
  std::vector<Patch> set{MakePatch("a", {{{1, 1, 1}}}), MakePatch("b", {{{2, 2, 2}}})};
  std::FILE* f = std::fopen((dir / "app.in").c_str(), "w");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(AppendPatches(f, set, false, 1, false, PatchForms::Namelist, 7, {10, 4}), 2);
  std::fclose(f);
  const std::string text = ReadAll(dir / "app.in");
  EXPECT_NE(text.find("IPATSYM=1, IPATCOP=0, &END\nA %%7\n"), std::string::npos);
  EXPECT_NE(text.find("&END\nB %%8\n"), std::string::npos);
  EXPECT_EQ(set[0].name, "a");
  const test::PatchReadBack panel = test::ReadPatchFileAsPanelCode(dir / "app.in");
  EXPECT_TRUE(test::CheckPatchFile(dir / "app.in", {{"A %%7", {1}}, {"B %%8", {1}}}));
  ASSERT_EQ(panel.patches.size(), 2u);
  EXPECT_EQ(panel.patches[1].ipatsym, 1);
  EXPECT_EQ(panel.patches[1].irev, 0);
}

TEST_F(PatchFile, WakeRecords) {
  std::FILE* f = std::fopen((dir / "w.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::string name = "prop";
  PutWake1(f, 1, 0, 1, 2, name, PatchForms::Namelist);
  PutWake2(f, 3, 2, 1, 1, 0, PatchForms::Namelist);
  PutWake1(f, 1, 0, 1, 2, name, PatchForms::FixedColumn);
  PutWake2(f, 3, 2, 1, 0, 0, PatchForms::FixedColumn);
  PutWake2(f, 3, 2, 1, 0, 0, 7);  // no such form: nothing
  std::fclose(f);
  EXPECT_EQ(name, "PROP");
  EXPECT_EQ(ReadAll(dir / "w.txt"),
            " &WAKE1 IDWAK=1, IFLXW=0, ITRFTZ=1, INTRW=2, &END\n   PROP\n"
            " &WAKE2 KWPACH=3, KWSIDE=2, KWLINE=1, KWPAN1=0, KWPAN2=0, NODEW=5, INITIAL=0, &END\n"
            "    1    0    1    2PROP\n"
            "    3    2    1    0    0    4    0    1    0  0.000000\n");
}

// How the reader takes records: joined lines, breaks inside a section,
// other INMODEs, long names, and records outside any patch.
TEST_F(PatchFile, ReaderRecords) {
  const std::string longName(90, 'n');
  const std::string text =
      " &PATCH1 IREV=0, IDPAT=2,\n MAKE=0, KCOMP=1, KASS=1, IPATSYM=0,\n IPATCOP=0, &END\n" + longName + "\n" +
      " &SECT1 STX=0.0, STY=0.0,\n STZ=0.0, SCALE=1.0, ALF=0.0,\n THETA=0.0, INMODE=4, TNODS=0, TNPS=0, TINTS=0, &END\n"
      "1 2 3\n"
      " &BPNODE TNODE=1, TNPC=0, TINTC=0, &END\n"
      "4 5 6 and what follows a row's three numbers\n"
      "-1.5 2 0\n"
      " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n" +
      std::string(kSectHead) + "  TNODS=3, TNPS=0, TINTS=0, &END\n"
      "7 8 9\n10 11 12\nlabel\n13 14 15\n"
      " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n"
      // A wake's section after the last section belongs to no patch.
      + std::string(kSectHead) + "  TNODS=5, TNPS=0, TINTS=0, &END\n1 1 1\n"
      " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n";
  ASSERT_EQ(Read(text), 1);
  const Patch& p = read[0];
  EXPECT_EQ(p.name, std::string(78, 'n'));
  ASSERT_EQ(p.SectionCount(), 2);
  ASSERT_EQ(p.sections[0].PointCount(), 3);
  EXPECT_EQ(p.sections[0].points[1].x, 4.0);
  EXPECT_EQ(p.sections[0].points[1].z, 6.0);
  EXPECT_EQ(p.sections[0].points[2].x, -1.5);
  EXPECT_EQ(p.sections[1].points[2].x, 13.0);  // "label" holds no digit: not a row

  EXPECT_EQ(Read("no patch here\n1 2 3\n"), 0);
  EXPECT_TRUE(Script::Get().Messages().empty());
}

// Rows of other programs keep no blank before a number that fills its
// field: the fields touch and still read as the numbers written.
TEST_F(PatchFile, TouchingFieldsReadBack) {
  const std::string head = " &PATCH1 IREV=0, IDPAT=2, &END\nBIG\n" + std::string(kSectHead) +
                           "  TNODS=3, TNPS=0, TINTS=0, &END\n";
  const std::string end = " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n";
  ASSERT_EQ(Read(head + "    0.0000-1000.0000-1000.0000\n    1.000010000.0000   -0.5000\n-100.00-100.00-100.00\n" +
                 end),
            1);
  const auto& pts = read[0].sections[0].points;
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[0].x, 0.0);
  EXPECT_EQ(pts[0].y, -1000.0);
  EXPECT_EQ(pts[0].z, -1000.0);
  EXPECT_EQ(pts[1].y, 10000.0);
  EXPECT_EQ(pts[1].z, -0.5);
  EXPECT_EQ(pts[2].z, -100.0);
  EXPECT_TRUE(Script::Get().Messages().empty());
}

// Every way a file is refused: nothing is kept and the message names it.
TEST_F(PatchFile, RefusedFiles) {
  const std::string head = " &PATCH1 IREV=0, &END\nP\n";
  const std::string sect = std::string(kSectHead) + "  TNODS=0, TNPS=0, TINTS=0, &END\n";
  const std::string last = std::string(kSectHead) + "  TNODS=3, TNPS=0, TINTS=0, &END\n";
  const std::string end = " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n";
  const std::string good = head + sect + "1 2 3\n4 5 6\n" + end;
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"shorter later section", good + last + "1 2 3\n" + end, "Section count mismatch in in.pch"},
      {"longer later section", good + last + "1 2 3\n4 5 6\n7 8 9\n" + end, "Section count mismatch in in.pch"},
      {"cut inside a record", good + std::string(kSectHead) + "  TNODS=3, TNPS=0,", "Unexpected end of file in in.pch"},
      {"cut inside a section", good + last + "1 2 3\n4 5", "Unexpected end of file in in.pch"},
      // Values that are no coordinates, whatever the row counts.
      {"nan row", good + last + "1 2 3\nnan nan nan\n" + end,
       "in.pch is defective: patch 1, section 2, row 2 (nan, nan, nan) is not a number within +/-1e+09"},
      {"infinities", head + sect + "inf -inf 1e308\n" + end,
       "in.pch is defective: patch 1, section 1, row 1 (inf, -inf, 1e+308) is not a number within +/-1e+09"},
      {"too large for a double", head + sect + "1 1e999 1\n" + end,
       "in.pch is defective: patch 1, section 1, row 1 (1, inf, 1) is not a number within +/-1e+09"},
      {"two points", head + sect + "1 1.2.3 1\n" + end, "in.pch is defective: patch 1, section 1, row 1 (1.2.3) is not a number"},
      {"beyond any aircraft", good + last + "1 2 3\n4 5 2e9\n" + end,
       "in.pch is defective: patch 1, section 2, row 2 (4, 5, 2e+09) is not a number within +/-1e+09"},
      // Sections that end with no rows: a first one of another INMODE, and
      // one opened while a break record (TNODE other than 3) left the first
      // without its row length.
      {"rows of another INMODE",
       head + " &SECT1 INMODE=3, TNODS=0, &END\n1 2 3\n" + end + last + "1 2 3\n" + end,
       "in.pch is defective: patch 1, section 1 has no rows"},
      {"first section not ended", head + sect + "1 2 3\n4 5 6\n &BPNODE TNODE=2, TNPC=0, TINTC=0, &END\n" +
                                      last + "1 2 3\n4 5 6\n" + end,
       "in.pch is defective: patch 1, section 2 has no rows"},
      {"later section not ended", good + sect + "1 2 3\n &BPNODE TNODE=1, &END\n" + last + "1 2 3\n4 5 6\n" + end,
       "Section count mismatch in in.pch"},
      // A file that ends after a section not marked as its patch's last
      // was cut off there.
      {"cut after a section that is not the last", good, "Unexpected end of file in in.pch"},
      {"cut after a later section", good + sect + "1 2 3\n4 5 6\n" + end, "Unexpected end of file in in.pch"},
      // Rows short of a number or holding a word: nothing is filled with
      // zeros or passed over.
      {"one number", head + sect + "1.0\n" + end, "in.pch is defective: patch 1, section 1, row 1 holds fewer than 3 numbers"},
      {"two numbers", good + last + "1 2 3\n1.0 1.0\n" + end,
       "in.pch is defective: patch 1, section 2, row 2 holds fewer than 3 numbers"},
      {"dashes", head + sect + "- - -\n" + end, "in.pch is defective: patch 1, section 1, row 1 (-) is not a number"},
      {"a word", head + sect + "1 abc 3\n" + end, "in.pch is defective: patch 1, section 1, row 1 (abc) is not a number"},
      {"commas", head + sect + "4,5,6\n" + end, "in.pch is defective: patch 1, section 1, row 1 (4,5,6) is not a number"},
      // Flags that hold no integer are neither 0 nor a digit found further on.
      {"IREV inf", " &PATCH1 IREV=inf, &END\nP\n" + sect + "1 2 3\n" + end,
       "in.pch is defective: patch 1, IREV (inf) is not a number"},
      {"IREV word", " &PATCH1 IREV=-x12, &END\nP\n", "in.pch is defective: patch 1, IREV (-x12) is not a number"},
      {"IREV too large", " &PATCH1 IREV=1e999, &END\nP\n", "in.pch is defective: patch 1, IREV (1e999) is not a number"},
      {"IDPAT word", " &PATCH1 IDPAT=abc, &END\nP\n", "in.pch is defective: patch 1, IDPAT (abc) is not a number"},
      {"IPATSYM fraction", " &PATCH1 IPATSYM=1.5, &END\nP\n",
       "in.pch is defective: patch 1, IPATSYM (1.5) is not a number"},
      {"TNODS inf", head + std::string(kSectHead) + "  TNODS=inf, TNPS=0, TINTS=0, &END\n1 2 3\n" + end,
       "in.pch is defective: patch 1, section 1, TNODS (inf) is not a number"},
      {"INMODE empty", head + " &SECT1 INMODE=, TNODS=3, &END\n1 2 3\n" + end,
       "in.pch is defective: patch 1, section 1, INMODE (nothing) is not a number"},
      {"TNODE word", good + last + "1 2 3\n4 5 6\n &BPNODE TNODE=x3, &END\n",
       "in.pch is defective: patch 1, section 2, TNODE (x3) is not a number"},
      {"empty", "", "in.pch is empty"},
      {"blank", " \n\n", "in.pch is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script::Get().Clear();
    Script::Get().Message();
    read.push_back(Patch{});
    EXPECT_EQ(Read(c.text), 0);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(Script::Get().LastMessage(), c.message);
  }
  Script::Get().Message();
  EXPECT_EQ(ReadPatchFile(dir / "missing.pch", read), 0);
  EXPECT_EQ(Script::Get().LastMessage(), "Unable to open " + dir.path() + "missing.pch");
}

// The fixed-column form as its layout lays it out, written by hand: a
// skeleton wing (break cards inside its sections, TNODS 2, the tip as a
// patch2 card of no sections), a prop disk's faces with the wake group
// after them (no patch of its own), and faults in each card, each refused
// naming the file and the field.
TEST_F(PatchFile, CardFormReadsCardByCard) {
  const std::string sect0 = "    0.0000    0.0000    0.0000    1.0000    0.0000    0.0000    4    0    2    0\n";
  const std::string sect3 = "    0.0000    0.0000    0.0000    1.0000    0.0000    0.0000    4    3    0    2\n";
  const std::string brk = "                                  1    4    0\n";
  const std::string end = "                                  3    0    0\n";
  const std::string skeleton = "  0 1    0    1    1WING\n" + sect0 + "    1.0000    2.0000    3.0000\n" + brk +
                               "    4.0000    5.0000    6.0000\n" + end + sect3 +
                               "    1.0000    2.0000    4.0000\n" + brk + "    4.0000    5.0000    7.0000\n" + end +
                               "  0 1    1    1    1  TIP\n  0 1    3    3    3\n";
  ASSERT_EQ(Read(skeleton), 2);
  EXPECT_TRUE(Same(read[0], MakePatch("WING", {{{1, 2, 3}, {4, 5, 6}}, {{1, 2, 4}, {4, 5, 7}}})));
  EXPECT_EQ(read[0].idpat, 1);
  EXPECT_EQ(read[1].name, "TIP");
  EXPECT_EQ(read[1].SectionCount(), 0);

  const std::string wake = "    1    1    0    1PROP DISK WAKE\n"
                           "    1    4    1    0    0    4    0    1    0  0.000000\n"
                           "  400.0000    0.0000    0.0000    1.0000    0.0000    0.0000    4    3   20    3\n";
  const std::string disk = " -1 1    0    1    1  PROP DISK FORE FACE\n" + sect3 + "  -12.0000 -100.0000-1000.0000\n" +
                           end + "  0 1    0    1    1  PROP DISK AFT FACE\n" + sect3 +
                           "   12.0000 -100.0000-1000.0000\n" + end + wake;
  ASSERT_EQ(Read(disk), 2);
  EXPECT_TRUE(Same(read[0], MakePatch("PROP DISK FORE FACE", {{{-12, -100, -1000}}})));
  EXPECT_EQ(read[0].irev, -1);
  EXPECT_EQ(read[1].irev, 0);
  // A patch of no sections before another, as a writer may write one.
  ASSERT_EQ(Read("  0 2    0    1    1EMPTY\n\n  0 2    0    1    1P\n" + sect3 + "1 2 3\n" + end + "\n"), 2);
  EXPECT_EQ(read[0].SectionCount(), 0);
  EXPECT_EQ(read[1].SectionCount(), 1);
  // A patch card of no name is as short as a patch2 card; the MAKE flag of
  // the patch card before it tells them apart: after MAKE 0 (every patch
  // the writer writes) it opens a patch of its own, sections and all.
  const std::vector<Patch> nameless{MakePatch("", {{{1, 2, 3}, {4, 5, 6}}}), MakePatch("", {{{7, 8, 9}, {1, 1, 1}}})};
  for (const int form : {PatchForms::FixedColumn, PatchForms::Namelist}) {
    SCOPED_TRACE(form);
    std::vector<Patch> written = nameless;
    ASSERT_EQ(WritePatchFile(dir / "nameless.pch", written, true, form, 0, false, {10, 4}), 1);
    ASSERT_EQ(ReadPatchFile(dir / "nameless.pch", read), 2);
    EXPECT_TRUE(Same(read[0], nameless[0]));
    EXPECT_TRUE(Same(read[1], nameless[1]));
  }
  ASSERT_EQ(Read("  0 2    0    1    1\n  0 2    0    1    1\n" + sect3 + "1 2 3\n" + end), 2);
  EXPECT_EQ(read[0].SectionCount(), 0);
  EXPECT_EQ(read[1].SectionCount(), 1);
  // A bare section after the tip, as a wing region's skeleton ends, is
  // read as the tip patch's section, as in the namelist form; cards after
  // a closed patch that no patch card opens belong to no patch.
  ASSERT_EQ(Read(skeleton + sect3 + "    9.0000    9.0000    9.0000\n" + end), 2);
  EXPECT_TRUE(Same(read[1], MakePatch("TIP", {{{9, 9, 9}}})));
  ASSERT_EQ(Read(skeleton.substr(0, skeleton.find("  0 1    1")) + "1 2 3\n" + sect3), 1);
  EXPECT_TRUE(Script::Get().Messages().empty());

  const std::string head = "  0 2    0    1    1P\n";
  const std::string good = head + sect0 + "1 2 3\n4 5 6\n" + end;
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"shorter later section", good + sect3 + "1 2 3\n" + end, "Section count mismatch in in.pch"},
      {"cut after a section that is not the last", good, "Unexpected end of file in in.pch"},
      {"cut inside a section", good + sect3 + "1 2 3\n", "Unexpected end of file in in.pch"},
      {"STX a word", head + "    x.0000" + sect0.substr(10), "in.pch is defective: patch 1, section 1, STX (x.0000) is not a number"},
      {"TNODS a fraction", head + sect0.substr(0, 65) + "  0.5" + sect0.substr(70),
       "in.pch is defective: patch 1, section 1, TNODS (0.5) is not a number"},
      {"section card cut short", head + sect0.substr(0, 66) + "\n", "in.pch is defective: patch 1, section 1, TNODS (nothing) is not a number"},
      {"a field too many", head + sect0.substr(0, 80) + "    7\n1 2 3\n" + end,
       "in.pch is defective: patch 1, section 1, the section card holds more than its 10 fields"},
      {"TNODE a word", good + sect3 + "1 2 3\n4 5 6\n" + std::string(34, ' ') + "x    0    0\n",
       "in.pch is defective: patch 1, section 2, TNODE (x) is not a number"},
      {"a word in a row", head + sect3 + "1 abc 3\n" + end, "in.pch is defective: patch 1, section 1, row 1 (abc) is not a number"},
      {"a row past any aircraft", head + sect3 + "1 2 2e9\n" + end,
       "in.pch is defective: patch 1, section 1, row 1 (1, 2, 2e+09) is not a number within +/-1e+09"},
      {"patch2 card of a word", "  0 1    1    1    1  TIP\n  0 1    x    3    3\n",
       "in.pch is defective: patch 1, TNODS (x) is not a number"},
      {"first patch card of a decimal comma", "  0 2    0  1,5    1P\n" + sect3 + "1 2 3\n" + end,
       "in.pch is defective: patch 1, KCOMP (1,5) is not a number"},
      {"later patch card of a touching sign", good + sect3 + "1 2 3\n4 5 6\n" + end + "\n  0 2  0-1    1    1Q\n",
       "in.pch is defective: patch 2, MAKE (0-1) is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script::Get().Clear();
    Script::Get().Message();
    EXPECT_EQ(Read(c.text), 0);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(Script::Get().LastMessage(), c.message);
  }
}

// A file in the card form cut off anywhere reads as whole patches or is
// refused, as the namelist form is.
TEST_F(PatchFile, CardFormCutAnywhereNoHalfReadPatch) {
  std::vector<Patch> set{MakePatch("a", {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {1, 1, 1}}}),
                         MakePatch("b", {{{2, 2, 2}, {3, 3, 3}}})};
  ASSERT_EQ(WritePatchFile(dir / "whole.pch", set, true, PatchForms::FixedColumn, 0, false, {10, 4}), 1);
  const std::string whole = ReadAll(dir / "whole.pch");
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    Script::Get().Clear();
    Script::Get().Message();
    const int n = Read(whole.substr(0, cut));
    Script::Get().Clear();
    EXPECT_EQ(static_cast<int>(read.size()), n);
    for (const Patch& p : read) {
      for (const PatchSection& s : p.sections) EXPECT_EQ(s.PointCount(), p.sections[0].PointCount());
      if (!p.sections.empty()) {
        EXPECT_EQ(p.SectionCount(), &p == &read.front() ? 2 : 1);
      }
    }
  }
  ASSERT_EQ(Read(whole), 2);
  EXPECT_TRUE(Same(read[0], MakePatch("A", {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {1, 1, 1}}})));
}

// A file cut off anywhere reads as whole patches or not at all: never a
// patch whose rows differ in length or lack their closing record.
TEST_F(PatchFile, CutAnywhereNoHalfReadPatch) {
  std::vector<Patch> set{MakePatch("a", {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {1, 1, 1}}}),
                         MakePatch("b", {{{2, 2, 2}, {3, 3, 3}}})};
  ASSERT_EQ(WritePatchFile(dir / "whole.pch", set, true, PatchForms::Namelist, 0, false, {10, 4}), 1);
  const std::string whole = ReadAll(dir / "whole.pch");
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    Script::Get().Clear();
    Script::Get().Message();
    const int n = Read(whole.substr(0, cut));
    const bool told = Script::Get().Messages().size() == 1;
    Script::Get().Clear();
    EXPECT_EQ(static_cast<int>(read.size()), n);
    if (told) {
      EXPECT_EQ(n, 0);
    }
    for (const Patch& p : read) {
      for (const PatchSection& s : p.sections) EXPECT_EQ(s.PointCount(), p.sections[0].PointCount());
      if (&p != &read.back()) {
        EXPECT_EQ(p.SectionCount(), 2);
      }
    }
    // The last patch read holds every section it was written with (or,
    // cut after its name line, none): never the first sections alone.
    if (!read.empty() && !read.back().sections.empty()) {
      EXPECT_EQ(read.back().SectionCount(), read.size() == 1 ? 2 : 1);
    }
    // Cut between the last patch's first section record and its closing
    // "&END": refused, not half-read. (Cut after its name line, it is a
    // patch of no sections, as a writer may write one.)
    if (cut > whole.find(" &SECT1", whole.find("B\n")) + 1 && cut < whole.rfind("&END") + 4) {
      EXPECT_EQ(n, 0);
    }
  }
  EXPECT_EQ(Read(whole), 2);
  EXPECT_TRUE(test::CheckPatchFile(dir / "whole.pch", set));
}

// The namelist check itself refuses what a panel code would refuse or
// misread, so that a writer fault cannot pass it.
TEST_F(PatchFile, NamelistCheckRefusesBrokenFiles) {
  std::vector<Patch> set{MakePatch("p", {{{1, 2, 3}, {4, 5, 6}}})};
  ASSERT_EQ(WritePatchFile(dir / "good.pch", set, false, PatchForms::Namelist, 0, false, {10, 4}), 1);
  const std::string good = ReadAll(dir / "good.pch");
  ASSERT_TRUE(test::CheckPatchFile(dir / "good.pch", set));
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"unknown name", replaced("TNODS=3", "TNODES=3")},
      {"record without &END", replaced("IPATCOP=0, &END", "IPATCOP=0,")},
      {"text in a row", replaced("4.0000", "4.00x0")},
      {"row short of a value", replaced("    5.0000    6.0000", "    5.0000")},
      {"cut inside a section", good.substr(0, good.find(" &BPNODE"))},
      {"records out of order", replaced(" &PATCH1", " &SECT1")},
      {"no name line", good.substr(0, good.find("P\n")) + good.substr(good.find("P\n") + 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(dir / "bad.pch", c.text);
    EXPECT_FALSE(test::CheckPatchFile(dir / "bad.pch", set));
  }
  // A right file of other counts or values fails too.
  std::vector<Patch> other{MakePatch("p", {{{1, 2, 3}, {4, 5, 6.0002}}})};
  EXPECT_FALSE(test::CheckPatchFile(dir / "good.pch", other));
  EXPECT_FALSE(test::CheckPatchFile(dir / "good.pch", {{"P", {3}}}));
  EXPECT_FALSE(test::CheckPatchFile(dir / "good.pch", {{"Q", {2}}}));
  // The card form read with the card layouts: a row shifted by two columns
  // reads other values.
  std::vector<Patch> cards{MakePatch("p", {{{1.2345, 2.5, 3.75}, {4, 5, 6}}})};
  ASSERT_EQ(WritePatchFile(dir / "card.pch", cards, false, PatchForms::FixedColumn, 0, false, {10, 4}), 1);
  ASSERT_TRUE(test::CheckPatchFile(dir / "card.pch", cards, PatchForms::FixedColumn, {10, 4}));
  std::string card = ReadAll(dir / "card.pch");
  card.insert(card.find("    1.2345"), "  ");
  WriteAll(dir / "card.pch", card);
  EXPECT_FALSE(test::CheckPatchFile(dir / "card.pch", cards, PatchForms::FixedColumn, {10, 4}));
}

TEST(PatchRecords, FindKeywordAndLineJoining) {
  EXPECT_EQ(FindKeyword(" &BPNODE TNODE=3, TNPC=0", "TNODE"), 15);
  EXPECT_EQ(FindKeyword("TNODE=1", "TNODS"), 0);
  EXPECT_EQ(FindKeyword("tnode=1", "TNODE"), 0);

  // A record longer than its buffer keeps 255 characters and swallows its
  // continuation lines; the row after it is read as a row.
  const std::string text = " &SECT1 " + std::string(200, 'x') + "\n" + std::string(200, 'y') + "\nTNODS=3, &END\n1 2 3\n\n";
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs(text.c_str(), f);
  std::rewind(f);
  std::string line;
  EXPECT_EQ(ReadPatchLine(f, line), 255);
  EXPECT_EQ(ReadPatchLine(f, line), 5);
  EXPECT_EQ(line, "1 2 3");
  EXPECT_EQ(ReadPatchLine(f, line), 0);
  EXPECT_EQ(ReadPatchLine(f, line), PatchLineEnd);
  std::fclose(f);
}

TEST(PatchRecords, CopyAndFree) {
  Patch a = MakePatch("x", {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {1, 1, 1}}});
  Patch b;
  CopyPatch(a, b);
  EXPECT_TRUE(Same(a, b));
  a.sections[0].points[0].x = 99;
  EXPECT_EQ(b.sections[0].points[0].x, 1.0);
  FreePatch(b);
  EXPECT_EQ(b.SectionCount(), 0);
  EXPECT_EQ(b.name, "x");
}

TEST(PatchRecords, MatchEdgePoints) {
  // Equal lists pairing one to one stay as they are.
  std::vector<Point3> a{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  std::vector<Point3> b{{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}};
  const auto a0 = a, b0 = b;
  EXPECT_EQ(MatchEdgePoints(a, b), 4);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(a[i].x, a0[i].x);
    EXPECT_EQ(b[i].x, b0[i].x);
  }

  // B has one interior point more: the leftover B point (x 2.1, nearest to
  // A's x 2) repeats that A point, and n is B's count.
  a = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  b = {{0, 1, 0}, {1, 1, 0}, {1.9, 1, 0}, {2.1, 1, 0}, {3, 1, 0}};
  EXPECT_EQ(MatchEdgePoints(a, b), 5);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[2].x, 2.0);
  EXPECT_EQ(a[3].x, 2.0);
  EXPECT_EQ(a[4].x, 3.0);
  EXPECT_EQ(b[3].x, 2.1);

  // Too short to be an edge.
  std::vector<Point3> one{{0, 0, 0}};
  EXPECT_EQ(MatchEdgePoints(one, b), 0);
}

// The flags of each patch record are kept as read (defaults when a record
// omits them) and written back patch by patch.
TEST_F(PatchFile, FlagsAreReadAndWrittenPerPatch) {
  const std::string sect = std::string(kSectHead) + "  TNODS=3, TNPS=0, TINTS=0, &END\n    1.0    2.0    3.0\n"
                           " &BPNODE TNODE=3, TNPC=0, TINTC=0, &END\n";
  ASSERT_EQ(Read(" &PATCH1 IREV=-1, IDPAT=1, MAKE=0, KCOMP=1, KASS=1, IPATSYM=1, IPATCOP=0, &END\nin\n" + sect +
                 " &PATCH1 MAKE=0, KCOMP=1, &END\nbare\n" + sect +
                 " &PATCH1 IDPAT=2, IREV=0, IPATSYM=0, &END\nplain\n" + sect),
            3);
  struct Flags {
    int irev, idpat, ipatsym;
  };
  const Flags want[] = {{-1, 1, 1}, {0, 2, 0}, {0, 2, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read[static_cast<size_t>(i)].irev, want[i].irev) << i;
    EXPECT_EQ(read[static_cast<size_t>(i)].idpat, want[i].idpat) << i;
    EXPECT_EQ(read[static_cast<size_t>(i)].ipatsym, want[i].ipatsym) << i;
  }
  Patch copy;
  CopyPatch(read[0], copy);
  EXPECT_EQ(copy.irev, -1);
  EXPECT_EQ(copy.ipatsym, 1);

  ASSERT_EQ(WritePatchFileOwnFlags(dir / "own.pch", read, false, PatchForms::Namelist, {10, 4}), 1);
  const std::string text = ReadAll(dir / "own.pch");
  EXPECT_NE(text.find(" &PATCH1 IREV=-1, IDPAT=1, MAKE=0, KCOMP=1, KASS=1, IPATSYM=1, IPATCOP=0, &END\nIN\n"),
            std::string::npos);
  EXPECT_NE(text.find(" &PATCH1 IREV=0, IDPAT=2, MAKE=0, KCOMP=1, KASS=1, IPATSYM=0, IPATCOP=0, &END\nBARE\n"),
            std::string::npos);
  EXPECT_TRUE(test::CheckPatchFile(dir / "own.pch", {{"IN", {1}}, {"BARE", {1}}, {"PLAIN", {1}}}));
  // The whole-set writer still sets the flags it is given.
  ASSERT_EQ(WritePatchFile(dir / "set.pch", read, false, PatchForms::Namelist, 0, false, {10, 4}), 1);
  EXPECT_EQ(ReadAll(dir / "set.pch").find("IREV=-1"), std::string::npos);

  script.Message(MsgResult::Ok, "Unable to open");
  EXPECT_EQ(WritePatchFileOwnFlags(dir / "no/such/own.pch", read, false, PatchForms::Namelist, {10, 4}), 0);
}

}  // namespace
}  // namespace vx
