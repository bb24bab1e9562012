/*
 * Tests patch lists, text files whose names stand between a line starting "@pat" and the next "@"
 * line, and the joining of patch files into one. List reading, list writing and combining are
 * first called directly, then the combine command takes the same path with its file choices and
 * messages scripted. The script is filled before the call that uses it, so the order of script
 * lines follows the order of the questions. Files are real ones in the fixture's directory, and
 * results are compared byte for byte.
 */
#include "mesh/patch_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "display/command_context.h"
#include "formats/patch_file.h"
#include "formats/tests/patch_check.h"
#include "formats/tests/test_files.h"
#include "mesh/commands.h"
#include "platform/file_faults.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::ReadAll;
using test::WriteAll;

// Lists the test directory as it stands, so that a comparison also catches a file that should not
// be there.
class PatchList : public test::FileTest {
 protected:
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; without the sort the comparison with a literal list
    // could fail by chance.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(PatchList, NamesComeOnlyAfterTheStartUpToTheFirstAtLine) {
  const std::string longName = "/some/where/" + std::string(200, 'n') + ".pch";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> names;
  };
  // The texts also fix the line rules: blanks and a carriage return around a name are dropped,
  // blank lines are skipped, the end of the file ends a list, and "@patches" starts one just as
  // "@pat" does. In the third text the second "@pat" block is not read, so b is missing.
  const Case cases[] = {
      {"names before the start", "a.pch\nb.pch\n@pat\n", {}},
      {"no end line", "@title\nx\n@pat\na.pch\n b.pch \r\n\n  \nc\n", {"a.pch", "b.pch", "c"}},
      {"the first @ line ends", "@pat\na\n@wake\nw\n@pat\nb\n@end\n", {"a"}},
      {"a name twice", "@patches\na\na\n@end\nafter\n", {"a", "a"}},
      {"long names whole", "@pat\n" + longName + "\n@end\n", {longName}},
      {"no start at all", "a\n@end\n", {}},
  };
  for (const Case& c : cases) {
    WriteAll(dir / "l.pal", c.text);
    // The old entry must be gone afterwards: reading replaces the vector's contents, even when the
    // list yields no names.
    std::vector<std::string> names{"old"};
    EXPECT_EQ(ReadPatchListNames(dir / "l.pal", names), static_cast<int>(c.names.size())) << c.what;
    EXPECT_EQ(names, c.names) << c.what;
  }
  std::vector<std::string> names{"old"};
  // A file that is not there gives -1, which tells it from a list without names, which gives 0.
  EXPECT_EQ(ReadPatchListNames(dir / "none.pal", names), -1);
  EXPECT_TRUE(names.empty());
}

// A name is a file's path: one longer than a path holds is never cut to
// another file's name; the list is refused at its line, the names before it
// not taken either.
TEST_F(PatchList, ANameTooLongForAPathRefusesTheList) {
  // "/d/" and ".pch" take 7 characters, so filling with the limit less 7 lands exactly on the
  // limit, and less 6 goes one over.
  const std::string longest = "/d/" + std::string(PatchListLineLength - 7, 'n') + ".pch";
  const std::string tooLong = "/d/" + std::string(PatchListLineLength - 6, 'n') + ".pch";
  ASSERT_EQ(longest.size(), PatchListLineLength);
  struct Case {
    const char* what;
    std::string text;
    int result;
    int line;  // of the refused name, 0 when taken
    std::vector<std::string> names;
  };
  // The length counts after trimming, so blanks and the carriage return do not push the longest
  // name over. Line numbers start at 1 and count from the top of the file: "@pat" is 1, a.pch is 2
  // and the long name is 3.
  const Case cases[] = {
      {"the longest name, blanks around it", "@pat\n   " + longest + "  \r\n@end\n", 1, 0, {longest}},
      {"one character more", "@pat\na.pch\n" + tooLong + "\n@end\n", PatchListNameTooLong, 3, {}},
      {"a line far past any path", "@x\n@pat\n" + std::string(100000, 'q') + "\n", PatchListNameTooLong, 3, {}},
      {"a long line after the end is not read", "@pat\na\n@end\n" + tooLong + "\n", 1, 0, {"a"}},
  };
  for (const Case& c : cases) {
    WriteAll(dir / "l.pal", c.text);
    std::vector<std::string> names{"old"};
    int line = 0;
    EXPECT_EQ(ReadPatchListNames(dir / "l.pal", names, &line), c.result) << c.what;
    EXPECT_EQ(line, c.line) << c.what;
    EXPECT_EQ(names, c.names) << c.what;
  }
  EXPECT_EQ(LongListNameMessage(dir / "l.pal", 3),
            "Line 3 of " + fs::ShownName(dir / "l.pal") + " names a file of more than 254 characters");
}

