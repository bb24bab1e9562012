#pragma once
// Folded rows of a mesh: rows of nodes, one per station, whose nodes do not
// keep to one way round the outline from station to station. A row whose
// nodes wind the other way round its centre than the row before them (a
// mirrored outline, nodes that swap places, a row that leaves the outline it
// started on) makes the panels between them cross over. A sharp angle
// between panels is no fold: a ridge, a chine or a cone's rim keeps its
// rows' winding however far it moves round the girth.
#include <cstddef>
#include <span>
#include <vector>

#include "model/points.h"

namespace vx {

// The way each stretch of a row (node j to node j + 1) winds about the
// row's centre (the mean of its nodes), seen along the body's axis: +1 one
// way, -1 the other, 0 where the stretch has no way within `tolerance` (a
// row shrunk to a point or to a line, nodes that meet, a stretch that runs
// straight at the centre).
std::vector<int> RowWinding(const std::vector<Point3>& row, double tolerance);

// Watches a mesh's rows in order, each made of one or more sides (starboard
// and port), and keeps the first place where they fold. Each stretch of a
// row is set against the same stretch of the last row before it in which
// that stretch winds one way or the other: the row folds when a stretch
// winds the other way and a stretch runs back (their runs point apart by
// more than the tolerance). Either alone is no fold: a concave junction
// that creeps one node along the girth winds a stretch the other way
// without turning back, and a chine that moves round the girth turns a
// stretch back without any winding the other way. Rows that wind neither
// way (a pointed nose, a flat row) are passed over, so a turn across them is
// still found. A side whose node count changes starts afresh.
class FoldWatch {
 public:
  explicit FoldWatch(double tolerance) : tolerance_(tolerance) {}

  // The next row, at `station`.
  void Add(std::span<const std::vector<Point3>> sides, double station);
  // The run of rows ends: a fold found at its last row is settled, and the
  // next row starts a new run.
  void End();

  // Once settled, the stations the first fold lies between: those of the
  // rows beside where it turns: beside the row that turns when it turns
  // against the row just before it, else the rows with a way on either side
  // of the rows without one.
  bool Found() const { return found_; }
  double From() const { return from_; }
  double To() const { return to_; }

 private:
  // A stretch as last seen winding one way or the other.
  struct Seen {
    int way = 0;  // 0 while it has not been seen so
    size_t row = 0;
    double dy = 0.0, dz = 0.0;  // its run
  };
  double tolerance_;
  std::vector<std::vector<Seen>> sides_;  // each side's stretches
  std::vector<double> stations_;  // the run's stations so far
  bool pending_ = false;          // a fold at the last row, awaiting the row after it
  bool found_ = false;
  double from_ = 0.0, to_ = 0.0;
};

}  // namespace vx
