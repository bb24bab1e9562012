#include "display/export/section_writers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>
#include <optional>

#include "display/export/curve_text.h"
#include "display/export/dxf.h"
#include "display/export/iges.h"
#include "display/export/scripts.h"
#include "formats/patch_file.h"
#include "formats/point_rows.h"
#include "geometry/csec.h"
#include "geometry/holdbuf.h"
#include "geometry/pointlist.h"
#include "geometry/seclist.h"
#include "model/filenames.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {

namespace {

// The start text of every IGES file this program writes.
const char* const kIgesStartText =
    "This is a test of the ability of this code to differentiate between spaces and more "
    "meaningful stuff, and to format accoringly. This is only a test.";

enum class Form { Patch, Dxf, Iges, Curve, Script, Plain, Other };

Form FormOf(const Records& r) {
  if (r.option(OptionSlot::Patch)) return Form::Patch;
  if (r.option(OptionSlot::Dxf)) return Form::Dxf;
  if (r.option(OptionSlot::Iges)) return Form::Iges;
  if (r.option(OptionSlot::Ibl)) return Form::Curve;
  if (r.option(OptionSlot::Script)) return Form::Script;
  if (r.option(OptionSlot::Plain)) return Form::Plain;
  return Form::Other;
}

// Formats whose sections are rows of numbers (and so take the text of the
// construction lines, the Janus centre line and the closing blank lines).
bool WritesRows(Form form) { return form == Form::Script || form == Form::Plain || form == Form::Other; }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Reads up to `max` Point3 records; returns the number read.
size_t ReadRecords(std::FILE* f, std::vector<Point3>& buffer, size_t max) {
  size_t n = 0;
  double v[3];
  while (n < max && std::fread(v, sizeof(double), 3, f) == 3) buffer[n++] = Point3{v[0], v[1], v[2]};
  return n;
}

// A read buffer for the holder file: 2048 records, halved while the
// allocation fails.
std::vector<Point3> HolderBuffer() {
  for (size_t size = HoldBlockRecords; size >= 1; size /= 2) {
    try {
      return std::vector<Point3>(size);
    } catch (const std::bad_alloc&) {
    }
  }
  return {};
}

long HolderRecordCount(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  const long bytes = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return bytes < 0 ? 0 : bytes / HoldRecordBytes;
}

// Writes the sections of one call: the format state that lasts from the
// file head to its tail.
class SectionWriter {
 public:
  SectionWriter(Records& r, Form form, std::FILE* f, std::FILE* params)
      : r_(r), form_(form), f_(f), params_(params) {}

  int plane = 0;
  int dims = 3;
  int dxfKind = kDxf2dPolyline;
  bool mesh = false;

  // The points of one side run in output order.
  void Run(std::span<const Point3> pts) {
    if (pts.empty()) return;
    switch (form_) {
      case Form::Dxf:
        for (const Point3& p : pts)
          DxfVertex(r_.option(OptionSlot::Projection) ? FlattenToPlane(p, plane) : p, dxfKind,
                    r_.precision, f_);
        break;
      case Form::Iges:
        IgesRun(pts);
        break;
      case Form::Curve:
        for (const Point3& p : pts) WriteCurvePt(p, ++curveNumber_, r_.precision, f_);
        break;
      case Form::Patch:
        PutPointRows(f_, pts.data(), nullptr, static_cast<int>(pts.size()), r_.fieldWidth,
                     r_.precision, g_patchForm);
        break;
      default: {
        PointRowForm form;
        form.dims = dims;
        form.planeTo2D = plane;
        form.script = r_.option(OptionSlot::Script) != 0;
        form.width = r_.fieldWidth;
        form.decimals = r_.precision;
        WritePoints(nullptr, pts.data(), static_cast<int>(pts.size()), 0, form, f_, nullptr);
        break;
      }
    }
  }

  // A new polyline starts: IGES lines do not join the previous run, curve
  // points are numbered from 1 again.
  void BreakRun() {
    carry_.reset();
    curveNumber_ = 0;
  }

  IgesTally dirs;
  IgesTally paramTally;

