/*
 * Carries out the File commands: open, edit the name tables, change the primary, discard, save and
 * save bilateral. The commands that load first change the name tables in the data set, through a
 * file dialog or one of the dialogs defined here, and then let LoadBodies and LoadWing read what
 * the tables name. Saving goes the other way, from the loaded parts and wing to files, and notes
 * each result in a state shared by the commands. The bilateral save builds a full body from a
 * symmetric one by mirroring its lines, which can also write mirrored point files.
 */
#include "shell/file_commands.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "display/view.h"
#include "flap/commands.h"
#include "formats/bld_file.h"
#include "formats/lft_file.h"
#include "formats/save_files.h"
#include "model/filenames.h"
#include "model/units.h"
#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/file_dialogs.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/module_state.h"
#include "platform/prompts.h"
#include "platform/strformat.h"
#include "shell/data_load.h"
#include "shell/main_wnd.h"

namespace vx {
namespace {

// Name fields per column of the dialog; their control ids run on from FirstBodyName and
// FirstWingName.
constexpr int kNameFields = 10;

// State the File commands keep between runs of themselves.
struct FileCommandState {
  std::string openExtension = "lft";   // default extension of the next File > Open
  bool openNamedOnce = false;          // File > Open has proposed the loaded file once
  int chosenWing = 0;                  // the wing last chosen in Change primary
  // Result of the last save of each part, by its position in the data set and not by its name.
  std::array<int, MaxBodies> partSaved{};
  int wingSaved = 0;
  BldFlapFiles flaps;                  // flap files named by the last build file
};
ModuleState<FileCommandState> g_state;
FileCommandState& State() {
  return *g_state;
}

std::string BaseName(const std::string& path) {
  std::string name = fs::NamePart(path);
  return name.substr(0, name.find('.'));
}

// Gives every wing name of the table its extension and directory and drops
// the names whose file does not exist (the following names move up).
// `report` names each dropped file. Returns the names left.
int SettleWingNames(DataSet& set, const DirSettings& dirs, bool report) {
  std::vector<std::string> kept;
  // The count is limited to the table size, so a larger stored count cannot lead past its end.
  for (int i = 0; i < std::min(set.WingNameCount, WingNameSlots); ++i) {
    std::string name = SetExt(set.wingNames[static_cast<size_t>(i)], "WI");
    if (!HasPath(name)) PrependDir(name, dirs.current.wi);
    if (FileExists(name))
      kept.push_back(name);
    else if (report)
      ShowMessage(fs::ShownName(name) + " not found");
  }
  // Rewrites the whole table, blanking the slots past the kept names. With the second of three
  // files absent, the third moves to slot 1, slot 2 becomes empty and the count is 2.
  for (int i = 0; i < WingNameSlots; ++i)
    set.wingNames[static_cast<size_t>(i)] = i < static_cast<int>(kept.size()) ? kept[static_cast<size_t>(i)] : "";
  set.WingNameCount = static_cast<int>(kept.size());
  return set.WingNameCount;
}

Point2 Negated(Point2 p) {
  // A y of NoVal stays as it is; negated, it would no longer compare equal to NoVal and would pass
  // for a real coordinate.
  if (p.y != NoVal) p.y = -p.y;
  return p;
}

// "NOSE12.SEG" gives "NOSE12_m.SEG"; "LONGNAME.SEG" gives "LONGNA_m.SEG".
std::string MirroredFileName(const std::string& path) {
  const std::string name = fs::NamePart(path);
  const size_t dot = name.find('.');
  // At most six characters are kept, so the stem with "_m" has no more than eight. A name without
  // a dot gets no extension: "NOSE" gives "NOSE_m".
  const std::string stem = name.substr(0, std::min<size_t>(6, dot == std::string::npos ? name.size() : dot));
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  return fs::DirPart(path) + stem + "_m" + ext;
}

// The copy takes the place of an older file of its name only once complete;
// the caller says when it could not.
bool WriteMirroredPoints(const std::string& path, const std::vector<Point2>& points) {
  fs::ReplacingFile f(path);
  if (!f.IsOpen()) return false;
  // One point per line in two columns ten wide: x 12.5 and y -3 give " 12.500000 -3.000000". A
  // blank line follows the last point.
  for (const Point2& p : points) std::fprintf(f.Get(), "%10.6f%10.6f\n", p.x, p.y);
  std::fputs("\n", f.Get());
  return fs::InPlace(f.Commit());
}

// ------------------------------------------------------------- BODYNAME
class CBodyNameDlg : public Dialog {
 public:
  // Edits the tables of the caller's data set directly, and only on OK. It loads nothing: the
  // caller tests cancelled and then runs the loaders.
  CBodyNameDlg(DataSet& set, Window* owner) : Dialog(BodyNameTemplate, owner), set_(set) {}
  bool OnInitDialog() override {
    for (int i = 0; i < std::min(set_.BodyCount, kNameFields); ++i)
      SetItemText(FileCtl::FirstBodyName + i, set_.bodyNames[static_cast<size_t>(i)]);
    for (int i = 0; i < std::min(set_.WingNameCount, kNameFields); ++i)
      SetItemText(FileCtl::FirstWingName + i, set_.wingNames[static_cast<size_t>(i)]);
    return true;
  }
  void OnOK() override {
    // All fields are checked before a table is written. A text that is too long therefore leaves
    // both tables unchanged and the dialog open.
    for (int first : {FileCtl::FirstBodyName, FileCtl::FirstWingName})
      for (int i = 0; i < kNameFields; ++i)
        if (!CheckTextLength(*this, first + i, DataSetNameLength,
                             StrFormat("%s %d", first == FileCtl::FirstBodyName ? "Body" : "Wing", i + 1)))
          return;
    set_.BodyCount = Fill(FileCtl::FirstBodyName, set_.bodyNames);
    set_.WingNameCount = Fill(FileCtl::FirstWingName, set_.wingNames);
    cancelled = false;
    EndDialog(IDOK);
  }
  bool cancelled = true;

