#pragma once
// DXF drawings as the output commands write them: ASCII DXF with an ENTITIES
// section only, made of POLYLINE entities (2D polylines, 3D polylines and
// polygon meshes), their VERTEX records and SEQEND; every entity on layer
// "0". The record writers write into the caller's open stream; an existing
// drawing is joined by copying it without its tail (CopyDrawingWithoutTail)
// and writing the new entities after it.
#include <cstdio>
#include <span>
#include <string>

#include "model/points.h"
#include "platform/files.h"

namespace vx {

// The polyline kinds of DxfPolyFlags and DxfVertex.
inline constexpr int kDxf2dPolyline = 1;
inline constexpr int kDxf3dPolyline = 2;
inline constexpr int kDxfMesh = 3;

// "  0 SECTION  2 ENTITIES".
void DxfBegin(std::FILE* f);
// A POLYLINE record on layer 0 with the vertices-follow flag and the base
// point (0, 0, 0). With `continuation` set the leading "  0" line is left out:
// a drawing copied without its tail already ends with it.
void DxfPolyline(std::FILE* f, bool continuation);
// The polyline flags of `kind`: none for a 2D polyline, 8 for a 3D polyline,
// 16 with the mesh size m rows x n vertices for a polygon mesh.
void DxfPolyFlags(int kind, int m, int n, std::FILE* f);
// One VERTEX record at `p` ("%.*f" with `decimals`) with the vertex flag of
// `kind`: none, 32 (3D polyline) or 64 (mesh).
void DxfVertex(const Point3& p, int kind, int decimals, std::FILE* f);
void DxfSeqend(std::FILE* f);
// "  0 ENDSEC  0 EOF".
void DxfEnd(std::FILE* f);

// Copies the drawing `in` to `out` up to the line that starts with "ENDSEC"
// (the "  0" line before it stays), every line whole; false when it holds no
// such line or cannot be read.
bool CopyDrawingWithoutTail(std::FILE* in, std::FILE* out);

// Writes one polyline of `kind` around a closed outline into the open
// stream: the first list forward, then the second list backward down to its
// first, its last point left out where it is the first list's last, and
// none of it where the two lists are one line. 2D points (x, y) become
// vertices (x, 0, y). Without `continuation` it is a whole drawing (the
// section head first); with it the polyline joins a drawing whose tail was
// cut off (the stream ends in its "  0" line: OpenSaveOutput appending).
// The tail follows either way. With `pump` (inside a busy
// scope) messages are pumped after every block of vertices, and Esc or a
// close ends the drawing there, unfinished: false (g_abortRequest set).
// False also when a write fails.
bool DxfOutline(std::span<const Point3> first, std::span<const Point3> second, int kind, int decimals, std::FILE* f,
                bool continuation, bool pump = false);
bool DxfOutline(std::span<const Point2> first, std::span<const Point2> second, int kind, int decimals, std::FILE* f,
                bool continuation, bool pump = false);

}  // namespace vx
