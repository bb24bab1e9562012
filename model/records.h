#pragma once
// The work records of the main window: the numeric settings (`Constants`,
// `IntConstants`), the current request (`OutputRequest`, `ObjectFlags`,
// `OutputOptions`), the number format in use and the request's file names.
// Every command addresses the arrays by fixed slot numbers; display-list
// snapshots and the settings file rely on them, so the slot numbers below
// are binding. A slot not named here starts at 0.
//
// The main window owns one `Records` for the whole run; tests build one on
// their own.
#include <array>
#include <string>

#include "model/points.h"

namespace vx {

// Unit system of every length: 0 inches, 1 metres, 2 millimetres.
enum class UnitSystem : int { English = 0, Metric = 1, Millimetric = 2 };

inline constexpr int ConstantsSize = 70;
inline constexpr int IntConstantsSize = 40;
inline constexpr int OutputRequestSize = 40;
inline constexpr int ObjectFlagsSize = 100;
inline constexpr int OutputOptionsSize = 200;
inline constexpr int FileNameSlots = 20;
// Longest text a file-name slot holds.
inline constexpr std::size_t MaxFileName = 254;

// Accepted number formats: field widths 1..MaxFieldWidth keep three numbers
// of a point row within 80 columns; more than MaxPrecision decimals carry no
// information in a double of the sizes lofted here.
inline constexpr int MinFieldWidth = 1;
inline constexpr int MaxFieldWidth = 25;
inline constexpr int MaxPrecision = 10;
// Chordwise stations: the points of a surface's row, two at least.
inline constexpr int MinStationCount = 2;
inline constexpr int MaxStationCount = 100000;

// `Constants` slots (lengths in the current units, angles in degrees).
namespace ConstSlot {
enum : int {
  Increment = 2,        // spacing along a line or section; Step / 10 by default
  Fs = 3,               // the current single station
  Start = 4,            // first station of a range
  RingWidth = 5,        // Section data ring width
  Step = 6,             // station step
  Stop = 7,             // last station of a range
  QueryWl = 8,          // WL of the BL/WL query; span station of a wing query
  QueryBl = 9,          // BL of the BL/WL query; span station on a fin
  RangeFore = 10,       // FS range of the loaded bodies
  RangeAft = 11,
  Preset12 = 12,        // preset to 10.0; no shared use
  Bunch = 14,           // node bunching, stored as the typed value x 0.3
  PlotScale = 15,       // tick spacing / scale of Action > Plot
  RequestFore = 16,     // copy of the FS range made by every request reset
  RequestAft = 17,
  Waterline = 18,       // hydrostatics and waterplane WL
  ObliqueYRadius = 19,
  ObliqueXRadius = 20,
  Pitch = 21,
  PitchPivot = 22,
  WaterlineBeam = 23,   // of the last section measured; NoVal after every hydrostatics run
  RowSpacing = 24,      // row spacing for plots of sections
  SurfaceOffset = 28,   // outward offset; one request only
  BlWlABl = 29,         // BL/WL query, last answer: BL of point A (bottom, or smallest BL)
  BlWlBBl = 30,         // BL of point B (top, or largest BL)
  BlWlBWl = 31,         // WL of point B
  BlWlAWl = 32,         // WL of point A
  Draft = 33,           // of the last section measured
  CgWl = 34,            // WL of the centre of gravity (hydrostatics)
  Heel = 35,
  Tolerance = 36,
  RangeResetStart = 37, // Start and Stop as last reset
  RangeResetStop = 38,
  Ccc = 39,             // cosine bunching factor
  ChordFrom = 42,       // per-request values: 0 and 1.0 after every reset
  ChordTo = 43,
  WingBlMin = 44,
  WingBlMax = 45,
  ModelFsMin = 46,
  ModelFsMax = 47,
  WingWlMin = 48,
  WingWlMax = 49,
  ObliqueBayAxis = 50,
  Preset52 = 52,        // preset to 0.06; no shared use
  PropDiskRadius = 56,
  WakeAftFs = 60,
  WakeDownwash = 61,
  WakeSqueeze = 62,     // preset to 2.0
  WakeYaw = 63,
  TargetDisplacement = 64,
  TargetLcb = 65,
  RegionA = 66,         // wing region values
  RegionB = 67,
};
}  // namespace ConstSlot

// `IntConstants` slots.
namespace IntSlot {
enum : int {
  BodyStations = 2,     // stations of the body request's station list
  RootPanelsLe = 3,     // Wing root: body panels below the leading edge
  RequestCounter = 5,
  StripPanelling = 6,
  Count = 7,            // preset 10
  Rows = 8,             // preset 20
  RootBandsFore = 9,    // preset 5
  RootBandsAft = 10,    // preset 5
  StationCount = 11,    // points per surface, saved as "Chordwise stations"; preset 30
  WingStations = 12,    // stations of the wing request's station list
  WingWingPanel = 14,   // preset 1
  Panels = 16,          // girthwise panels; preset 10
  FilletPoints = 18,
  RootPanelsTe = 21,
  Precision = 24,       // copy of the precision in use
  Field = 25,           // copy of the field width in use
  DiaphragmParam = 26,  // preset 4
  StationMode = 27,     // 4 regular stations, else the station list; preset 4
  RootSpacingFore = 28,
  RootSpacingAft = 29,
  FlapParam = 30,
};
}  // namespace IntSlot

// `FileNames` slots.
namespace FileSlot {
enum : int {
  Input = 0,        // the input file
  Output = 1,       // the output file; emptied by every request reset
  LineName = 2,     // the name recorded with a display object
  ForeSection = 7,  // wing root mesh and transition: the fore limit (end) section file
  AftSection = 8,   // and the aft one
  KeptLe = 13,      // wing root mesh: the kept leading-edge section file
  KeptTe = 14,      // and the trailing-edge one
};
}  // namespace FileSlot

// `OutputRequest` slots: the output modes of the current request.
namespace RequestSlot {
enum : int {
  Screen = 2,
  PrintData = 4,
  List = 5,
  Save = 6,
  PrintScreen = 10,
  Replay = 15,
  FromFile = 19,
};
}  // namespace RequestSlot

// `ObjectFlags` slots.
namespace FlagSlot {
enum : int {
  ScriptRows = 28,       // written point rows as a drawing script (Save output)
};
}  // namespace FlagSlot

// `OutputOptions` slots with a role of their own (many others are the
// character code of a Save output choice).
namespace OptionSlot {
enum : int {
  TooManyWarned = 1,     // the too-many-points warning was given in this request
  UserSection = 3,       // a single user-defined section
  ShowSolid = 5,         // preset 1; survives every reset
  PanelNodes = 7,        // panelled sections: node spacing, lengthwise links
  MeshDisplay = 11,      // mesh display of the body segment mesh
  WaterlineMode = 16,    // hydrostatics: the hull floats at the waterline
  ReportMode = 17,       // hydrostatics: draw, ask and report
  StarboardOnly = 20,    // starboard side only (a wing's first surface)
  PortOnly = 21,         // port side only (a wing's second surface)
  Projection = 23,       // 2D output, with FrontView, SideView or TopView
  ForcedThroughPoint = 24, // nodes forced through a given point's WL
  Coords3D = 25,
  RowLayout = 26,        // sections side by side in a row by Row spacing
  Janus = 29,            // Janus display of Normal section(s)
  PlotFromFile = 31,     // Action > Plot plots a script file
  PolygonMesh = 32,      // every section one row of a mesh
  ForcedNodes = 33,      // panelled sections with forced nodes (Panelled normal)
  RecordLineName = 36,   // '$'
  Dxf = 38,              // '&'
  LinksOnly = 42,        // '*': links without the section outlines
  StripJointNodes = 43,  // '+': forced nodes at the strip joints
  StripPanelSpacing = 44,// ',': panel spacing strip by strip
  Script = 45,           // '-'
  Plain = 46,            // '.'
  TrueCoords = 48,       // '0'
  Patch = 49,            // '1'
  CurvedOblique = 51,    // '3': curved oblique section
  FrontView = 54,        // '6'
  SideView = 55,         // '7'
  TopView = 56,          // '8'
  ContourTop = 56,       // the same index: WL contours from above
  ContourBottom = 57,    // '9': WL contours from below
  AllPartsLines = 58,    // ':': body lines of all loaded parts
  Append = 59,           // ';'
  NormalCoords = 60,     // '<'
  LeadingEdgeOrigin = 63,// '?'
  SdFormat = 65,         // 'A'
  FirstSurface = 66,     // 'B': a wing's first surface, as StarboardOnly
  SecondSurface = 67,    // 'C': a wing's second surface, as PortOnly
  SegmentFrames = 68,    // 'D': every part through its segment frame
  Skeleton = 74,         // 'J'
  PlaneKind0 = 78,       // 'N': oblique plane of kind 0
  CantAboutBl = 79,      // 'O': oblique plane canted about the BL axis; WL contours
  CantAboutWl = 80,      // 'P': oblique plane canted about the WL axis; BL contours
  BothCants = 81,        // 'Q': both cants
  Ibl = 82,              // 'R'
  ContourPort = 83,      // 'S': BL contours from port
  ContourStarboard = 84, // 'T': BL contours from starboard
  ATypeBody = 85,        // 'U': the new body is A-type
  BTypeBody = 86,        // 'V': the new body is B-type
  ShowFrames = 88,       // 'X': normal sections show the frames
  MarkPoints = 89,       // 'Y'; survives every reset
  TextFormat = 91,       // '['
  Kept = 97,             // 'a'
  PrinterPage = 102,     // 'f'
  Iges = 103,            // 'g'
  WaterlineSearch = 106, // hydrostatics: the report asked for a waterline search
  PitchSearch = 107,     // hydrostatics: the report asked for a pitch search
  BunchLines = 109,      // 'm'
  Kept110 = 110,         // 'n'; survives every reset
};
}  // namespace OptionSlot

// Width and height of the plotting area (plot page), in the current units.
struct PlotArea {
  double width = 0.0;
  double height = 0.0;
};

// The per-unit values that the start-up and Settings > Defaults reset use.
struct UnitDefaults {
  double step;       // Constants[6]; Increment is Step / 10
  double plotScale;  // Constants[15]
  double tolerance;  // Constants[36]
  int precision;     // IntConstants[24]
  PlotArea plotArea;
};
UnitDefaults DefaultsFor(UnitSystem units);

struct Records {
  // Sets the start values of `units` (the main window starts with English).
  explicit Records(UnitSystem units = UnitSystem::English);

