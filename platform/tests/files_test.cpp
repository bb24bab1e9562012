#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/tests/signal_child.h"

using namespace vx;

namespace {

std::string MakeTempDir() {
  char pattern[] = "/tmp/vxfilesXXXXXX";
  return std::string(mkdtemp(pattern)) + "/";
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Files, CaseChangesTouchTheNamePartOnly) {
  EXPECT_EQ(fs::UpperName("data/Sub/wing.old.wi"), "data/Sub/WING.OLD.WI");
  EXPECT_EQ(fs::LowerName("DATA/BODY.LFT"), "DATA/body.lft");
  EXPECT_EQ(fs::UpperName("body"), "BODY");
  EXPECT_EQ(fs::DirPart("a/b/c.sd"), "a/b/");
  EXPECT_EQ(fs::NamePart("a/b/c.sd"), "c.sd");
}

// Names from older data files: HasPath, the directory part and the name part
// split at the same characters, and a stored directory gets one separator.
TEST(Files, PathPartsAgreeOnTheSeparators) {
  struct {
    const char* path;
    bool hasPath;
    const char* dir;
    const char* name;
  } cases[] = {
      {"BODY.LFT", false, "", "BODY.LFT"},
      {"data/body1.lft", true, "data/", "body1.lft"},
      {"DATA\\BODY.LFT", true, "DATA\\", "BODY.LFT"},
      {"C:BODY.LFT", true, "C:", "BODY.LFT"},
      {"C:\\LOFT\\LFT\\", true, "C:\\LOFT\\LFT\\", ""},
      {"/home/x/LFT/", true, "/home/x/LFT/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasPath(c.path), c.hasPath) << c.path;
    EXPECT_EQ(fs::DirPart(c.path), c.dir) << c.path;
    EXPECT_EQ(fs::NamePart(c.path), c.name) << c.path;
    EXPECT_EQ(fs::DirPart(c.path) + fs::NamePart(c.path), c.path);
  }
  EXPECT_EQ(fs::UpperName("C:\\loft\\body.lft"), "C:\\loft\\BODY.LFT");
  EXPECT_EQ(fs::WithDirSeparator("C:\\LOFT\\LFT\\"), "C:\\LOFT\\LFT\\");
  EXPECT_EQ(fs::WithDirSeparator("/home/x/LFT/"), "/home/x/LFT/");
  EXPECT_EQ(fs::WithDirSeparator("/home/x/LFT"), "/home/x/LFT/");
  EXPECT_EQ(fs::WithDirSeparator("C:"), "C:/");
  EXPECT_EQ(fs::WithDirSeparator(""), "");
}

TEST(Files, OpeningFallsBackToACaseBlindMatchInTheDirectoryOnly) {
  std::string dir = MakeTempDir();
  mkdir((dir + "DATA").c_str(), 0755);
  WriteText(dir + "DATA/wing.wi", "x");
  EXPECT_TRUE(fs::Open(dir + "DATA/WING.WI", "r"));
  EXPECT_EQ(fs::Resolve(dir + "DATA/WING.WI"), dir + "DATA/wing.wi");
  EXPECT_FALSE(fs::Open(dir + "Data/WING.WI", "r"));  // directories are never case-blind
  EXPECT_FALSE(fs::Open(dir + "DATA/none.wi", "r"));
  // Writing under another case replaces the file rather than making a second one.
  {
    fs::File f = fs::Open(dir + "DATA/WING.WI", "w");
    ASSERT_TRUE(f);
    std::fputs("y", f.get());
  }
  EXPECT_EQ(ReadText(dir + "DATA/wing.wi"), "y");
  EXPECT_EQ(fs::Resolve(dir + "DATA/WING.WI"), dir + "DATA/wing.wi");  // still one file
}

// A message names a file as it is on the disk: its directory and name as
// they are, whatever case the program holds the name in; a file that does
// not exist as it was given.
TEST(Files, AShownNameIsTheNameOnTheDisk) {
  const std::string dir = MakeTempDir();
  mkdir((dir + "Data").c_str(), 0755);
  WriteText(dir + "Data/readme1.DXF", "x");
  EXPECT_EQ(fs::ShownName(dir + "Data/README1.DXF"), dir + "Data/readme1.DXF");
  EXPECT_EQ(fs::ShownName(dir + "Data/readme1.dxf"), dir + "Data/readme1.DXF");
  EXPECT_EQ(fs::ShownName(dir + "Data/new.Dxf"), dir + "Data/new.Dxf");
}

// A name box left empty leaves a path of the directory alone, or of the
// directory and the extension: the reader says that no name was typed
// instead of naming the directory.
TEST(Files, AReadFailureOfNoFileNameSaysTheNameIsMissing) {
  const struct {
    const char* path;
    const char* said;
  } cases[] = {
      {"data/", "No file name given: type the name of the file"},
      {"", "No file name given: type the name of the file"},
      {"data/.LFT", "No .LFT file name given: type the name of the file"},
      {".PCH", "No .PCH file name given: type the name of the file"},
      {"data/WING.WI", "WING.WI not found"},
      {"data/.hidden.cs", "WING.WI not found"},
  };
  for (const auto& c : cases) EXPECT_EQ(fs::ReadFailure(c.path, "WING.WI not found"), c.said) << c.path;
}

// A file that cannot be opened because its folder is missing says so; a
// folder that exists, or a name without one, leaves the message as it was.
TEST(Files, CantOpenSaysWhenTheFolderIsMissing) {
  const std::string dir = MakeTempDir();
  const struct {
    std::string path;
    std::string said;
  } cases[] = {
      {dir + "nodir/X.CS", "Can't open " + dir + "nodir/X.CS: the folder " + dir + "nodir does not exist\n"},
      {dir + "a/b/X.CS", "Can't open " + dir + "a/b/X.CS: the folder " + dir + "a/b does not exist\n"},
      {dir + "X.CS", "Can't open " + dir + "X.CS\n"},
      {"X.CS", "Can't open X.CS\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(fs::CantOpen(c.path, "\n"), c.said) << c.path;
  EXPECT_EQ(fs::WithMissingFolder("Unable to open nodir/A.INT", dir + "nodir/A.INT"),
            "Unable to open nodir/A.INT: the folder " + dir + "nodir does not exist");
  std::filesystem::remove_all(dir);
}

TEST(Files, ReplacingFileKeepsTheOldFileUntilCommitted) {
  std::string dir = MakeTempDir();
  std::string target = dir + "body.lft";
  WriteText(target, "old");
  {
    fs::ReplacingFile f(target);
    ASSERT_TRUE(f.IsOpen());
    std::fputs("half", f.Get());
    // No commit: a writer that fails leaves the old file as it was.
  }
  EXPECT_EQ(ReadText(target), "old");
  {
    fs::ReplacingFile f(target);
    std::fputs("new", f.Get());
    EXPECT_EQ(f.Commit(), fs::ReplaceResult::Replaced);
    EXPECT_EQ(f.Commit(), fs::ReplaceResult::NotOpened);  // once only
  }
  EXPECT_EQ(ReadText(target), "new");
  fs::ReplacingFile bad(dir + "no/such/dir/x.lft");
  EXPECT_FALSE(bad.IsOpen());
  EXPECT_EQ(bad.Commit(), fs::ReplaceResult::NotOpened);
}

// A stamp stays while nothing touches the file and changes with every way
// the program changes it, even one that leaves the same text in place.
TEST(Files, StampChangesWithEveryChangeMadeHere) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "flap.sd";
  WriteText(path, "same");
  fs::FileStamp was, now;
  ASSERT_TRUE(fs::StampOf(dir + "FLAP.SD", was));  // resolved as Open resolves it
  EXPECT_EQ(was.path, path);
  ASSERT_TRUE(fs::StampOf(path, now));
  EXPECT_EQ(now, was);
  struct Change {
    const char* how;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"opened for writing", [&] {
         fs::File f = fs::Open(path, "w");
         std::fputs("same", f.get());
       }},
      {"replaced", [&] {
         fs::ReplacingFile f(path);
         std::fputs("same", f.Get());
         f.Commit();
       }},
      {"renamed over", [&] {
         WriteText(dir + "other", "same");
         fs::Rename(dir + "other", path);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(fs::StampOf(path, was));
    c.make();
    EXPECT_EQ(ReadText(path), "same");
    ASSERT_TRUE(fs::StampOf(path, now));
    EXPECT_NE(now, was);
  }
  EXPECT_TRUE(fs::Remove(path));
  EXPECT_FALSE(fs::StampOf(path, now));
  EXPECT_EQ(now, fs::FileStamp{});
  std::filesystem::remove_all(dir);
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Each step of a replacement made to fail: the target and its backup are
// either both as before or the target is new (and then only the backup may
// be stale), and no temporary file is left beside them.
TEST(Files, AFailingStepNeverLosesTheTargetOrItsBackup) {
  enum Fault { None, Write, Flush, Rename };
  struct Case {
    const char* what;
    bool backup;
    Fault fault;
    int n;
    size_t size;  // bytes of new text; past the stream's buffer it takes several writes
    fs::ReplaceResult result;
    bool flushToDisk = true;  // false: a scratch file, not flushed to disk, checked alike
  };
  using R = fs::ReplaceResult;
  const Case cases[] = {
      {"clean, with backup", true, None, 0, 3, R::Replaced},
      {"clean, without backup", false, None, 0, 3, R::Replaced},
      {"full disk at the first write", true, Write, 1, 3, R::NotWritten},
      {"full disk half way", true, Write, 2, 100000, R::NotWritten},
      {"full disk further on, no backup", false, Write, 5, 100000, R::NotWritten},
      {"flush to disk", true, Flush, 0, 3, R::NotWritten},
      {"flush to disk, no backup", false, Flush, 0, 3, R::NotWritten},
      {"link of the old file", true, Rename, 1, 3, R::BackupNotKept},
      {"rename over the target", true, Rename, 2, 3, R::NotReplaced},
      {"rename over the target, no backup", false, Rename, 1, 3, R::NotReplaced},
      {"rename to the backup", true, Rename, 3, 3, R::BackupNotKept},
      {"scratch file, clean", false, None, 0, 3, R::Replaced, false},
      {"scratch file, full disk half way", false, Write, 2, 100000, R::NotWritten, false},
      {"scratch file, rename over the target", false, Rename, 1, 3, R::NotReplaced, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = MakeTempDir();
    WriteText(dir + "body.lft", "old");
    WriteText(dir + "body.bak", "older");  // replaced in its own case
    const std::string text = std::string(c.size - 1, 'x') + "\n";
    fs::faults::Disarm();
    switch (c.fault) {
      case None: break;
      case Write: fs::faults::FailWrite(c.n); break;
      case Flush: fs::faults::FailFlush(); break;
      case Rename: fs::faults::FailRename(c.n); break;
    }
    {
      fs::ReplacingFile f(dir + "BODY.LFT", c.flushToDisk);
      ASSERT_TRUE(f.IsOpen());
      for (size_t at = 0; at < text.size(); at += 100) std::fputs(text.substr(at, 100).c_str(), f.Get());
      EXPECT_EQ(f.Commit(c.backup ? dir + "BODY.BAK" : ""), c.result);
    }
    fs::faults::Disarm();
    const bool replaced = fs::InPlace(c.result);
    EXPECT_TRUE(ReadText(dir + "body.lft") == (replaced ? text : "old"));
    const bool backedUp = c.result == R::Replaced && c.backup;
    EXPECT_EQ(ReadText(dir + "body.bak"), backedUp ? "old" : "older");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"body.bak", "body.lft"}));
    std::filesystem::remove_all(dir);
  }
}

// A device is no file to replace: it gets the text (and its errors), and
// stays the device.
TEST(Files, ADeviceIsWrittenIntoNotReplaced) {
  for (const char* device : {"/dev/null", "/dev/full"}) {
    SCOPED_TRACE(device);
    {
      fs::ReplacingFile f(device);
      ASSERT_TRUE(f.IsOpen());
      std::fputs("text", f.Get());
      EXPECT_EQ(f.Commit(std::string(device) + ".bak"),
                device == std::string("/dev/null") ? fs::ReplaceResult::Replaced : fs::ReplaceResult::NotWritten);
    }
    struct stat st;
    ASSERT_EQ(::stat(device, &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_FALSE(std::filesystem::exists(std::string(device) + ".bak"));
  }
}

// A new file has no previous version to keep; a backup name that is the
// target itself is no backup.
TEST(Files, BackupOnlyOfAnExistingOtherFile) {
  const std::string dir = MakeTempDir();
  {
    fs::ReplacingFile f(dir + "new.lft");
    std::fputs("new", f.Get());
    EXPECT_EQ(f.Commit(dir + "new.bak"), fs::ReplaceResult::Replaced);
  }
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"new.lft"});
  {
    fs::ReplacingFile f(dir + "new.lft");
    std::fputs("again", f.Get());
    EXPECT_EQ(f.Commit(dir + "NEW.LFT"), fs::ReplaceResult::Replaced);
  }
  EXPECT_EQ(ReadText(dir + "new.lft"), "again");
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"new.lft"});
  std::filesystem::remove_all(dir);
}

// The steps of a commit one by one: a completed or abandoned file leaves
// the target as it was; a held commit puts the new text in place and then
// either puts the old one back or lets it become the backup.
TEST(Files, AHeldCommitIsPutBackOrReleased) {
  enum Step { Discard, CompleteThenDiscard, Restore, RestoreFails, Release, LeftHeld };
  struct Case {
    const char* what;
    bool old;  // body.lft exists before
    Step step;
    const char* target;  // body.lft afterwards; null: no such file
    const char* backup;  // body.bak afterwards
    fs::ReplaceResult released = fs::ReplaceResult::Replaced;
  };
  const Case cases[] = {
      {"discarded", true, Discard, "old", "older"},
      {"completed, then discarded", true, CompleteThenDiscard, "old", "older"},
      {"discarded, no old file", false, Discard, nullptr, "older"},
      {"put back", true, Restore, "old", "older"},
      {"put back, no old file", false, Restore, nullptr, "older"},
      {"not put back: still held, released", true, RestoreFails, "new", "old"},
      {"released", true, Release, "new", "old"},
      {"released, no old file", false, Release, "new", "older"},
      {"left held", true, LeftHeld, "new", "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = MakeTempDir();
    if (c.old) WriteText(dir + "body.lft", "old");
    WriteText(dir + "body.bak", "older");
    {
      fs::ReplacingFile f(dir + "body.lft");
      ASSERT_TRUE(f.IsOpen());
      std::fputs("new", f.Get());
      switch (c.step) {
        case Discard:
          f.Discard();
          EXPECT_EQ(f.Commit(), fs::ReplaceResult::NotOpened);
          break;
        case CompleteThenDiscard:
          EXPECT_TRUE(f.Complete());
          EXPECT_EQ(ReadText(dir + "body.lft"), "old");
          f.Discard();
          break;
        case Restore:
        case RestoreFails:
        case Release:
        case LeftHeld:
          EXPECT_EQ(f.CommitHeld(dir + "body.bak"), fs::ReplaceResult::Replaced);
          EXPECT_EQ(ReadText(dir + "body.lft"), "new");
          EXPECT_EQ(ReadText(dir + "body.bak"), "older");
          if (c.step == Restore) {
            EXPECT_TRUE(f.Restore());
          } else if (c.step == RestoreFails) {
            fs::faults::FailRename(1);
            EXPECT_FALSE(f.Restore());
            fs::faults::Disarm();
            EXPECT_EQ(ReadText(dir + "body.lft"), "new");
          } else if (c.step == Release) {
            EXPECT_EQ(f.Release(), fs::ReplaceResult::Replaced);
          }
          break;
      }
    }
    EXPECT_EQ(std::filesystem::exists(dir + "body.lft"), c.target != nullptr);
    if (c.target) {
      EXPECT_EQ(ReadText(dir + "body.lft"), c.target);
    }
    EXPECT_EQ(ReadText(dir + "body.bak"), c.backup);
    std::vector<std::string> expected{"body.bak"};
    if (c.target) expected.push_back("body.lft");
    EXPECT_EQ(Entries(dir), expected);
    std::filesystem::remove_all(dir);
  }
}

// A held commit whose old file cannot be held, or whose rename or flush
// fails, changes nothing; one in place is put back.
TEST(Files, AHeldCommitThatCannotHoldTheOldFileChangesNothing) {
  struct Case {
    const char* what;
    int rename, flush;
    fs::ReplaceResult result;
  };
  const Case cases[] = {
      {"the old file cannot be held", 1, 0, fs::ReplaceResult::NotReplaced},
      {"rename over the target", 2, 0, fs::ReplaceResult::NotReplaced},
      {"flush to disk of this file", 0, 1, fs::ReplaceResult::NotWritten},
      {"flush to disk of a later file", 0, 2, fs::ReplaceResult::Replaced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = MakeTempDir();
    WriteText(dir + "body.lft", "old");
    fs::faults::Disarm();
    if (c.rename) fs::faults::FailRename(c.rename);
    if (c.flush) fs::faults::FailFlush(c.flush);
    {
      fs::ReplacingFile f(dir + "body.lft");
      std::fputs("new", f.Get());
      EXPECT_EQ(f.CommitHeld(dir + "body.bak"), c.result);
      // Only a file in place has an old one to put back.
      EXPECT_EQ(f.Restore(), c.result == fs::ReplaceResult::Replaced);
    }
    fs::faults::Disarm();
    EXPECT_EQ(ReadText(dir + "body.lft"), "old");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"body.lft"});
    std::filesystem::remove_all(dir);
  }
}

// A file the user chose to keep in an answer spell stays byte for byte
// whatever is done with it through this layer, under any spelling of its
// name, and each way reports success; other files and the time after the
// spell are not touched by it.
TEST(Files, AFileKeptInAnAnswerSpellStaysAsItWasWhateverIsDone) {
  const std::string dir = MakeTempDir();
  const std::string kept = dir + "Web.dxf", other = dir + "other.dxf";
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> ways = {
      {"open w", [](const std::string& p) { std::fputs("new", fs::Open(p, "w").get()); }},
      {"open a", [](const std::string& p) { std::fputs("more", fs::Open(p, "a").get()); }},
      {"remove", [](const std::string& p) { EXPECT_TRUE(fs::Remove(p)); }},
      {"rename away", [&](const std::string& p) { EXPECT_TRUE(fs::Rename(p, dir + "away")); }},
      {"rename over", [&](const std::string& p) {
         WriteText(dir + "over", "over");
         EXPECT_TRUE(fs::Rename(dir + "over", p));
       }},
      {"commit", [](const std::string& p) {
         fs::ReplacingFile f(p);
         std::fputs("new", f.Get());
         EXPECT_EQ(f.Commit(p + ".BAK"), fs::ReplaceResult::Replaced);
       }},
      {"held commit", [](const std::string& p) {
         fs::ReplacingFile f(p);
         std::fputs("new", f.Get());
         EXPECT_EQ(f.CommitHeld(), fs::ReplaceResult::Replaced);
         EXPECT_EQ(f.Release(), fs::ReplaceResult::Replaced);
       }},
  };
  for (const auto& [way, act] : ways) {
    SCOPED_TRACE(way);
    WriteText(kept, "mine");
    WriteText(other, "theirs");
    {
      fs::AnswerSpell spell;
      EXPECT_EQ(fs::AnswerFor(kept), fs::ReplaceAnswer::NotAsked);
      fs::Answer(dir + "WEB.DXF", fs::ReplaceAnswer::Keep);
      fs::Answer(other, fs::ReplaceAnswer::Replace);
      EXPECT_EQ(fs::AnswerFor(kept), fs::ReplaceAnswer::Keep);
      EXPECT_EQ(fs::AnswerFor(other), fs::ReplaceAnswer::Replace);
      act(dir + "WEB.DXF");
      act(kept);
      EXPECT_EQ(ReadText(kept), "mine");
      EXPECT_FALSE(fs::Exists(kept + ".BAK"));
      act(other);
    }
    EXPECT_NE(ReadText(other), "theirs");
    // After the spell the answers are gone and the file is free again.
    EXPECT_EQ(fs::AnswerFor(kept), fs::ReplaceAnswer::NotAsked);
    EXPECT_TRUE(fs::Remove(kept));
    EXPECT_FALSE(fs::Exists(kept));
    fs::Remove(other);
    fs::Remove(dir + "away");
    fs::Remove(dir + "over");
    fs::Remove(other + ".BAK");
  }
  // A held commit over a kept file has nothing to put back.
  WriteText(kept, "mine");
  {
    fs::AnswerSpell spell;
    fs::Answer(kept, fs::ReplaceAnswer::Keep);
    fs::ReplacingFile f(kept);
    std::fputs("new", f.Get());
    EXPECT_EQ(f.CommitHeld(), fs::ReplaceResult::Replaced);
    EXPECT_TRUE(f.Restore());
    EXPECT_EQ(ReadText(kept), "mine");
  }
  // Outside a spell nothing is remembered or kept.
  fs::Answer(kept, fs::ReplaceAnswer::Keep);
  EXPECT_FALSE(fs::IsKeptUnchanged(kept));
  EXPECT_TRUE(fs::Remove(kept));
}

// A spell with a question asks it once for each file of its time that is
// about to be written over, renamed or removed, before anything is written;
// not for appending, nor for the files made in the spell.
TEST(Files, AnAnswerSpellAsksOnceBeforeAFileOfItsTimeIsChanged) {
  const std::string dir = MakeTempDir();
  WriteText(dir + "old.pch", "old");
  WriteText(dir + "log.txt", "log");
  std::vector<std::string> asked;
  {
    fs::AnswerSpell spell([&](const std::string& p) {
      asked.push_back(fs::NamePart(p));
      return false;
    });
    std::fputs("more", fs::Open(dir + "log.txt", "a").get());
    EXPECT_TRUE(asked.empty());
    fs::ReplacingFile out(dir + "OLD.PCH");
    EXPECT_EQ(asked, std::vector<std::string>{"old.pch"});
    std::fputs("new", out.Get());
    EXPECT_EQ(out.Commit(), fs::ReplaceResult::Replaced);
    EXPECT_TRUE(fs::Remove(dir + "old.pch"));
    // Made in the spell: written again and removed unasked.
    std::fputs("scratch", fs::Open(dir + "scratch.pch", "w").get());
    std::fputs("again", fs::Open(dir + "scratch.pch", "w").get());
    EXPECT_EQ(ReadText(dir + "scratch.pch"), "again");
    EXPECT_TRUE(fs::Remove(dir + "scratch.pch"));
    EXPECT_FALSE(fs::Exists(dir + "scratch.pch"));
  }
  EXPECT_EQ(asked, std::vector<std::string>{"old.pch"});
  EXPECT_EQ(ReadText(dir + "old.pch"), "old");
  EXPECT_EQ(ReadText(dir + "log.txt"), "logmore");
}

// The ways a writer in a spell could slip past its question: a file it made
// by appending is its own, "r+" asks as "w" does and a kept file opened so
// keeps its text, a rename onto a kept file leaves no source behind, and a
// device is no file to ask about.
TEST(Files, AnAnswerSpellLetsNoWriteSlipPastIt) {
  const std::string dir = MakeTempDir();
  WriteText(dir + "old.txt", "old");
  std::vector<std::string> asked;
  {
    fs::AnswerSpell spell([&](const std::string& p) {
      asked.push_back(fs::NamePart(p));
      return false;
    });
    std::fputs("half", fs::Open(dir + "made.txt", "a").get());
    std::fputs("whole", fs::Open(dir + "made.txt", "w").get());
    EXPECT_EQ(ReadText(dir + "made.txt"), "whole");

    {
      fs::File f = fs::Open(dir + "old.txt", "r+");
      ASSERT_TRUE(f);
      EXPECT_EQ(std::fputs("NEW", f.get()), 1);
      EXPECT_EQ(std::fseek(f.get(), 0, SEEK_SET), 0);
      char text[8] = {};
      EXPECT_EQ(std::fread(text, 1, sizeof text - 1, f.get()), 3u);
      EXPECT_STREQ(text, "old");
    }
    EXPECT_EQ(ReadText(dir + "old.txt"), "old");

    std::fputs("src", fs::Open(dir + "src.txt", "w").get());
    EXPECT_TRUE(fs::Rename(dir + "src.txt", dir + "old.txt"));
    EXPECT_FALSE(fs::Exists(dir + "src.txt"));
    EXPECT_EQ(ReadText(dir + "old.txt"), "old");

    EXPECT_TRUE(fs::Open("/dev/null", "w"));
    EXPECT_TRUE(fs::MayChange("/dev/null"));
  }
  EXPECT_EQ(asked, std::vector<std::string>{"old.txt"});
  EXPECT_EQ(ReadText(dir + "old.txt"), "old");
  // Outside a spell "r+" writes as ever.
  std::fputs("NEW", fs::Open(dir + "old.txt", "r+").get());
  EXPECT_EQ(ReadText(dir + "old.txt"), "NEW");
}

// Working files lie in the process's private directory, which only the user
// can read, and go with it when a signal ends the process; a child of the
// process keeps its own and leaves its parent's.
TEST(Files, WorkingFilesLieInThePrivateDirectoryAndGoWithIt) {
  const std::string root = fs::PrivateDir();
  ASSERT_FALSE(root.empty());
  struct stat st;
  ASSERT_EQ(::stat(root.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string pdf = fs::UniqueTempFile("print", ".pdf");
  EXPECT_EQ(fs::DirPart(pdf), root);
  EXPECT_EQ(pdf.substr(pdf.size() - 4), ".pdf");
  EXPECT_TRUE(fs::Remove(pdf));
  {
    // A scratch stream is read back and has no name to leave behind.
    const auto before = std::distance(std::filesystem::directory_iterator(root), {});
    fs::File scratch = fs::OpenScratchStream();
    ASSERT_TRUE(scratch);
    std::fputs("rows", scratch.get());
    std::rewind(scratch.get());
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, 4, scratch.get()), 4u);
    EXPECT_STREQ(text, "rows");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), before);
  }

  const std::string childRoot = test::DirectoryOfChildEndedBy(SIGTERM, [] {
    const std::string work = fs::MakePrivateTempDir("deep");
    const std::string nested = fs::MakePrivateTempDir("deep");
    std::filesystem::create_directories(work + "a/b");
    WriteText(work + "a/b/WING.PCH", "x");
    WriteText(fs::UniqueTempFile("hold"), "x");
    WriteText(nested + "ROOT.TMP", "x");
    return fs::PrivateDir();
  });
  ASSERT_FALSE(childRoot.empty());
  EXPECT_NE(childRoot, root);
  EXPECT_FALSE(std::filesystem::exists(childRoot));
  EXPECT_TRUE(fs::IsDirectory(root));
}

