/*
 * Meshes the part of the body surface that lies between two edge lines read from files. Region
 * reads both lines and brings them to common stations, then BoundedRegionRows cuts the body
 * section at each station and spreads nodes from the lower edge to the upper. BoundedRegionGrid
 * runs these steps for one command and draws the rows or saves them as DXF, script, patch or plain
 * point rows. When both edges must keep their own points, AdjustmentBand replaces the outermost
 * strip of panels with a separate two-line patch.
 */
#include "mesh/bounded_region.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/body_display.h"
#include "display/draw.h"
#include "display/export/dxf.h"
#include "display/export/save_output.h"
#include "display/patch_display.h"
#include "display/row_links.h"
#include "display/view.h"
#include "formats/point_rows.h"
#include "formats/sense.h"
#include "formats/text_lines.h"
#include "geometry/csec.h"
#include "geometry/curves.h"
#include "geometry/nodes.h"
#include "geometry/plane.h"
#include "geometry/transform.h"
#include "model/filenames.h"
#include "model/number_row.h"
#include "model/tokenizer.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

// Gives the number of points, 0 for a file that holds none, and -1 when reading failed and a
// message has been shown. Region shows its own message only for 0.
int ReadEdgeLine(const std::string& path, std::vector<Point3>& line) {
  line.clear();
  // A cut path would name another file.
  if (path.size() > MaxFileName) {
    ShowMessage(PathTooLong(path));
    return -1;
  }
  fs::File f = fs::Open(path, "r");
  if (!f) {
    ShowMessage(fs::ReadFailure(path, fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path)));
    return -1;
  }
  return ReadEdgeLine(f.get(), path, line);
}

namespace {

// Whether a line that follows in the stream holds a number among its words.
bool HoldsNumber(std::FILE* f) {
  // This uses up the stream as far as the first number or the end. The caller stops reading on
  // either answer, so nothing is missed.
  std::string text;
  while (ReadTextLine(f, text))
    if (LineHoldsNumber(text, true)) return true;
  return false;
}

}  // namespace

int ReadEdgeLine(std::FILE* f, const std::string& path, std::vector<Point3>& line) {
  line.clear();
  std::string text;
  while (ReadTextLine(f, text)) {
    if (IsBlankLine(text)) continue;
    double v[3];
    NumberRow row;
    if (!ParseNumberRow(text, 3, v, row, true) || row.trailing) {
      // A file of words alone holds no point, as an empty one.
      if (line.empty() && !StartsWithNumber(text) && !HoldsNumber(f)) break;
      // A row short of a number, or a word where a number belongs, is no
      // end of the line: every later coordinate would shift, or the points
      // before it be taken for the whole.
      if (row.bad.empty() && !row.trailing) ShowMessage(StrFormat("Fault in %s", fs::ShownName(path).c_str()));
      else
        ShowMessage(StrFormat("%s is defective: point %d ", fs::ShownName(path).c_str(),
                              static_cast<int>(line.size()) + 1) +
                    RowFault(row, 3));
      line.clear();
      return -1;
    }
    const Point3 p{v[0], v[1], v[2]};
    // "nan", "inf" or a value past the data limit is no point of a line.
    if (!WithinDataLimit(p.x) || !WithinDataLimit(p.y) || !WithinDataLimit(p.z)) {
      ShowMessage(StrFormat("%s is defective: point %d (%g, %g, %g) is not a number within +/-%g",
                            fs::ShownName(path).c_str(), static_cast<int>(line.size()) + 1, p.x, p.y, p.z,
                            MaxDataValue));
      line.clear();
      return -1;
    }
    if (static_cast<long>(line.size()) >= MaxEdgePoints) {
      // Named as the other readers name a file past their limits.
      ShowMessage(fs::ShownName(path) + StrFormat(": more than %ld edge points", MaxEdgePoints));
      line.clear();
      return -1;
    }
    line.push_back(p);
  }
  return static_cast<int>(line.size());
}

