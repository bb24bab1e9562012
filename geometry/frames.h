#pragma once
// Station values and segment frames: the first two stages of every
// cross-section. GetStationValues evaluates every line of a part at a
// fuselage station; Restring turns those values into the part's CSecFrame,
// one conic per strip in the (BL, WL) plane. SegmentFrame does both for all
// parts of a section and finds the section's extents and the parts that hold
// them; SectionExtents sweeps the request's FS range for the extents of all
// sections.
#include <array>
#include <span>
#include <vector>

#include "geometry/moldline.h"
#include "model/dataset.h"

namespace vx {

// Extents of a cross-section: {top WL, bottom WL, minimum BL, maximum BL}.
using SectionBox = std::array<double, 4>;
enum SectionBoxIndex : int { BoxTopWL = 0, BoxBottomWL = 1, BoxMinBL = 2, BoxMaxBL = 3 };

// A part's lines made ready for reading at many stations (ReadyLine), with
// the part they were made from.
struct ReadyBody {
  const Body* body = nullptr;
  std::vector<ReadyLine> lines;
};
// The lines of the part made ready.
ReadyBody ReadyLinesOf(const Body& part);

// The parts one section computation works on, from the first part it uses
// on: the bodies with their work arrays (values, frames) and side flags,
// index for index.
struct SectionParts {
  std::span<const Body> parts;
  std::span<StationValues> values;
  std::span<CSecFrame> frames;
  std::span<const int> usesStarboard;  // PartUsesStarboard
  std::span<const int> usesPort;       // PartUsesPort
  int symmetricSet = 0;                // SymmetricSet of the loaded set
  // Every part is crossed through its frame, Bottom parts included (set
  // while a section is traced in turned axes).
  bool viaFrames = false;
  // The parts' symmetric flags and symmetricSet read as clear.
  bool ignoreSymmetry = false;
  int precision = 4;  // decimals of the FS in messages (Precision)
  // The parts' lines made ready (ReadyParts), one entry a part; empty when
  // they are read as they are. Set by a command that reads the same
  // unchanging parts at many stations.
  std::span<const ReadyBody> ready;

  int count() const { return static_cast<int>(parts.size()); }
  bool Symmetric(int i) const { return !ignoreSymmetry && parts[static_cast<size_t>(i)].symmetric; }
  bool SetSymmetric() const { return !ignoreSymmetry && symmetricSet != 0; }
  bool UsesStarboard(int i) const { return usesStarboard[static_cast<size_t>(i)] != 0; }
  bool UsesPort(int i) const { return usesPort[static_cast<size_t>(i)] != 0; }
  // Crossed through the frame rather than through the Bottom station values.
  bool ThroughFrame(int i) const {
    return viaFrames || parts[static_cast<size_t>(i)].kind == BodyKind::Strips;
  }
  // The part has a section at the current station.
  bool HasSection(int i) const;
  // The ready lines of part i, or null.
  const ReadyBody* Ready(int i) const {
    return static_cast<size_t>(i) < ready.size() ? &ready[static_cast<size_t>(i)] : nullptr;
  }
};

// The loaded parts of the set from slot `first` on.
SectionParts PartsOf(DataSet& set, int first = 0);

// A single user-defined section given as a Bottom-layout record (BW, WW, TW,
// MB, BK, TK, POS) with a frame of its own; the set's SymmetricSet.
SectionParts UserSectionParts(StationValues& record, CSecFrame& frame, int symmetricSet);

// Every line of the part at fs into values (resized to the line count):
// NoVal where a line does not reach fs; K lines clamped into 1e-6..1. The
// line count when at least one line reaches fs, else 0 with values[0] = NoHit.
// Read from the part's ready lines when they are given and were made from
// this part (which has not changed since); the values are the same to the
// last bit.
int GetStationValues(const Body& part, double fs, StationValues& values, const ReadyBody* ready = nullptr);
// The parts with their lines made ready, for a command that reads the same
// unchanging parts at many stations: parts() gives them with ready set
// (parts that had ready lines already are taken as they are). The parts
// must stay as they are while it lives.
class ReadyParts {
 public:
  explicit ReadyParts(const SectionParts& parts);
  ReadyParts(const ReadyParts&) = delete;
  ReadyParts& operator=(const ReadyParts&) = delete;
  const SectionParts& parts() const { return parts_; }

 private:
  std::vector<ReadyBody> lines_;
  SectionParts parts_;
};

// Restrings the station values into the frame. Bottom (kind Bottom): two
// segments, returns 2. Any other kind (the Strips layout): the values are
// completed as one circumferential line and written back; returns the strip
// count. 0 when values[0] is NoHit (the frame is marked), when the frame
// cannot be completed, or when it has no strips; -(k + 1) for an invalid
// strip k.
int Restring(StationValues& values, int lineCount, BodyKind kind, CSecFrame& frame);

// Copies between a Strips part's values and its frame. ValuesToFrame leaves
// x = WL and y = BL (the orientation of the completion); FrameToValues reads
// x = BL, y = WL.
void ValuesToFrame(std::span<const double> values, CSecFrame& frame);
void FrameToValues(const CSecFrame& frame, std::span<double> values);

// 1 when the frame is valid, else 0 with the strip index. Every frame whose
// ends and corners are numbers is accepted: a corner on an end point makes a
// corner polyline, which the conic routines handle.
int LineSegsValid(const CSecFrame& frame, int& badStrip);

// The parts that hold the extents of a section (-1: none).
struct ExtentParts {
  int port = -1;       // minimum BL
  int starboard = -1;  // maximum BL
  int top = -1;
  int bottom = -1;
};

// Station values of all parts at fs, frames of the Strips parts, and the
// section's box. Returns the number of parts with a section, 0 when no part
// gives a minimum or a maximum BL, or after "Invalid segment frame (C = M),
// FS%.*f, strip %d". Parts that are neither Bottom nor Strips have no
// cross-section and are left out.
int SegmentFrame(const SectionParts& parts, double fs, SectionBox& box, ExtentParts& which);

// One part's box.
void StripsFrameBox(const CSecFrame& frame, bool symmetric, SectionBox& box);
void BottomFrameBox(std::span<const double> values, SectionBox& box);

// The box of every section between fsStart and fsEnd (the request's FS range)
// in ten steps, scaled about its centre.
void SectionExtents(const SectionParts& parts, double fsStart, double fsEnd, SectionBox& box,
                    double scale);

}  // namespace vx
