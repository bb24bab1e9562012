#pragma once
// IGES files of fixed 80-column lines: Start (S), Global (G), Directory
// Entry (D), Parameter Data (P) and Terminate (T) sections, with polylines
// written as LINE entities (type 110), one per segment. The writers write into
// the caller's open stream; the caller writes the D lines of every entity
// before the first P line and keeps the counts of the sections.
//
// Parameter data longer than the 64 columns of a P line go on onto further P
// lines, split after a ',' so that no number is cut. An entity's D lines point
// at its first P line and give its P line count, so the caller keeps, for the
// D pass and for the P pass alike, the entities and the P lines written so
// far (IgesTally).
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "model/points.h"
#include "model/records.h"

namespace vx {

// Entities and P lines written (or accounted for) so far.
struct IgesTally {
  int entities = 0;
  int paramLines = 0;
};

// The parameter data of a LINE from `a` to `b` and of a POINT, as one text.
std::string IgesLineData(int decimals, const Point3& a, const Point3& b);
std::string IgesPointData(int decimals, const Point3& p);
// `data` split into P line contents of at most 64 characters, each ending
// after a ',' or the closing ';' where the data allow it.
std::vector<std::string> IgesParamChunks(const std::string& data);

// The start text wrapped into lines of at most 71 characters at blanks, each
// an S line, then an empty S line. Returns the S line count.
int IgesStart(std::FILE* f, const std::string& text);
// The G lines naming the file part of `path`, the units of `units`, the
// number of decimals and the maximum coordinate value. Returns the G line
// count (3; 4 when an extreme maximum coordinate needs a further line).
int IgesGlobal(std::FILE* f, const std::string& path, UnitSystem units, int decimals, double maxCoord);

// The two D lines of entity `k` of type 110 (LINE) or 116 (POINT), its
// parameter data starting on P line `paramPointer` and taking `paramLines`
// lines.
void IgesLineDir(std::FILE* f, int k, int paramPointer, int paramLines);
void IgesPointDir(std::FILE* f, int k, int paramPointer, int paramLines);
// The P lines of entity `k` (D pointer 2k - 1) starting at P sequence
// `firstLine`; returns the number of P lines written.
int IgesLineParam(std::FILE* f, int k, int firstLine, int decimals, const Point3& a, const Point3& b);
int IgesPointParam(std::FILE* f, int k, int firstLine, int decimals, const Point3& p);

// D lines (IgesLineDirs) and P lines (IgesLineParams) of the LINE entities
// joining consecutive points of a polyline, numbered on from `tally`, which
// they advance. Return the number of entities (points - 1, 0 for fewer than
// two points).
int IgesLineDirs(std::FILE* f, int decimals, std::span<const Point3> points, IgesTally& tally);
int IgesLineParams(std::FILE* f, int decimals, std::span<const Point3> points, IgesTally& tally);
// Both at once, the D lines to `dirs` and the P lines to `params`, each
// number formatted once: the same bytes as the two calls above.
int IgesLines(std::FILE* dirs, std::FILE* params, int decimals, std::span<const Point3> points, IgesTally& dirTally,
              IgesTally& paramTally);

// The T line with the S, G, D and P line counts.
void IgesEnd(std::FILE* f, int sLines, int gLines, int dLines, int pLines);

}  // namespace vx