// Cuts a loop that runs forward and then back aft down to one of its two runs; a line of another
// shape is left alone. With FS 10, 6, 2, 5, 9 the turn is the point at 2, and the result is 10, 6,
// 2 or 2, 5, 9, the turn being kept in both. The lower edge takes the first run. The upper edge
// takes it only if its two ends lie at BL 0 within the tolerance and the point a quarter of the
// way along the loop has a positive BL.
void TrimIntersectionLoop(std::vector<Point3>& line, bool upper, double tolerance) {
  const size_t n = line.size();
  if (n < 3 || !(line[1].x < line[0].x) || !(line[n - 1].x > line[n - 2].x)) return;
  // The turn: the last point before FS stops falling.
  size_t k = 0;
  while (k + 1 < n && line[k + 1].x < line[k].x) ++k;
  bool keepRun = true;
  if (upper)
    keepRun = std::fabs(line[0].y) <= tolerance && std::fabs(line[k].y) <= tolerance && line[n / 4].y > 0.0;
  if (keepRun) line.resize(k + 1);
  else line.erase(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(k));
}

// A name found in the keep list takes the path stored there. Otherwise the output folder is put in
// front, but only if the name carries no path of its own.
std::string EdgePath(const std::string& name, const RegionSetup& setup) {
  if (setup.keep != nullptr) {
    const int kept = setup.keep->FindKept(name);
    if (kept >= 0) return (*setup.keep)[kept].path;
  }
  std::string path = name;
  if (!HasPath(path)) PrependDir(path, setup.outputDir);
  return path;
}

namespace {

bool EndsWithInt(const std::string& path) {
  const std::string name = fs::NamePart(path);
  // The dot is looked for in the name part alone, so one in a folder name does not count.
  // "edge.INT" passes, "edge.int.txt" does not.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == "int";
}

// Turns a line to run fore to aft.
void ReverseEdge(std::vector<Point3>& line) {
  if (line.size() > 1 && line.front().x > line.back().x) std::reverse(line.begin(), line.end());
}

// The comparison is exact, with no tolerance, because BoundedRegionRows refuses a station whose
// two FS values differ at all.
bool SameStations(const std::vector<Point3>& a, const std::vector<Point3>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x) return false;
  return true;
}

// `line` interpolated at the FS of every point of `at`; false after the
// message naming the first FS that fails.
bool InterpolateAt(const std::vector<Point3>& line, const std::vector<Point3>& at, const char* tag,
                   std::vector<Point3>& out) {
  // Results are gathered aside, so a failure halfway leaves `out` as it was.
  std::vector<Point3> result(at.size());
  for (size_t i = 0; i < at.size(); ++i)
    if (!Interp3(line, at[i].x, result[i])) {
      ShowMessage(StrFormat("Curint() failed at FS%.3f (region() %s)", at[i].x, tag));
      return false;
    }
  out = std::move(result);
  return true;
}

}  // namespace