TEST_F(PatchList, WrittenListsReadBack) {
  // The vector is changed by the call: the file part of each name goes to small letters, the
  // directory stays as given. The list's own extension is replaced, so set.txt becomes set.PAL.
  std::vector<std::string> names{dir / "Wing.PCH", "BODY"};
  script.Message(MsgResult::Ok, "2 patches written to " + dir / "set.PAL");
  ASSERT_EQ(WritePatchList(dir / "set.txt", names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{dir / "wing.pch", "body"}));
  EXPECT_EQ(ReadAll(dir / "set.PAL"), "@pat\n" + dir / "wing.pch" + "\nbody\n@end\n");
  std::vector<std::string> read;
  EXPECT_EQ(ReadPatchListNames(dir / "set.PAL", read), 2);
  EXPECT_EQ(read, names);

  script.Message(MsgResult::Ok, "Failed to open PAL file");
  EXPECT_EQ(WritePatchList(dir / "no/such/set", names), 0);
}

// Two small patch files as the patch writer makes them.
std::vector<Patch> Squares(const std::string& name, double x) {
  Patch p;
  p.name = name;
  // One square panel: two sections, at x and x + 1, of two points each, hence the counts {2, 2}
  // expected below.
  p.sections = {{{{x, 0, 0}, {x, 1, 0}}}, {{{x + 1, 0, 0}, {x + 1, 1, 0}}}};
  return {p};
}

TEST_F(PatchList, CombineKeepsEveryByteAndLeavesNoTemporaryFile) {
  auto a = Squares("a", 0), b = Squares("b", 5);
  ASSERT_EQ(WritePatchFile(dir / "A.PCH", a, false, 2, 0, false, {10, 4}), 1);
  ASSERT_EQ(WritePatchFile(dir / "B.PCH", b, false, 2, 0, false, {10, 4}), 1);
  // Taken before combining, as A.PCH is about to be overwritten.
  const std::string textA = ReadAll(dir / "A.PCH"), textB = ReadAll(dir / "B.PCH");

  // Into one of its own inputs: that input is copied whole first.
  EXPECT_EQ(CombinePatchFiles({dir / "A.PCH", dir / "gone.pch", dir / "B.PCH"}, dir / "A.PCH"), 2);
  // The input gone.pch does not exist: it is passed over without a message and not counted, so
  // three names give 2.
  EXPECT_EQ(ReadAll(dir / "A.PCH"), textA + textB);
  EXPECT_EQ(Files(), (std::vector<std::string>{"A.PCH", "B.PCH"}));
  std::vector<Patch> read;
  ASSERT_EQ(ReadPatchFile(dir / "A.PCH", read), 2);
  EXPECT_EQ(read[0].name, "A");
  EXPECT_EQ(read[1].name, "B");
  EXPECT_TRUE(test::CheckPatchFile(dir / "A.PCH", {{"A", {2, 2}}, {"B", {2, 2}}}));
  // The files the patch-tools scenario expects, likewise.
  const std::string scenarios = std::string(VX_SOURCE_DIR) + "/mesh/tests/scenarios/";
  EXPECT_TRUE(test::CheckPatchFile(scenarios + "combined.pch",
                                   {{"P1", {9, 9, 9, 9, 9}}, {"P2", {9, 9, 9, 9, 9, 9}}}));
  EXPECT_TRUE(test::CheckPatchFile(scenarios + "strip_swapped.pch", {{"STRIP", {2, 2, 2}}}));

  // An input named temp.pch is an input like any other.
  WriteAll(dir / "temp.pch", textB);
  // Had the working copy been called temp.pch in this directory, it would have destroyed this
  // input; the last check shows it unchanged.
  EXPECT_EQ(CombinePatchFiles({dir / "temp.pch", dir / "B.PCH", dir / "temp.pch"}, dir / "OUT.PCH"), 3);
  EXPECT_EQ(ReadAll(dir / "OUT.PCH"), textB + textB + textB);
  EXPECT_EQ(ReadAll(dir / "temp.pch"), textB);

  script.Message(MsgResult::Ok, "Unable to open");
  // An output that cannot be opened gives -1, not a count of 0.
  EXPECT_EQ(CombinePatchFiles({dir / "B.PCH"}, dir / "no/such/OUT.PCH"), -1);

  // An input that opens but cannot be read (a directory) fails the whole
  // combination: the old output stays as it was.
  ASSERT_TRUE(std::filesystem::create_directory(dir / "UNREAD.PCH"));
  script.Message(MsgResult::Ok, "Unable to read " + fs::UpperName(dir / "UNREAD.PCH"));
  EXPECT_EQ(CombinePatchFiles({dir / "B.PCH", dir / "UNREAD.PCH"}, dir / "OUT.PCH"), -1);
  EXPECT_EQ(ReadAll(dir / "OUT.PCH"), textB + textB + textB);
  // So does one that is there but will not open.
  fs::faults::FailOpenRead(2);
  script.Message(MsgResult::Ok, "Unable to read " + (dir / "temp.pch"));
  EXPECT_EQ(CombinePatchFiles({dir / "B.PCH", dir / "temp.pch"}, dir / "OUT.PCH"), -1);
  // Disarmed before the output is read back, so that the fault cannot reach later file access.
  fs::faults::Disarm();
  EXPECT_EQ(ReadAll(dir / "OUT.PCH"), textB + textB + textB);
}