TEST(Files, TemporaryFilesAreUniqueAndWritable) {
  std::string a = fs::UniqueTempFile("hold2");
  std::string b = fs::UniqueTempFile("hold2");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs::Open(a, "wb"));
  EXPECT_TRUE(fs::Remove(a));
  EXPECT_TRUE(fs::Remove(b));
  EXPECT_FALSE(fs::Exists(a));
}

TEST(Printer, RedirectedPrnGetsTheTextAndAFormFeed) {
  std::string dir = MakeTempDir();
  SetPrinterOverride(dir + "prn.txt");
  PrinterStream prn;
  ASSERT_TRUE(prn.Open("prn"));
  std::fputs("CROSS-SECTION LOFT\n", prn.Get());
  EXPECT_TRUE(prn.Close());
  EXPECT_EQ(ReadText(dir + "prn.txt"), "CROSS-SECTION LOFT\n\f");
  SetPrinterOverride("");
}

TEST(Printer, ADeviceThatCannotBeOpenedIsRefused) {
  PrinterStream prn;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(prn.Open("/no/such/dir/report.txt"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Printer not accessible\n");
  EXPECT_EQ(prn.Get(), nullptr);
  EXPECT_FALSE(prn.Close());
}

}  // namespace

namespace {
std::vector<std::string> EntriesOf(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

// A save killed outright leaves its temporary beside the file; the next
// save of that file clears it, and only temporaries of that file's own
// form that no live writer holds.
TEST(Files, TheNextSaveClearsATemporaryAKilledSaveLeft) {
  const std::string dir = MakeTempDir();
  const std::string target = dir + "BODY.LFT";
  WriteText(target, "old");
  // Open in the child until the kill (only the child fills it).
  std::optional<fs::ReplacingFile> writing;
  const std::string left = test::DirectoryOfChildEndedBy(SIGKILL, [&] {
    writing.emplace(target);
    std::fputs("half of the new text", writing->Get());
    std::fflush(writing->Get());
    return std::string("done");
  });
  ASSERT_EQ(left, "done");
  std::vector<std::string> names = EntriesOf(dir);
  ASSERT_EQ(names.size(), 2u);
  const std::string killed = names[1];
  ASSERT_EQ(killed.substr(0, 12), "BODY.LFT.tmp");
  // Not of this file's temporaries: another file's, a name of another
  // form, the user's own files.
  const std::vector<std::string> others = {"BODY.LFT.tmpABC", "BODY.LFT.tmpABCDEF.old", "BODY.LFT.tmp-1234_",
                                           "WING.WI.tmpABCDEF", "XBODY.LFT.tmpABCDEF", "BODY.LFT.bak"};
  for (const std::string& o : others) WriteText(dir + o, "keep");

  // One being written now by a live writer stays.
  fs::ReplacingFile live(target);
  ASSERT_TRUE(live.IsOpen());
  names = EntriesOf(dir);
  EXPECT_EQ(std::count(names.begin(), names.end(), killed), 0) << "the killed save's temporary is cleared";
  {
    fs::ReplacingFile next(target);
    std::fputs("new", next.Get());
    EXPECT_EQ(next.Commit(), fs::ReplaceResult::Replaced);
  }
  EXPECT_EQ(ReadText(target), "new");
  for (const std::string& o : others) EXPECT_TRUE(std::filesystem::exists(dir + o)) << o;
  std::fputs("live", live.Get());
  EXPECT_EQ(live.Commit(), fs::ReplaceResult::Replaced) << "the live writer's temporary was kept";
  EXPECT_EQ(ReadText(target), "live");
  names = EntriesOf(dir);
  EXPECT_EQ(names.size(), others.size() + 1);
}

// A process killed outright leaves its private directory; a start removes
// those of processes that no longer run, never a live one's, nor anything
// not of that form.
TEST(Files, AStartRemovesThePrivateDirectoriesOfEndedProcesses) {
  const std::string own = fs::PrivateDir();
  ASSERT_FALSE(own.empty());
  const std::string killed = test::DirectoryOfChildEndedBy(SIGKILL, [] {
    WriteText(fs::UniqueTempFile("hold"), "x");
    std::filesystem::create_directories(fs::MakePrivateTempDir("deep") + "a/b");
    return fs::PrivateDir();
  });
  ASSERT_FALSE(killed.empty());
  ASSERT_TRUE(std::filesystem::exists(killed)) << "a kill -9 leaves the directory";
  const std::string tmp = fs::TempDir();
  // The parent of this test runs: its directory stays; so do names of
  // other forms.
  const std::string live = tmp + "vx-" + std::to_string(::getppid()) + "-AbC123";
  const std::vector<std::string> others = {tmp + "vx-notapid-AbC123", tmp + "vx-1-AbC12", tmp + "vx--AbC123"};
  std::filesystem::create_directories(live);
  for (const std::string& o : others) std::filesystem::create_directories(o);
  fs::RemoveStalePrivateDirs();
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_TRUE(fs::IsDirectory(own));
  for (const std::string& o : others) EXPECT_TRUE(std::filesystem::exists(o)) << o;
  std::filesystem::remove_all(live);
  for (const std::string& o : others) std::filesystem::remove_all(o);
}

// A file that cannot be made or written says why, where the disk says it.
TEST(Files, AFailureToWriteKnowsItsCause) {
  const std::string dir = MakeTempDir();
  const struct {
    const char* name;
    std::function<void()> arm;
    const char* cause;
  } cases[] = {
      {"full disk", [] { fs::faults::FailWrite(1); }, "no space left on the device"},
      {"read-only disk", [] { fs::faults::FailCreate(1); }, "the disk is read-only"},
      {"failing flush", [] { fs::faults::FailFlush(1); }, ""},
  };
  for (const auto& c : cases) {
    c.arm();
    {
      fs::ReplacingFile f(dir + "OUT.TXT");
      if (f.IsOpen()) std::fputs("rows", f.Get());
      EXPECT_FALSE(fs::InPlace(f.Commit())) << c.name;
    }
    fs::faults::Disarm();
    EXPECT_EQ(fs::FailureCause(), c.cause) << c.name;
    const std::string expected = *c.cause ? std::string(": ") + c.cause : "";
    EXPECT_EQ(fs::WithCause("Unable to write OUT.TXT"), "Unable to write OUT.TXT" + expected) << c.name;
    EXPECT_EQ(fs::WithCause("Can't open OUT.TXT\n"), "Can't open OUT.TXT" + expected + "\n") << c.name;
    // The next file opened starts without a cause.
    fs::ReplacingFile ok(dir + "OK.TXT");
    EXPECT_EQ(fs::FailureCause(), "") << c.name;
  }
  fs::faults::FailCreate(1);
  EXPECT_FALSE(fs::Open(dir + "NEW.TXT", "w"));
  EXPECT_EQ(fs::WithCause("Can't open NEW.TXT\n"), "Can't open NEW.TXT: the disk is read-only\n");
  fs::faults::Disarm();
}