 private:
  template <size_t N>
  int Fill(int firstId, std::array<std::string, N>& table) {
    // Closes gaps between filled fields: text in fields 1 and 3 goes to slots 0 and 1, and 2 is
    // returned. The remaining slots are cleared so that no older name survives behind the count.
    int n = 0;
    for (int i = 0; i < kNameFields; ++i) {
      std::string text = GetItemText(firstId + i);
      if (!text.empty()) table[static_cast<size_t>(n++)] = fs::UpperName(text);
    }
    for (size_t i = static_cast<size_t>(n); i < N; ++i) table[i].clear();
    return n;
  }
  DataSet& set_;
};

// ----------------------------------------------------------- NEWPRIMARY
class CNewPrimaryDlg : public Dialog {
 public:
  CNewPrimaryDlg(const DataSet& set, Window* owner) : Dialog(NewPrimaryTemplate, owner), set_(set) {}
  bool OnInitDialog() override {
    // Both lists are filled in table order, because OnChangePrimary uses the chosen row as an
    // index into the name table.
    for (int i = 0; i < set_.BodyCount; ++i)
      ListAdd(FileCtl::BodyList, fs::NamePart(set_.bodyNames[static_cast<size_t>(i)]));
    for (int i = 0; i < set_.WingNameCount; ++i)
      ListAdd(FileCtl::WingList, fs::NamePart(set_.wingNames[static_cast<size_t>(i)]));
    // Row 0 is the current primary. Pressing OK without another choice thus changes nothing, as
    // the caller acts only on rows above 0.
    if (ListCount(FileCtl::BodyList) > 0) ListSetCurSel(FileCtl::BodyList, 0);
    if (ListCount(FileCtl::WingList) > 0) ListSetCurSel(FileCtl::WingList, 0);
    return true;
  }
  void OnOK() override {
    body = ListCurSel(FileCtl::BodyList);
    wing = ListCurSel(FileCtl::WingList);
    cancelled = false;
    EndDialog(IDOK);
  }
  void OnControl(int id, Notify code) override {
    // A double-click takes the item clicked with the other list's selection.
    if ((id == FileCtl::BodyList || id == FileCtl::WingList) && code == Notify::DblClick) {
      OnOK();
      return;
    }
    Dialog::OnControl(id, code);
  }
  // Stays true unless OnOK runs, whether from the button or from a double-click.
  bool cancelled = true;
  int body = -1, wing = -1;