// Returns the number of common stations, or 0 after a message. On success lower and upper hold one
// point each per station, while lowerOwn and upperOwn keep the points of the files after trimming
// and turning.
int Region(const std::string& lowerName, const std::string& upperName, const RegionSetup& setup, EdgeLines& e) {
  e = EdgeLines{};
  const std::string paths[2] = {EdgePath(lowerName, setup), EdgePath(upperName, setup)};
  std::vector<Point3>* lines[2] = {&e.lower, &e.upper};
  for (int k = 0; k < 2; ++k) {
    const int n = ReadEdgeLine(paths[k], *lines[k]);
    if (n < 0) return 0;
    if (n == 0) {
      // Nothing to mesh along: said, so that the command does not end
      // without a word.
      ShowMessage(fs::ReadFailure(paths[k], StrFormat("No points read from %s", fs::ShownName(paths[k]).c_str())));
      return 0;
    }
    // Trimming comes before the lines are compared, since it changes both their ends and their
    // point counts.
    if (EndsWithInt(paths[k])) TrimIntersectionLoop(*lines[k], k == 1, setup.tolerance);
  }
  std::vector<Point3>& lower = e.lower;
  std::vector<Point3>& upper = e.upper;

  if (!SameStations(lower, upper)) {
    ReverseEdge(lower);
    ReverseEdge(upper);
    // Only the end points are compared, which is why both lines must run fore to aft by now.
    if (upper.front().x > lower.back().x || lower.front().x > upper.back().x) {
      ShowMessage("Error: edge lines do not overlap");
      return 0;
    }
  }
  // The copies are the source for the interpolation below, which overwrites lower or upper, and
  // AdjustmentBand later needs the edge with its own points.
  e.lowerOwn = lower;
  e.upperOwn = upper;

  if (setup.matchLower) {
    // The line to be interpolated has to cover the whole of the other one. With the lower edge
    // from FS 10 to 20, an upper edge from 12 to 30 is refused because it has no point at 10.
    if (upper.front().x > lower.front().x || upper.back().x < lower.back().x) {
      ShowMessage("Error: Upper line too short");
      return 0;
    }
    if (!InterpolateAt(e.upperOwn, lower, "&A", upper)) return 0;
  } else if (setup.matchUpper) {
    if (lower.front().x > upper.front().x || lower.back().x < upper.back().x) {
      ShowMessage("Error: Lower line too short");
      return 0;
    }
    if (!InterpolateAt(e.lowerOwn, upper, "&B", lower)) return 0;
  } else {
    // The mesh covers what both lines and the Start and Stop limits share: edges over FS 10 to 50
    // and 15 to 60 with limits 0 and 40 give 15 to 40.
    const double first = std::max({lower.front().x, upper.front().x, setup.start});
    const double last = std::min({lower.back().x, upper.back().x, setup.stop});
    std::vector<double> stations{first, last};
    StationSettings settings;
    settings.step = setup.step;
    settings.intervals = std::max(setup.cols, 1);
    settings.bunch = setup.ccc;
    // A negative spacing means no law was chosen and is taken as 3, equal intervals.
    const int n = DistributeStations(stations, settings, setup.spacing < 0 ? 3 : setup.spacing, 0);
    if (n < 2) {
      ShowMessage("Error: edge lines do not overlap");
      return 0;
    }
    std::vector<Point3> at(stations.size());
    for (size_t i = 0; i < stations.size(); ++i) at[i].x = stations[i];
    if (!InterpolateAt(e.lowerOwn, at, "&C", lower) || !InterpolateAt(e.upperOwn, at, "&C", upper)) return 0;
  }
  return static_cast<int>(lower.size());
}