  UnitSystem units = UnitSystem::English;
  std::array<double, ConstantsSize> constants{};
  std::array<int, IntConstantsSize> intConstants{};
  std::array<int, OutputRequestSize> outputRequest{};
  std::array<int, ObjectFlagsSize> objectFlags{};
  std::array<int, OutputOptionsSize> outputOptions{};

  // The number format in use by every writer and dialog. IntConstants[24]
  // and [25] hold copies that travel with display-list snapshots.
  int fieldWidth = 10;
  int precision = 4;

  // "C of G" of the Constants dialog (FS, BL, WL).
  Point3 centerOfGravity;
  PlotArea plotArea;

  // File names of the current request: 0 the input file, 1 the output file
  // (emptied by every request reset), 2 the name recorded with a display
  // object, 7/8 and 13/14 for the wing root mesh. At most MaxFileName
  // characters each (SetFileName).
  std::array<std::string, FileNameSlots> fileNames;
  // Save output was given a file name for this request.
  bool outputNameGiven = false;
  // The request is Action > Save output's: its writer asks before its file
  // replaces an existing one, and says when it writes point rows in place
  // of the form chosen (emptied by every request reset).
  bool fromSaveOutput = false;
  // The moldline the request works on: a line name or "ALL" (at most 7 characters).
  std::string requestName = "ALL";