// Runs the combine command itself; the members outlive each run, so a test can call Run several
// times.
class CombineRun : public PatchList {
 protected:
  void Run() {
    CommandContext context{records, data, list, stations, dirs};
    dirs.current.output = dir.path();
    CombineCommand(context);
  }
  Records records;
  DataSet data;
  DisplayList list;
  RequestStations stations;
  DirSettings dirs;
};

TEST_F(CombineRun, FilesOrAListIntoOneFile) {
  auto a = Squares("a", 0), b = Squares("b", 5);
  ASSERT_EQ(WritePatchFile(dir / "A.PCH", a, false, 2, 0, false, {10, 4}), 1);
  ASSERT_EQ(WritePatchFile(dir / "B.PCH", b, false, 2, 0, false, {10, 4}), 1);
  const std::string textA = ReadAll(dir / "A.PCH"), textB = ReadAll(dir / "B.PCH");

  script.Files({dir / "A.PCH", dir / "B.PCH"});
  // The name chosen in small letters becomes A.PCH, which is also the first input.
  script.File(dir / "a.pch");
  script.Message(MsgResult::Ok, "2 files combined into " + dir / "A.PCH");
  Run();
  EXPECT_EQ(ReadAll(dir / "A.PCH"), textA + textB);

  // A list names B twice; the output takes the extension PCH.
  WriteAll(dir / "set.pal", "@pat\n" + dir / "B.PCH\n" + dir / "b.pch\n@end\n");
  // A single chosen list stands for the names in it, and the message counts names, not different
  // files: B.PCH and b.pch make 2.
  script.Files({dir / "set.pal"});
  script.File(dir / "twice");
  script.Message(MsgResult::Ok, "2 files combined into " + dir / "TWICE.PCH");
  Run();
  EXPECT_EQ(ReadAll(dir / "TWICE.PCH"), textB + textB);

  // A list whose names come before its start: nothing, and no message.
  WriteAll(dir / "early.pal", dir / "B.PCH\n@pat\n@end\n");
  // No output choice is scripted, because the command ends before asking for one when the list
  // gives no names.
  script.Files({dir / "early.pal"});
  Run();
  script.FileCancel();
  Run();
}

// The result is the number of names added, 2 here although the box then holds 3. Only the file
// part is put in capitals, so /data/ stays; a cancelled choice adds nothing and returns 0.
TEST_F(PatchList, GetPatchListAppendsTheNamesInCapitals) {
  WriteAll(dir / "set.pal", "@pat\n/data/wing.pch\nbody\n@end\n");
  std::vector<std::string> box{"KEPT.PCH"};
  script.File(dir / "set.pal");
  EXPECT_EQ(GetPatchList(box), 2);
  EXPECT_EQ(box, (std::vector<std::string>{"KEPT.PCH", "/data/WING.PCH", "BODY"}));
  script.FileCancel();
  EXPECT_EQ(GetPatchList(box), 0);
  EXPECT_EQ(box.size(), 3u);
}

}  // namespace
}  // namespace vx