// Returns 1 when every station gave a row, 0 on a failure and -1 when the user stopped it. After a
// failure `out` still holds the rows finished before it. Each row runs from the lower edge to the
// upper and has rows + 1 nodes.
int BoundedRegionRows(const SectionParts& parts, Records& r, const EdgeLines& edges, int rows,
                      std::vector<std::vector<Point3>>& out) {
  out.clear();
  rows = std::max(rows, 1);
  const bool port = r.option(OptionSlot::PortOnly) != 0;
  const int n = static_cast<int>(std::min(edges.lower.size(), edges.upper.size()));
  if (n < 1) return 0;
  const double tol = r.c(ConstSlot::Tolerance);
  const double bodyFore = r.c(ConstSlot::RangeFore), bodyAft = r.c(ConstSlot::RangeAft);
  CSecRequest request = RequestOf(r, {}, true);
  request.precision = r.precision;

  // Whether the edges are the section's own ends, judged at the middle
  // station once for the whole mesh.
  bool lowerIsStart = false, upperIsEnd = false;
  {
    // One decision for the whole mesh keeps the strips, and so the node count, alike in every row.
    // With 9 stations it is made at index 4, away from the ends.
    const size_t mid = static_cast<size_t>(n / 2);
    CSec sec;
    if (GetCSec(parts, edges.lower[mid].x, sec, request, false) < 1) return 0;
    const std::vector<Point3>& half = port ? sec.port : sec.starboard;
    if (half.size() < 2) {
      ShowMessage("Unable to continue: singularity");
      return 0;
    }
    lowerIsStart = Pt3Near(half.front(), edges.lower[mid], tol);
    upperIsEnd = Pt3Near(half.back(), edges.upper[mid], tol);
  }

  BusyScope busy;
  for (int i = 0; i < n; ++i) {
    if (StopRequested()) return -1;
    const Point3& lo = edges.lower[static_cast<size_t>(i)];
    const Point3& up = edges.upper[static_cast<size_t>(i)];
    if (lo.x != up.x) {
      ShowMessage(StrFormat("Station mismatch at %.3f (lower)", lo.x));
      return 0;
    }
    double fs = lo.x;
    // Only the first and last stations are pulled back to the body range, so that an edge reaching
    // slightly past the body still finds a section to cut. The row's end points stay on the edge
    // lines.
    if (i == 0 && fs < bodyFore) fs = bodyFore;
    if (i == n - 1 && fs > bodyAft) fs = bodyAft;
    CSec sec;
    if (GetCSec(parts, fs, sec, request, false) < 1) return 0;
    std::vector<Point3> list = port ? sec.port : sec.starboard;

    // The strips of the section: first point to the lower edge 1 panel, the
    // region `rows` panels, the upper edge to the last point 1 panel; a
    // strip whose edge is the section's own end is left out.
    ForcedNodes forced;
    // With rows = 4 and neither edge at a section end, the points are the section start, the lower
    // edge and the upper edge, and the panels 1, 4, 1. Nodes must then give 7 points; dropping the
    // outer two leaves the 5 that bound the 4 panels. If both edges are section ends, the panels
    // are just 4 and all 5 points stay.
    forced.points.assign(1, Point2{list.empty() ? 0.0 : list.front().y, list.empty() ? 0.0 : list.front().z});
    int stretches = 0;
    if (!lowerIsStart) {
      forced.panels[static_cast<size_t>(stretches++)] = 1;
      forced.points.push_back({lo.y, lo.z});
    }
    forced.panels[static_cast<size_t>(stretches++)] = rows;
    if (!upperIsEnd) {
      forced.points.push_back({up.y, up.z});
      forced.panels[static_cast<size_t>(stretches++)] = 1;
    }
    forced.count = stretches;
    NodeOptions options;
    options.bunch = r.c(ConstSlot::Bunch);
    options.tolerance = r.c(ConstSlot::Tolerance);
    const int got = Nodes(list, parts, fs, forced, options);
    const int want = rows + 1 + (lowerIsStart ? 0 : 1) + (upperIsEnd ? 0 : 1);
    if (got != want) {
      // Nodes has said why when it gave 0.
      if (got != 0) ShowMessage(StrFormat("Failed in Nodes(), FS%.*f", r.precision, fs));
      return 0;
    }
    if (!lowerIsStart) list.erase(list.begin());
    if (!upperIsEnd) list.pop_back();
    // The ends are overwritten with the edge points themselves, so the border of the mesh is the
    // edge line and not a near point on the section.
    list.front() = lo;
    list.back() = up;
    out.push_back(std::move(list));
  }
  return 1;
}

// Takes the node on the chosen edge off every row of the caller's grid, so a row of 5 nodes keeps
// 4, and the nodes now outermost become one side of the band. The other side is the edge with its
// own points, after MatchEdgePoints has worked on the two lines.
Patch AdjustmentBand(std::vector<std::vector<Point3>>& rows, const EdgeLines& edges, bool adjustUpper) {
  std::vector<Point3> nodes, edge = adjustUpper ? edges.upperOwn : edges.lowerOwn;
  for (std::vector<Point3>& row : rows) {
    if (row.empty()) continue;
    if (adjustUpper) {
      row.pop_back();
      if (!row.empty()) nodes.push_back(row.back());
    } else {
      row.erase(row.begin());
      if (!row.empty()) nodes.push_back(row.front());
    }
  }
  MatchEdgePoints(nodes, edge);
  Patch band;
  band.name = "ADJUSTMENT BAND";
  band.sections.resize(2);
  // Rows run from lower to upper, so in both cases the line nearer the upper edge comes first.
  band.sections[0].points = adjustUpper ? edge : nodes;
  band.sections[1].points = adjustUpper ? nodes : edge;
  return band;
}