  double& c(int slot) { return constants[static_cast<std::size_t>(slot)]; }
  double c(int slot) const { return constants[static_cast<std::size_t>(slot)]; }
  int& ic(int slot) { return intConstants[static_cast<std::size_t>(slot)]; }
  int ic(int slot) const { return intConstants[static_cast<std::size_t>(slot)]; }
  int& option(int slot) { return outputOptions[static_cast<std::size_t>(slot)]; }
  int option(int slot) const { return outputOptions[static_cast<std::size_t>(slot)]; }
  int& request(int slot) { return outputRequest[static_cast<std::size_t>(slot)]; }
  int request(int slot) const { return outputRequest[static_cast<std::size_t>(slot)]; }

  // Stores a file name, cut to MaxFileName characters; false when cut.
  bool SetFileName(int slot, const std::string& name);
};

// The message that refuses a path longer than a file-name slot holds
// (MaxFileName): a cut path would name another file.
std::string PathTooLong(const std::string& path);

// Sets every record to its start value for `units`: the state the main
// window begins with before the settings file is read.
void SetStartDefaults(Records& records, UnitSystem units);

// Settings > Defaults reset: sets again, for the units in force, Step,
// Increment (Step / 10), the plot scale, Tolerance, the precision copy
// IntConstants[24] and the plotting area, and zeroes the single station, the
// BL and WL of the BL/WL query, the hydrostatics waterline, pitch, heel and
// CG waterline; Constants[12] becomes 10.0. The precision in use, Bunch,
// CCC, Row spacing, Station count, Surface offset and the field width are
// left alone. (The caller also resets the line colour.)
void DefaultsReset(Records& records);

// The reset after every object command and before every replayed object:
// clears OutputRequest, ObjectFlags and OutputOptions except options 5, 89
// and 110; empties the output file name; copies the FS range into
// Constants[16]/[17]; Constants[42] = 0, [43] = 1.0, [28] = 0; with bodies
// loaded Constants[8] = [9] = NoHit; IntConstants[2], [5] and [12] = 0.
// The request name and the input file name stay.
void ResetRequest(Records& records, bool bodiesLoaded);

// Copies the number format in use into IntConstants[24] and [25].
void StoreFormatCopies(Records& records);

}  // namespace vx