 private:
  const DataSet& set_;
};

// ------------------------------------------------------------- SAVEDATA
class CSaveDataDlg : public Dialog {
 public:
  CSaveDataDlg(CMainWnd& wnd) : Dialog(SaveDataTemplate, &wnd), wnd_(wnd) {}
  bool OnInitDialog() override {
    const DataSet& set = wnd_.data();
    // The bodies take rows 0 to BodyCount - 1 and a loaded wing the row after them. SaveEntry
    // relies on this order to tell what a row stands for.
    for (int i = 0; i < set.BodyCount; ++i)
      ListAdd(FileCtl::SaveList, fs::LowerName(set.bodyNames[static_cast<size_t>(i)].substr(0, DataSetNameLength)));
    if (WingLoaded()) ListAdd(FileCtl::SaveList, set.WingFileName);
    ListSetCurSel(FileCtl::SaveList, 0);
    return true;
  }
  void OnControl(int id, Notify code) override {
    // Neither button closes the dialog, so several entries can be saved one after the other.
    if (code == Notify::Click && (id == FileCtl::Save || id == FileCtl::SaveAs)) {
      SaveEntry(ListCurSel(FileCtl::SaveList), id == FileCtl::SaveAs);
      return;
    }
    Dialog::OnControl(id, code);
  }

 private:
  // Used both to fill the list and to interpret its rows; the two uses must agree, or the last row
  // would be taken for the wrong kind.
  bool WingLoaded() const { return wnd_.data().wing.breakCount() > 0 && !wnd_.data().WingFileName.empty(); }