 private:
  void IgesRun(std::span<const Point3> pts) {
    if (carry_) {
      // The run goes on from the last point of the previous chunk.
      std::vector<Point3> joined;
      joined.reserve(pts.size() + 1);
      joined.push_back(*carry_);
      joined.insert(joined.end(), pts.begin(), pts.end());
      IgesLineDirs(f_, r_.precision, joined, dirs);
      IgesLineParams(params_, r_.precision, joined, paramTally);
    } else {
      IgesLineDirs(f_, r_.precision, pts, dirs);
      IgesLineParams(params_, r_.precision, pts, paramTally);
    }
    carry_ = pts.back();
  }

  Records& r_;
  Form form_;
  std::FILE* f_;
  std::FILE* params_;
  std::optional<Point3> carry_;
  int curveNumber_ = 0;
};

// Restores the caller's station order however the call ends.
struct ReversedStations {
  std::span<double> list;
  bool reversed = false;
  ~ReversedStations() {
    if (reversed) std::reverse(list.begin(), list.end());
  }
};

}  // namespace

Point3 FlattenToPlane(const Point3& p, int plane) {
  switch (plane) {
    case 1:
      return {p.x, p.z, 0.0};
    case 2:
      return {p.y, p.z, 0.0};
    default:
      return {p.x, p.y, 0.0};
  }
}

double SectionRowLayout(const SectionParts& parts, std::span<const double> stations,
                        std::span<double> offsets, double spacing, std::span<const int> options,
                        std::array<double, 4>& box) {
  if (offsets.empty()) return 0.0;
  std::fill(offsets.begin(), offsets.end(), 0.0);
  if (options[3]) {
    offsets[0] = 0.0;
    return 0.0;
  }
  const bool starboardOnly = options[20] != 0, portOnly = options[21] != 0;
  double width = 0.0, h = 0.0;
  bool first = true;
  box = {0.0, 0.0, 0.0, 0.0};
  const size_t n = std::min(stations.size(), offsets.size());
  for (size_t i = 0; i < n; ++i) {
    SectionBox frame{};
    ExtentParts which;
    if (SegmentFrame(parts, stations[i], frame, which) == 0) continue;
    const double top = frame[BoxTopWL], bottom = frame[BoxBottomWL];
    const double left = frame[BoxMinBL], right = frame[BoxMaxBL];
    const double c = (left + right) * 0.5;
    if (i == 0) {
      width = right - left;
      box[0] = top;
      box[1] = bottom;
      box[2] = right;
    }
    double g = 0.0;
    if (first) {
      offsets[i] = 0.0;
      first = false;
    } else {
      if (starboardOnly)
        g = std::fabs((right - c) * spacing);
      else if (portOnly)
        g = std::fabs(spacing * h);
      else
        g = std::fabs((right - c + h) * spacing);
      offsets[i] = offsets[i - 1] + g;
    }
    h = starboardOnly ? 0.0 : c - left;
    width += g;
    box[2] = std::min(box[2], offsets[i] + c - right);
    box[0] = std::max(box[0], top);
    box[1] = std::min(box[1], bottom);
    if (i + 1 == n && !starboardOnly) {
      width += c - left;
      box[3] = box[2] + width;
    }
  }
  return width;
}

int BodyViewBox(const SectionParts& parts, const Records& records, const Mat4& viewMatrix,
                std::array<double, 4>& box) {
  const double start = records.c(ConstSlot::Start), stop = records.c(ConstSlot::Stop);
  const double lo = std::max(start, records.c(ConstSlot::RangeFore));
  const double hi = std::min(stop, records.c(ConstSlot::RangeAft));
  const double length = hi - lo;
  const double stations[3] = {lo + 0.1 * length, (lo + hi) * 0.5, hi - 0.1 * length};
  const bool strips = AnyStripsBody(parts.parts, parts.count());
  // A Bottom part's value (BW 0, WW 1, TW 2, MB 3, POS 6) at the station.
  auto value = [&](int part, size_t index, double fallback) {
    if (strips || part < 0 || part >= parts.count()) return fallback;
    const StationValues& v = parts.values[static_cast<size_t>(part)];
    return index < v.size() && v[index] != NoVal ? v[index] : fallback;
  };
  std::vector<Point3> points;
  for (int k = 0; k < 3; ++k) {
    SectionBox b{};
    ExtentParts which;
    if (SegmentFrame(parts, stations[k], b, which) == 0) return 0;
    const double x = k == 0 ? start : k == 1 ? stations[1] : stop;
    const double midH = (b[BoxTopWL] + b[BoxBottomWL]) * 0.5;
    const double midW = (b[BoxMinBL] + b[BoxMaxBL]) * 0.5;
    points.push_back({x, b[BoxMaxBL], value(which.starboard, 1, midH)});
    points.push_back({x, value(which.top, 6, midW), b[BoxTopWL]});
    points.push_back({x, b[BoxMinBL], value(which.port, 1, midH)});
    points.push_back({x, value(which.bottom, 6, midW), b[BoxBottomWL]});
  }
  TransformPts(points, viewMatrix);
  PlaneBox extent{};
  BoundBox3(points, extent);
  box = extent;
  return 1;
}

