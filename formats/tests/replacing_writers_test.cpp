// Every writer that replaces a data file, with each step of the replacement
// made to fail: the target (and the .BAK of those that keep one) byte for
// byte as before, no temporary file left beside them, and the step named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "formats/lft_file.h"
#include "formats/patch_file.h"
#include "formats/settings.h"
#include "formats/tests/test_files.h"
#include "formats/wi_file.h"
#include "geometry/airfoil.h"
#include "model/filenames.h"
#include "platform/file_faults.h"
#include "platform/files.h"

namespace vx {
namespace {

using test::DataFile;
using test::ReadAll;
using test::WriteAll;

// Passed to the two writers that take a date, so their output does not depend on the day of the
// run.
const FileDate kDate{1, 2, 3};

// Bare file names, sorted because directory_iterator gives no set order and the result is compared
// with a sorted list.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class ReplacingWriters : public test::FileTest {
 protected:
  // Disarms before the base class cleans up, so a fault still armed when a test ends early reaches
  // neither that cleanup nor the next test.
  void TearDown() override {
    fs::faults::Disarm();
    test::FileTest::TearDown();
  }
};

TEST_F(ReplacingWriters, AFailingStepLeavesTheFileAndItsBackup) {
  DirSettings dirs;
  dirs.current = {std::string(VX_TEST_DATA) + "/", dir.path(), dir.path(), dir.path()};
  dirs.permanent = dirs.current;
  dirs.permanent.sd = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
  // The body and the wing are read once, ahead of the loop, because each step there empties the
  // directory.
  Body body;
  ASSERT_EQ(ReadLft("bottom_in.lft", body, dirs), 1);
  Wing wing;
  MissingSections missing;
  ASSERT_EQ(ReadWi(DataFile("wing_in"), wing, dirs, SectionStations(), missing), 3);
  std::vector<Patch> patches(1);
  patches[0].name = "hull";
  patches[0].sections = {{{{0, 0, 0}, {1, 0, 0}}}, {{{0, 1, 0}, {1, 1, 1}}}};
  Records records;
  SystemSettings settings;
  DataSet set;

  struct Writer {
    const char* file;
    // Decides which steps run, which rename is the final one and which files must remain.
    bool keepsBak;
    std::function<int(const std::string&)> write;
  };
  const Writer writers[] = {
      {"BODY.LFT", true, [&](const std::string& p) { return WriteLft(body, p, &kDate); }},
      {"WING.WI", true, [&](const std::string& p) { return WriteWi(wing, p, dirs, &kDate); }},
      {"vx.ini", false, [&](const std::string& p) { return WriteSettings(p, records, settings, set); }},
      {"HULL.PCH", false,
       [&](const std::string& p) { return WritePatchFile(p, patches, true, PatchForms::Namelist, 0, false, {}); }},
  };
  enum Fault { None, Write, Flush, Link, Final, ToBak };
  struct Step {
    const char* what;
    Fault fault;
    int result;
    const char* message;  // before the target's name; "" none
  };
  // Losing only the backup still counts as a save: those two steps expect 1, and their message is
  // built in the loop.
  const Step steps[] = {
      {"clean", None, 1, ""},
      {"full disk", Write, 0, "Unable to write "},
      {"flush to disk", Flush, 0, "Unable to write "},
      {"link of the old file", Link, 1, ""},
      {"rename over the file", Final, 0, "Unable to replace "},
      {"rename to the backup", ToBak, 1, ""},
  };
  for (const Writer& w : writers) {
    for (const Step& s : steps) {
      // Without a backup the first rename is already the final one, so the Link fault would hit
      // that instead.
      if (!w.keepsBak && (s.fault == Link || s.fault == ToBak)) continue;
      SCOPED_TRACE(std::string(w.file) + ": " + s.what);
      // A fresh directory for each step, so nothing left by the one before can show up in the
      // listing.
      std::filesystem::remove_all(dir.path());
      std::filesystem::create_directories(dir.path());
      const std::string path = dir / w.file;
      const std::string bak = SetExt(path, "BAK");
      WriteAll(path, "the old version\n");
      if (w.keepsBak) WriteAll(bak, "an older version\n");
      switch (s.fault) {
        case None: break;
        case Write: fs::faults::FailWrite(1); break;
        case Flush: fs::faults::FailFlush(); break;
        case Link: fs::faults::FailRename(1); break;
        // With a backup the calls counted are the link (1), the rename over the target (2) and the
        // rename to .BAK (3). So the final rename is number 2 for BODY.LFT but number 1 for
        // vx.ini.
        case Final: fs::faults::FailRename(w.keepsBak ? 2 : 1); break;
        case ToBak: fs::faults::FailRename(3); break;
      }
      const bool backupLost = s.fault == Link || s.fault == ToBak;
      std::string message = *s.message ? s.message + path : "";
      if (s.fault == Write) message += ": no space left on the device";  // the full disk's cause
      if (backupLost)
        message = path + " was saved; the previous version could not be kept as " +
                  bak;
      if (!message.empty()) script.Message(MsgResult::Ok, message);
      EXPECT_EQ(w.write(path), s.result);
      // Must come before the files are read back and the next step writes its own, or a fault that
      // was not used up could strike there.
      fs::faults::Disarm();
      EXPECT_EQ(script.LastMessage(), message);
      // The clean step expects an empty last message, so none may carry over from the writer
      // before.
      script.Clear();

      const bool replaced = s.result == 1;
      if (replaced) EXPECT_NE(ReadAll(path), "the old version\n");
      else EXPECT_EQ(ReadAll(path), "the old version\n");
      std::vector<std::string> expected{fs::NamePart(path)};
      if (w.keepsBak) {
        expected.push_back(fs::NamePart(bak));
        // After a clean save .BAK holds the version just replaced. If the link or the backup
        // rename fails, the target is new while .BAK keeps "an older version", as it does when the
        // save itself fails.
        EXPECT_EQ(ReadAll(bak), replaced && !backupLost ? "the old version\n" : "an older version\n");
      }
      std::sort(expected.begin(), expected.end());
      // Comparing the whole listing also catches a leftover temporary file under any name.
      EXPECT_EQ(Entries(dir.path()), expected);
    }
  }
}

}  // namespace
}  // namespace vx