  void SaveEntry(int entry, bool saveAs) {
    DataSet& set = wnd_.data();
    const DirSettings& dirs = wnd_.settings().dirs;
    if (entry < 0) return;
    // With two bodies and a wing the list has three rows, and row 2 is the wing.
    const bool wing = WingLoaded() && entry == ListCount(FileCtl::SaveList) - 1;
    if (!wing && entry >= set.BodyCount) return;
    std::string name;
    if (saveAs) {
      std::string ext = wing ? "WI" : "LFT";
      const std::string dir = wing ? dirs.current.wi : dirs.current.lft;
      const std::string filter = wing ? "Wing files (*.wi)|*.wi|All files (*.*)|*.*||"
                                      : "Body files (*.lft)|*.lft|All files (*.*)|*.*||";
      // The directory of the file dialog is changed for this one question and put back before the
      // answer is looked at, so cancelling restores it too.
      const std::string before = FileDialogDir();
      SetFileDialogDir(dir);
      const int chosen = GetFileName(&name, filter, &ext, 0);
      SetFileDialogDir(before);
      if (!chosen) return;
    } else {
      // A plain save writes to the name in the table, with the extension set to suit the kind of
      // data.
      name = SetExt(wing ? set.WingFileName : set.bodyNames[static_cast<size_t>(entry)], wing ? "WI" : "LFT");
    }
    const int saved = wing ? SaveWi(name, set.wing, dirs)
                           : SaveLft(name, set.parts[static_cast<size_t>(entry)], dirs);
    if (wing)
      State().wingSaved = saved;
    else
      State().partSaved[static_cast<size_t>(entry)] = saved;
    if (saved) {
      wnd_.SetDataSaved(true);
      ShowMessage(fs::ShownName(name) + " has been saved");
    } else if (!saveAs || !name.empty()) {
      // A save abandoned at the new-name question under "Save as" says nothing.
      ShowMessage(fs::ShownName(name) + " was not saved");
    }
  }
  CMainWnd& wnd_;
};

}  // namespace

// Indexes outside the table read as not saved, and SetPartSaved ignores them.
int PartSaved(int part) {
  return part >= 0 && part < MaxBodies ? State().partSaved[static_cast<size_t>(part)] : 0;
}
void SetPartSaved(int part, int saved) {
  if (part >= 0 && part < MaxBodies) State().partSaved[static_cast<size_t>(part)] = saved;
}
int WingSaved() { return State().wingSaved; }

// Copies the line and, if asked, negates y throughout. Without mirroring the copy keeps its
// reference to another line. With mirroring, each segment whose points come from a file also gets
// a new file beside the old one, so this call can write to disk. False means that at least one
// such file could not be written; the line in memory is still complete.
bool MirrorLine(Moldline& out, const Moldline& in, bool mirror) {
  out = in;
  if (!mirror) return true;
  // A reference names a line of the unmirrored side: the mirrored line is
  // written with its own (mirrored) segments instead.
  out.copyOf = OwnSegments;
  bool ok = true;
  for (Segment& s : out.segments) {
    s.corner = Negated(s.corner);
    s.foreEnd = Negated(s.foreEnd);
    s.aftEnd = Negated(s.aftEnd);
    // Segments without a point file are finished once their three points are negated.
    if (!s.IsFiled()) continue;
    for (Point2& p : s.filedPoints) p = Negated(p);
    // Kept because the path is replaced on the next line, while the message below names the
    // original file.
    const std::string oldPath = s.filedPath;
    s.filedPath = MirroredFileName(oldPath);
    // The new file holds the negated values themselves.
    s.filedMirrored = false;
    if (!WriteMirroredPoints(s.filedPath, s.filedPoints)) {
      ShowMessage("Failed to file mirrored copy of " + fs::NamePart(fs::ShownName(oldPath)));
      ok = false;
    }
  }
  return ok;
}

// Builds a body with 2n strips from a symmetric one with n. A strip has five lines and two more
// close the outline, so 5n + 2 lines become 10n + 2. The given side is copied unchanged, then its
// strips are added mirrored in reverse order, so that the outline runs on round the other side and
// back to its start.
Body BilateralBody(const Body& body) {
  const int n = body.StripCount();
  Body out;
  out.kind = BodyKind::Strips;
  out.symmetric = false;
  out.lines.resize(static_cast<size_t>(10 * n + 2));
  auto line = [](auto& b, int i) -> auto& { return b.lines[static_cast<size_t>(i)]; };
  // Includes the two lines after the last strip, which the first mirrored strip shares as its
  // start. Each line keeps its index, so references between lines still hit the same line.
  for (int i = 0; i < 5 * n + 2; ++i) line(out, i) = line(body, i);
  for (int s = 0; s < n; ++s) {
    // Strip s becomes strip t counted from the far end. With n = 2, strip 0 becomes strip 3 and
    // strip 1 becomes strip 2.
    const int t = 2 * n - 1 - s;
    MirrorLine(line(out, 5 * (t + 1)), line(body, 5 * s), true);
    MirrorLine(line(out, 5 * (t + 1) + 1), line(body, 5 * s + 1), false);
    MirrorLine(line(out, 5 * t + 2), line(body, 5 * s + 2), true);
    MirrorLine(line(out, 5 * t + 3), line(body, 5 * s + 3), false);
    MirrorLine(line(out, 5 * t + 4), line(body, 5 * s + 4), false);
  }
  // The outline closes on the plane of symmetry line it started from.
  for (int k = 0; k < 2; ++k) {
    Moldline& closing = line(out, 10 * n + k);
    closing.segments = line(out, k).segments;
    closing.copyOf = k;
  }
  return out;
}

// Empties geometry, names and counts together, so that the counts and the tables agree afterwards.
// Files on disk are not touched.
void DiscardDataSet(DataSet& set, Records& records) {
  FreeWing(set.wing);
  for (int i = 0; i < MaxBodies; ++i) {
    set.values[static_cast<size_t>(i)].clear();
    set.frames[static_cast<size_t>(i)] = CSecFrame{};
  }
  set.perLine.clear();
  set.WingFileName.clear();
  for (int i = 0; i < MaxBodies; ++i) FreeBody(set.parts[static_cast<size_t>(i)]);
  for (std::string& name : set.bodyNames) name.clear();
  set.BodyCount = 0;
  for (std::string& name : set.wingNames) name.clear();
  set.WingNameCount = 0;
  set.BodyPresent = 0;
  records.centerOfGravity = {0.0, 0.0, 0.0};
}

// ================================================================ commands

void CMainWnd::OnFileOpen() {
  FileCommandState& st = State();
  DataSet& set = data_;
  const DirSettings& dirs = settings_.dirs;
  // Holds references, so the loaders called further down see the names and counts entered after
  // this point.
  LoadContext ctx{set, records_, dirs, missing_, sectionStations_};

  FileDialogRequest req;
  req.open = true;
  req.multi = true;
  req.filter = "Body files (*.lft)|*.lft|Wing files (*.wi)|*.wi|Build files (*.bld)|*.bld|All files (*.*)|*.*||";
  req.defExt = st.openExtension;
  req.startDir = dirs.current.lft;
  req.startName = "*." + st.openExtension;
  if (!st.openNamedOnce && (set.BodyCount > 0 || set.wing.breakCount() > 0)) {
    // The first time, the loaded primary file is proposed.
    st.openNamedOnce = true;
    const bool body = set.BodyCount > 0;
    if (!body) req.startDir = dirs.current.wi;
    const std::string proposed = SetExt(BaseName(body ? set.bodyNames[0] : set.WingFileName), body ? "LFT" : "WI");
    // The name of the file as it is on the disk (the tables may hold it in
    // another case); the pattern when there is no such file.
    const std::string found = fs::Resolve(req.startDir + proposed);
    if (!found.empty()) req.startName = fs::NamePart(found);
  }
  std::vector<std::string> chosen;
  // Cancelling leaves here before a name table or loaded data has been changed.
  if (!CurrentBackend().RunFileDialog(req, chosen) || chosen.empty()) return;

  // Names kept in the tables but not loaded (the start-up set when "Load
  // data files on startup" is off) are not part of the set the files are
  // added to.
  for (int i = std::max(set.BodyCount, 0); i < BodyNameSlots; ++i) set.bodyNames[static_cast<size_t>(i)].clear();
  // Both loops are needed because new names are appended at the counts, and LoadBodies reads every
  // filled body slot whatever BodyCount says: a name left behind the count would be loaded too.
  for (int i = std::max(set.WingNameCount, 0); i < WingNameSlots; ++i) set.wingNames[static_cast<size_t>(i)].clear();
  std::string buildFile;
  bool first = true;
  for (const std::string& picked : chosen) {
    const std::string path = fs::UpperName(fs::Absolute(picked));
    if (path.size() > DataSetNameLength) {
      ShowMessage("Path longer than 254 characters:\n" + path);
      continue;
    }
    const std::string name = fs::NamePart(path);
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    // The first file accepted sets the extension that the next File > Open starts with; a file
    // without one leaves it as it was.
    if (first) {
      st.openExtension = ext.empty() ? st.openExtension : ext;
      first = false;
    }
    // A build file ends the loop, so files listed after it are not looked at.
    if (ext == "BLD") {
      buildFile = path;
      break;
    }
    if (ext == "LFT") {
      // New names go behind those already loaded, so a primary body in slot 0 remains the primary.
      if (set.BodyCount < 9) set.bodyNames[static_cast<size_t>(set.BodyCount++)] = path;
    } else if (ext == "WI") {
      if (set.WingNameCount < 9) set.wingNames[static_cast<size_t>(set.WingNameCount++)] = path;
    }
  }
  if (!chosen.empty()) fs::SetCurrentDir(fs::DirPart(fs::Absolute(chosen.front())));

  if (buildFile.empty()) {
    // Without a wing name the old wing is freed first. LoadBodies may then still load a wing named
    // like the primary body.
    if (set.WingNameCount == 0) {
      FreeWing(set.wing);
    } else {
      set.WingFileName = set.wingNames[0];
      LoadWing(ctx);
    }
    LoadBodies(ctx);
    return;
  }

  FreeWing(set.wing);
  // The build file's units are read into a local variable, so that records_.units still tells
  // which units the loaded data is in when it is converted.
  UnitSystem units = records_.units;
  // Copies taken before reading show afterwards whether the build file changed the names.
  // Unchanged bodies or wings are not loaded again by the steps below.
  const auto bodyNamesBefore = set.bodyNames;
  const auto wingNamesBefore = set.wingNames;
  const int wingCountBefore = set.WingNameCount;
  // The flap files are the ones this build file names (none when it names
  // none); the flap designer takes the travel file name when it opens.
  BldFlapFiles flaps;
  if (!ReadBld(buildFile, set, units, settings_.dirs, records_.centerOfGravity, flaps)) return;
  st.flaps = flaps;
  SetBuildTravelName(flaps.travelGiven ? flaps.travel : std::string());
  const bool namesBodies = set.bodyNames != bodyNamesBefore;
  const bool namesWings = set.wingNames != wingNamesBefore || set.WingNameCount != wingCountBefore;
  // Converts what is in memory before any loading, since bodies whose names did not change are
  // kept and must follow the new units. records_.units is set only after both conversions, which
  // take it as the units to convert from.
  if (units != records_.units) {
    ConvertBodyUnits(std::span<Body>(set.parts.data(), static_cast<size_t>(std::clamp(set.BodyCount, 0, MaxBodies))),
                     records_.units, units);
    ConvertConstantsUnits(records_, records_.units, units);
    records_.units = units;
    View().units = units;
  }
  if (namesBodies) LoadBodies(ctx);
  if (namesWings) {
    // Wing files that do not exist are dropped without a message here, unlike in OnCurrentData,
    // which names each of them.
    if (SettleWingNames(set, settings_.dirs, false) == 0) {
      FreeWing(set.wing);
    } else {
      set.WingFileName = set.wingNames[0];
      LoadWing(ctx);
    }
  }
}

// The dialog has already rewritten the tables when it returns with OK; the rest brings the loaded
// data in line with them.
void CMainWnd::OnCurrentData() {
  DataSet& set = data_;
  CBodyNameDlg dlg(set, this);
  dlg.DoModal();
  if (dlg.cancelled) return;
  LoadContext ctx{set, records_, settings_.dirs, missing_, sectionStations_};
  // Clearing all wing fields unloads the wing. LoadBodies below then finds no wing name and may
  // pick up a wing named like the primary body.
  if (set.WingNameCount == 0) {
    FreeWing(set.wing);
    set.WingFileName.clear();
  } else if (SettleWingNames(set, settings_.dirs, true) > 0) {
    set.WingFileName = set.wingNames[0];
    LoadWing(ctx);
  }
  LoadBodies(ctx);
}

// Makes another loaded name the primary by exchanging it with the one in slot 0 and loading again.
// A body and a wing can be chosen in the same run.
void CMainWnd::OnChangePrimary() {
  DataSet& set = data_;
  if (set.BodyCount < 2 && set.WingNameCount < 2) {
    ShowMessage("No alternatives are available");
    return;
  }
  // The tables show the names without extension from now on.
  auto shorten = [](std::string& path) {
    // Keeps the directory but drops the extension and changes the name to lower case, so
    // "KEEL.LFT" becomes "keel". This happens before the dialog opens and stays in force when it
    // is cancelled.
    std::string name = fs::NamePart(path);
    path = fs::DirPart(path) + fs::LowerName(name.substr(0, name.find('.')));
  };
  for (int i = 0; i < set.BodyCount; ++i) shorten(set.bodyNames[static_cast<size_t>(i)]);
  for (int i = 0; i < set.WingNameCount; ++i) shorten(set.wingNames[static_cast<size_t>(i)]);

  CNewPrimaryDlg dlg(set, this);
  dlg.DoModal();
  if (dlg.cancelled) return;
  LoadContext ctx{set, records_, settings_.dirs, missing_, sectionStations_};
  // Row 0 is already the primary, and a negative row means that none was chosen. All bodies are
  // read again, because the primary name and the symmetry test start from part 0.
  if (dlg.body > 0 && dlg.body < set.BodyCount) {
    std::string old = fs::NamePart(set.bodyNames[0]);
    set.bodyNames[0] = set.bodyNames[static_cast<size_t>(dlg.body)];
    set.bodyNames[static_cast<size_t>(dlg.body)] = old;
    LoadBodies(ctx);
  }
  if (dlg.wing > 0 && dlg.wing < set.WingNameCount) {
    // Only one wing is loaded at a time, so the chosen file is read in place of the current one.
    // Equal names need no exchange.
    set.WingFileName = set.wingNames[static_cast<size_t>(dlg.wing)];
    if (set.WingFileName != set.wingNames[0])
      std::swap(set.wingNames[0], set.wingNames[static_cast<size_t>(dlg.wing)]);
    LoadWing(ctx);
    State().chosenWing = dlg.wing;
    WingExtents(set.wing, records_, set.BodyCount > 0);
  }
}

void CMainWnd::OnDiscardCurrent() { DiscardDataSet(data_, records_); }

void CMainWnd::OnSaveCurrent() {
  DataSet& set = data_;
  const DirSettings& dirs = settings_.dirs;
  // A wing counts as loaded only with both breaks and a file name, the same test as in the save
  // dialog.
  const bool wingLoaded = set.wing.breakCount() > 0 && !set.WingFileName.empty();
  if (set.BodyCount == 0 && set.WingNameCount == 0) {
    ShowMessage("No data files are loaded");
    return;
  }
  // A reference into the records: the direct saves below also leave the name they used in the
  // Output slot.
  std::string& name = records_.fileNames[FileSlot::Output];
  // With no body the wing is the only thing to save, so it is written at once under its own name.
  if (set.BodyCount == 0) {
    if (!wingLoaded) {
      ShowMessage("No data files are loaded");
      return;
    }
    name = SetExt(set.WingFileName, "WI");
    State().wingSaved = SaveWi(name, set.wing, dirs);
    ShowMessage(fs::ShownName(name) + (State().wingSaved ? " has been saved" : " was not saved"));
    return;
  }
  // A single body and no wing name leaves nothing to choose, so the list dialog is skipped.
  if (set.BodyCount == 1 && set.WingNameCount == 0) {
    name = SetExt(set.bodyNames[0], "LFT");
    const int saved = SaveLft(name, set.parts[0], dirs);
    State().partSaved[0] = saved;
    if (saved) SetDataSaved(true);
    ShowMessage(fs::ShownName(name) + (saved ? " has been saved" : " was not saved"));
    return;
  }
  CSaveDataDlg dlg(*this);
  dlg.DoModal();
}

void CMainWnd::OnSaveBilateral() {
  const DataSet& set = data_;
  if (set.BodyCount == 0) {
    ShowMessage("No body in use");
    return;
  }
  // The conversion needs a symmetric body, as it makes the second side from the first, and the
  // Strips kind, as BilateralBody counts in strips of five lines.
  const Body& primary = set.parts[0];
  if (!primary.symmetric) {
    ShowMessage("Current primary is already non-symmetrical");
    return;
  }
  if (primary.kind != BodyKind::Strips) {
    ShowMessage("Save B-type body as A-type before conversion");
    return;
  }
  std::string path;
  std::string ext = "LFT";
  // Asked before the body is built, because mirroring may write point files; cancelling here
  // leaves the disk untouched.
  if (!GetFileName(&path, "Body files (*.lft)|*.lft||", &ext, 0)) return;
  // The full body is a temporary that goes straight to the file. The loaded set keeps its
  // symmetric primary.
  WriteLft(BilateralBody(primary), path);
}

}  // namespace vx