int WriteSections(const SectionParts& parts, std::vector<double>& stations, Records& records,
                  const SectionWriteSetup& setup) {
  Records& r = records;
  const Form form = FormOf(r);
  const bool mesh = r.option(32) != 0;
  const int meshRows = r.ic(IntSlot::BodyStations);
  const int meshColumns = 2 * r.ic(IntSlot::Panels) + 1;

  // 1. A script mesh must fit the script's limits.
  if (r.option(OptionSlot::Script) && mesh &&
      (meshRows > MaxScriptMeshRows || r.ic(IntSlot::Panels) > 127)) {
    AskOkCancel("Too many points for mesh script file");
    return 0;
  }

  // 2. The output name and the file.
  std::string& name = r.fileNames[1];
  const bool kept = r.option(OptionSlot::Kept) != 0;
  if (fs::NamePart(name).find('.') == std::string::npos && !kept) {
    std::string ext;
    if (OutputExtension(r.outputOptions, "CS", ext) && !ext.empty()) name = SetExt(name, ext);
  }
  if (kept && setup.target.keptExtension != nullptr) *setup.target.keptExtension = "cs";
  std::string path = name;
  if (!HasPath(path)) PrependDir(path, setup.target.outputDir);
  if (!FileExists(path)) r.option(OptionSlot::Append) = 0;
  const bool append = r.option(OptionSlot::Append) != 0;

  fs::File out;
  if (form == Form::Dxf && append) {
    // The new entities join the existing drawing; its tail is cut off only
    // once the shortened copy is complete.
    out = DxfAppend(fs::File{}, path);
  } else {
    out = fs::Open(path, append ? "a" : "w");
  }
  if (!out) {
    ShowMessage(StrFormat("Can't open %s\n", Upper(path).c_str()));
    return 0;
  }
  std::FILE* f = out.get();

  // IGES parameter lines wait in a scratch file until every directory line
  // is written.
  fs::File params;
  if (form == Form::Iges) {
    params.reset(std::tmpfile());
    if (!params) {
      ShowMessage(StrFormat("Can't open %s\n", "IGES work file"));
      return 0;
    }
  }

  // 3. Stations fore to aft for the whole call.
  const size_t count = std::min(stations.size(), static_cast<size_t>(std::max(meshRows, 0)));
  std::span<double> list(stations.data(), count);
  ReversedStations order{list};
  if (count > 1 && list.front() > list.back()) {
    std::reverse(list.begin(), list.end());
    order.reversed = true;
  }

  // 4. Plane of 2D output.
  SectionWriter w(r, form, f, params.get());
  w.mesh = mesh;
  const bool projection = r.option(OptionSlot::Projection) != 0;
  if (projection) {
    w.plane = r.option(OptionSlot::FrontView) ? 2 : r.option(OptionSlot::SideView) ? 1 : 0;
    r.option(OptionSlot::Coords3D) = 0;
  } else {
    // Scripts in 2D without a projection choice: the front plane, in which
    // every section lies.
    w.plane = 2;
  }

  // 5. File head.
  int sLines = 0, gLines = 0;
  switch (form) {
    case Form::Patch:
      {
        std::string label = setup.target.label.substr(0, 79);
        PutPatch1(f, 0, 2, 1, parts.symmetricSet ? 0 : 1, label, g_patchForm);
      }
      break;
    case Form::Dxf:
      if (!append) DxfBegin(f);
      if (mesh) {
        DxfPolyline(f, append);
        DxfPolyFlags(kDxfMesh, meshRows, meshColumns, f);
      }
      break;
    case Form::Iges:
      sLines = IgesStart(f, kIgesStartText);
      gLines = IgesGlobal(f, path, r.units, r.precision, 100.0);
      break;
    case Form::Curve:
      WriteCurveHead(f);
      break;
    default:
      if (mesh) WriteScriptMeshHead(meshRows, meshColumns, f);
      break;
  }

  // 6. Janus: starboard fore of the middle, port aft of it. The row spacing
  // is not used for it; the user's value stays in the records.
  const bool janus = r.option(29) != 0;
  const double janusMiddle = (r.c(ConstSlot::RangeFore) + r.c(ConstSlot::RangeAft)) * 0.5;
  double rowSpacing = janus ? 0.0 : r.c(ConstSlot::RowSpacing);

  // 7. Row layout.
  std::vector<double> offsets;
  const bool rowLayout = rowSpacing != 0.0 && r.option(26) != 0 && count > 0;
  if (rowLayout) {
    offsets.assign(count, 0.0);
    std::array<double, 4> box{};
    SectionRowLayout(parts, list, offsets, rowSpacing, r.outputOptions, box);
    w.plane = 2;
    r.option(OptionSlot::Coords3D) = 0;
  }
  const bool coords3D = r.option(OptionSlot::Coords3D) != 0;
  if (projection || rowLayout)
    w.dims = 2;
  else if (r.option(OptionSlot::Script) && !coords3D && !mesh)
    w.dims = 2;
  else
    w.dims = 3;
  w.dxfKind = mesh ? kDxfMesh : (projection || !coords3D) ? kDxf2dPolyline : kDxf3dPolyline;

  // 8. The loop.
  CSecRequest request = RequestOf(r, setup.stripPanels, setup.replaying);
  int written = 0;
  bool firstVisited = true;
  bool janusSeen = false;
  double janusTop = 0.0, janusBottom = 0.0, janusCentre = 0.0;
  {
    BusyScope busy;
    const bool backwards = form == Form::Patch && r.option(21) != 0;
    for (size_t step = 0; step < count && !g_abortRequest; ++step) {
      const size_t i = backwards ? count - 1 - step : step;
      const double fs = list[i];
      const bool lastIndex = step + 1 == count;
      if (janus) {
        const bool fore = fs <= janusMiddle;
        r.option(20) = fore ? 1 : 0;
        r.option(21) = fore ? 0 : 1;
      }
      const bool starboardOnly = r.option(20) != 0, portOnly = r.option(21) != 0;

      HoldMode = 0;
      CSec sec;
      const int got = GetCSec(parts, fs, sec, request, true);
      if (got == 0 || got == -1) {
        if (PumpMessages() == 0) g_abortRequest = 1;
        continue;
      }
      const double offset = rowLayout ? offsets[i] : 0.0;
      auto shift = [&](std::vector<Point3>& pts) {
        for (Point3& p : pts) {
          if (rowLayout) p.x = 0.0;
          p.y += offset;
        }
      };
      shift(sec.starboard);
      shift(sec.port);

      std::vector<Point3>& stb = sec.starboard;
      std::vector<Point3>& port = sec.port;
      if (janus && !sec.spilled && !stb.empty()) {
        if (!janusSeen) {
          janusTop = stb.back().z;
          janusBottom = stb.front().z;
          janusCentre = stb.front().y;
          janusSeen = true;
        } else {
          janusTop = std::max(janusTop, stb.back().z);
          janusBottom = std::min(janusBottom, stb.front().z);
        }
      }

      // Section head.
      switch (form) {
        case Form::Patch:
          PutSect1(f, lastIndex ? 3 : 0, 0, 0, g_patchForm);
          break;
        case Form::Script:
          if (!mesh) std::fputs(coords3D && !rowLayout ? "3DPOLY\n" : "PLINE\n", f);
          break;
        case Form::Curve:
          WriteBeginSection(static_cast<int>(step) + 1, f);
          WriteBeginCurve(1, f);
          break;
        case Form::Dxf:
          if (stb.size() == 1) stb.push_back(stb.front());
          if (port.size() == 1) port.push_back(port.front());
          if (!mesh) {
            DxfPolyline(f, firstVisited && append);
            DxfPolyFlags(w.dxfKind, meshRows, meshColumns, f);
          }
          break;
        default:
          break;
      }
      firstVisited = false;

      const int stbCount = static_cast<int>(stb.size()), portCount = static_cast<int>(port.size());
      int stationCount = starboardOnly ? stbCount : portOnly ? portCount : stbCount + portCount - 1;

      w.BreakRun();
      if (sec.spilled) {
        // The whole outline is in holder 1: the starboard side out, the port
        // side back without its top point.
        fs::File holder = fs::Open(HolderOneName(), "rb");
        if (holder) {
          const long records = HolderRecordCount(holder.get());
          const long stbRecords = std::min(sec.heldStarboard, records);
          // The records this station writes: the starboard side comes first;
          // a patch takes it alone unless the port side is asked for, as it
          // does from the lists. The port side alone starts at the top point,
          // the last starboard record, which the port records leave out.
          long first = 0, last = records;
          if (starboardOnly) last = stbRecords;
          if (portOnly) first = stbRecords < records ? std::max(stbRecords - 1, 0L) : records;
          stationCount = static_cast<int>(last - first);
          if (form == Form::Patch && !portOnly) last = stbRecords;
          std::vector<Point3> buffer = HolderBuffer();
          if (form == Form::Patch && portOnly) {
            // A patch's port side runs from the bottom up, as from the list:
            // the holder is read backwards, block by block.
            for (long end = last; end > first && !buffer.empty();) {
              const long from = std::max(first, end - static_cast<long>(buffer.size()));
              std::fseek(holder.get(), from * HoldRecordBytes, SEEK_SET);
              const size_t want = static_cast<size_t>(end - from);
              if (ReadRecords(holder.get(), buffer, want) != want) break;
              std::vector<Point3> chunk(std::make_reverse_iterator(buffer.begin() + static_cast<long>(want)),
                                       buffer.rend());
              shift(chunk);
              w.Run(chunk);
              end = from;
            }
            first = last;  // nothing left for the forward reading below
          }
          std::fseek(holder.get(), first * HoldRecordBytes, SEEK_SET);
          long index = first;
          bool portCurve = false;
          std::optional<Point3> top;
          while (index < last && !buffer.empty()) {
            const size_t want = std::min(buffer.size(), static_cast<size_t>(last - index));
            const size_t got2 = ReadRecords(holder.get(), buffer, want);
            if (got2 == 0) break;  // the holder ended early: the station ends here
            std::vector<Point3> chunk(buffer.begin(), buffer.begin() + static_cast<long>(got2));
            shift(chunk);
            if (form != Form::Curve) {
              w.Run(chunk);
              index += static_cast<long>(got2);
              continue;
            }
            for (const Point3& p : chunk) {
              if (index < stbRecords) {
                if (!portOnly) w.Run({&p, 1});
                if (index == stbRecords - 1) top = p;
              } else {
                if (!portCurve) {
                  if (!portOnly) std::fputs("\n", f);
                  WriteBeginCurve(2, f);
                  w.BreakRun();
                  if (top) w.Run({&*top, 1});
                  portCurve = true;
                }
                w.Run({&p, 1});
              }
              ++index;
            }
          }
        }
        if (form == Form::Curve) std::fputs("\n", f);
      } else {
        if (!portOnly) {
          if (form == Form::Curve) {
            WriteCurvePts(stb.data(), stbCount, r.precision, f);
          } else {
            w.Run(stb);
          }
        }
        if (!starboardOnly) {
          if (form == Form::Curve) {
            WriteBeginCurve(2, f);
            WriteCurvePtsRev(port.data(), portCount, r.precision, f);
          } else if (form == Form::Iges) {
            // The port lines run from the top point down, so that the
            // outline's lines follow one another round the section.
            w.BreakRun();
            w.Run(std::vector<Point3>(port.rbegin(), port.rend()));
          } else if (form == Form::Patch) {
            if (portOnly) w.Run(port);
          } else if (portCount > 0) {
            // Backwards from the last-but-one point, so that the outline ends
            // on the common first point; from the last point for the port
            // side alone.
            const int from = portOnly ? portCount - 1 : portCount - 2;
            std::vector<Point3> back;
            for (int k = from; k >= 0; --k) back.push_back(port[static_cast<size_t>(k)]);
            w.Run(back);
          }
        }
      }

      // Section end.
      switch (form) {
        case Form::Patch:
          PutBpnode(f, 3, 0, g_patchForm);
          break;
        case Form::Dxf:
          if (!mesh) DxfSeqend(f);
          break;
        case Form::Curve:
        case Form::Iges:
          break;
        case Form::Script:
        case Form::Plain:
          if (!mesh) std::fputs("\n", f);
          break;
        case Form::Other:
          if (!mesh) std::fputs("\n\n", f);
          break;
      }
      if (sec.spilled) RemoveHolderOne();

      // Construction lines of a Bottom body in a row of sections.
      if (rowLayout && parts.count() > 0 && parts.parts[0].kind == BodyKind::Bottom &&
          WritesRows(form)) {
        StationValues values;
        if (GetStationValues(parts.parts[0], fs, values) >= 7) {
          const double bw = values[0], ww = values[1], tw = values[2], mb = values[3],
                       pos = values[6] + offset;
          const bool script = form == Form::Script;
          auto pair = [&](double b1, double w1, double b2, double w2) {
            if (script) {
              std::fputs("PLINE\n", f);
              std::fprintf(f, "%.*f,%.*f\n%.*f,%.*f\n", r.precision, b1, r.precision, w1,
                           r.precision, b2, r.precision, w2);
            } else {
              for (auto [b, wl] : {std::pair{b1, w1}, std::pair{b2, w2}}) {
                std::string row;
                AppendField(row, b, r.fieldWidth, r.precision);
                AppendField(row, wl, r.fieldWidth, r.precision);
                row.push_back('\n');
                std::fputs(row.c_str(), f);
              }
            }
          };
          pair(pos, bw, pos, tw);
          if (!portOnly) {
            std::fputs("\n", f);
            pair(pos, ww, pos + mb, ww);
          }
          if (!starboardOnly) {
            std::fputs("\n", f);
            pair(pos, ww, pos - mb, ww);
          }
          std::fputs("\n\n", f);
        }
      }

      written = stationCount;
      if (PumpMessages() == 0) g_abortRequest = 1;
    }
  }

  // 11. Janus centre line.
  if (janus && janusSeen) {
    if (form == Form::Dxf) {
      DxfPolyline(f, false);
      DxfPolyFlags(w.dxfKind, meshRows, meshColumns, f);
      DxfVertex(FlattenToPlane({0.0, janusCentre, janusBottom}, 2), w.dxfKind, r.precision, f);
      DxfVertex(FlattenToPlane({0.0, janusCentre, janusTop}, 2), w.dxfKind, r.precision, f);
      DxfSeqend(f);
    } else if (form == Form::Iges) {
      w.BreakRun();
      const Point3 line[2] = {{0.0, janusCentre, janusBottom}, {0.0, janusCentre, janusTop}};
      w.Run(line);
    } else if (WritesRows(form)) {
      if (form == Form::Script) std::fputs("PLINE\n", f);
      std::fprintf(f, "%.*f,%.*f\n%.*f,%.*f\n\n", r.precision, janusCentre, r.precision,
                   janusBottom, r.precision, janusCentre, r.precision, janusTop);
    }
  }

  // 12. File tail.
  switch (form) {
    case Form::Patch:
      if (g_patchForm != PatchForms::FixedColumn) std::fputs("\n", f);
      break;
    case Form::Dxf:
      if (mesh) DxfSeqend(f);
      DxfEnd(f);
      break;
    case Form::Iges: {
      std::rewind(params.get());
      char block[8192];
      size_t n;
      while ((n = std::fread(block, 1, sizeof block, params.get())) > 0) std::fwrite(block, 1, n, f);
      IgesEnd(f, sLines, gLines, 2 * w.dirs.entities, w.paramTally.paramLines);
      break;
    }
    default:
      break;
  }
  if (rowLayout && WritesRows(form)) std::fputs("\n\n", f);
  if (std::fflush(f) != 0 || std::ferror(f)) {
    ShowMessage(StrFormat("Unable to write %s", Upper(path).c_str()));
    return 0;
  }
  return written;
}

}  // namespace vx