namespace {

// Where the Save output goes for the options: DXF, patch, script or point
// rows ("cs").
struct RegionOutput {
  SaveForm form = SaveForm::Plain;
  std::string extension = "cs";
};

RegionOutput OutputOf(const Records& r) {
  const SaveForm form = SaveFormOf(r);
  if (form == SaveForm::Dxf) return {form, "dxf"};
  if (form == SaveForm::Patch) return {form, "pch"};
  if (form == SaveForm::Script) return {form, "scr"};
  return {SaveForm::Plain, "cs"};
}

// The rows are taken by value because the view transform changes them, and the caller's grid must
// stay in body coordinates.
void DrawRows(CommandContext& c, std::vector<std::vector<Point3>> rows) {
  Records& r = c.records;
  DisplayDC display(r.option(OptionSlot::PrinterPage));
  if (display.Get() == nullptr) return;
  DeviceContext& dc = *display.Get();
  // The view is settled before the loop reads its matrix.
  FitViewToBodyWhenDue(c.data, r);
  const int count = static_cast<int>(rows.size());
  for (int i = 0; i < count; ++i) {
    std::vector<Point3>& row = rows[static_cast<size_t>(i)];
    TransformPts(row, View().viewMatrix);
    ShowLine3(dc, row, c.lineColor, 0, 0, 0);
    ShowRowLinks(dc, row, i, count);
  }
}

bool WritePatches(CommandContext& c, std::vector<Patch>& patches, const std::string& path) {
  Records& r = c.records;
  return WritePatchFile(path, patches, false, g_patchForm, 0, false, {r.fieldWidth, r.precision}, true) == 1;
}

}  // namespace

// Any form but DXF and script is written as plain rows. The column count is taken from the first
// row, so all rows must be equally long.
void WriteRegionRows(const Records& r, SaveForm saveForm, std::FILE* f, bool appending,
                     const std::vector<std::vector<Point3>>& rows) {
  const RegionOutput out{saveForm == SaveForm::Dxf || saveForm == SaveForm::Script ? saveForm : SaveForm::Plain, ""};
  const int m = static_cast<int>(rows.size());
  const int n = m > 0 ? static_cast<int>(rows.front().size()) : 0;
  const bool port = r.option(OptionSlot::PortOnly) != 0;
  SaveWriter w(out.form, f, r.fieldWidth, r.precision);
  if (out.form == SaveForm::Dxf) {
    // One polygon mesh of the rows; a port mesh runs each row the other way.
    w.dxfKind = kDxfMesh;
    w.meshRows = m;
    w.meshColumns = n;
    w.Head(appending);
    w.BeginLine();
    for (const std::vector<Point3>& row : rows) {
      if (port)
        w.Points(std::vector<Point3>(row.rbegin(), row.rend()));
      else
        w.Points(row);
    }
    w.EndLine();
    w.Tail();
    return;
  }
  // Script: one 3DMESH of the rows; plain: a row a line, each closed by an
  // empty line.
  const bool script = out.form == SaveForm::Script;
  // The header gives the counts in nodes, not panels: 3 stations with 4 panels across write 3 and
  // 5.
  if (script) std::fprintf(f, "3DMESH\n%d\n%d\n", m, n);
  w.lineEnd = script ? "" : "\n";
  for (const std::vector<Point3>& row : rows) {
    w.Points(row);
    w.EndLine();
  }
  w.Tail(script ? "\n" : "");
}

// Returns 1 for a complete mesh that was drawn or saved, otherwise 0. The Save request decides
// between file and screen, and the side options are set before any section is cut.
int BoundedRegionGrid(CommandContext& c, const BoundedRegionChoices& run) {
  Records& r = c.records;
  const int rows = std::max(run.rows, 1);
  if (!r.option(OptionSlot::PortOnly)) r.option(OptionSlot::StarboardOnly) = 1;
  const bool saving = r.request(RequestSlot::Save) != 0;
  const RegionOutput out = OutputOf(r);

  RegionSetup setup;
  setup.spacing = run.spacing;
  setup.cols = run.cols;
  setup.step = run.step;
  setup.matchUpper = run.matchUpper != 0;
  // If both matches are set, the upper one wins.
  setup.matchLower = run.matchLower != 0 && !setup.matchUpper;
  setup.start = r.c(ConstSlot::Start);
  setup.stop = r.c(ConstSlot::Stop);
  setup.ccc = r.c(ConstSlot::Ccc);
  setup.tolerance = r.c(ConstSlot::Tolerance);
  setup.outputDir = c.outputDir();
  setup.keep = c.keepList;
  EdgeLines edges;
  const int n = Region(run.lowerName, run.upperName, setup, edges);
  if (n == 0) return 0;

  // A script mesh is limited to 256 rows of 127 panels; refused before any
  // file is touched.
  if (saving && out.form == SaveForm::Script && (n > 256 || rows > 127)) {
    AskOkCancel("Too many points for mesh script file");
    return 0;
  }

  SectionParts parts = PartsOf(c.data);
  parts.precision = r.precision;
  std::vector<std::vector<Point3>> grid;
  const int complete = BoundedRegionRows(parts, r, edges, rows, grid);
  // A stop ends here without output. After a failure, any rows made so far are still drawn or
  // saved, and the message follows at the end.
  if (complete < 0) return 0;

  const bool matchBoth = run.matchBoth != 0;
  // Matching both edges needs two patches, so it overrides the chosen save form, and on screen
  // patches are shown instead of rows.
  const bool patchOutput = matchBoth || (saving && out.form == SaveForm::Patch);
  std::vector<Patch> patches;
  if (patchOutput && !grid.empty()) {
    Patch band;
    // The band goes to the edge that lost its own points: the upper one when the stations came
    // from the lower line, otherwise the lower one. It must be built before the mesh patch copies
    // the grid, because it shortens the rows.
    if (matchBoth && complete) band = AdjustmentBand(grid, edges, setup.matchLower);
    Patch mesh;
    mesh.name = c.label.empty() ? std::string("BOUNDED BODY PANEL") : c.label;
    for (const std::vector<Point3>& row : grid) mesh.sections.push_back({row});
    patches.push_back(std::move(mesh));
    if (!band.sections.empty()) patches.push_back(std::move(band));
  }

  if (saving) {
    SaveFileRequest q;
    q.form = patchOutput ? SaveForm::Patch : out.form;
    q.extension = patchOutput ? "pch" : out.extension;
    q.keptExtension = q.extension;
    const std::string path = SaveOutputPath(r, SaveTargetOf(c), q);
    if (patchOutput) {
      if (!patches.empty() && !WritePatches(c, patches, path)) return 0;
    } else if (!grid.empty()) {
      SaveFile file = OpenSaveOutput(r, path, q);
      if (!file.file) {
        ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(path).c_str()), path));
        return 0;
      }
      WriteRegionRows(r, out.form, file.file.get(), file.append, grid);
    }
  } else if (patchOutput) {
    FitViewToBodyWhenDue(c.data, r);
    ShowPatches(patches, c.lineColor, c.lineColor, 1, r.option(OptionSlot::PrinterPage), 0);
  } else {
    DrawRows(c, grid);
  }
  if (!complete) {
    ShowMessage("Use smaller increment");
    return 0;
  }
  return 1;
}

std::vector<double> BoundedRegionSettings(const BoundedRegionChoices& c) {
  // RestoreBoundedRegion reads these seven values by position, so the order must match there. The
  // names of the two edge files are not among them.
  return {static_cast<double>(c.spacing),    static_cast<double>(c.rows),       static_cast<double>(c.cols),
          static_cast<double>(c.matchUpper), static_cast<double>(c.matchLower), static_cast<double>(c.matchBoth),
          c.step};
}

bool RestoreBoundedRegion(const std::vector<double>& s, BoundedRegionChoices& c) {
  // A record that is too short leaves the choices untouched.
  if (s.size() < 7) return false;
  c.spacing = static_cast<int>(s[0]);
  c.rows = static_cast<int>(s[1]);
  c.cols = static_cast<int>(s[2]);
  c.matchUpper = static_cast<int>(s[3]);
  c.matchLower = static_cast<int>(s[4]);
  c.matchBoth = static_cast<int>(s[5]);
  c.step = s[6];
  return true;
}

}  // namespace vx
