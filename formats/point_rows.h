#pragma once
// Point files as the line-and-point tools read and write them: text of
// numbers, two (x y) or three (x y z) to a point, with any words and
// separators between them; written as one fixed-width row per point and a
// closing empty line.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model/points.h"

namespace vx {

// Reads numbers in sequence, `dims` (2 or 3) to a point, until the file ends
// or `capacity` points are read. Lines before the first that starts with a
// number are a header and passed over; from there on a line that holds a
// number holds numbers only (ParseNumberRow: a row of `dims` fields that
// touch is split, ',' and ';' separate too), and lines of words ("PLINE",
// "3DPOLY") and empty lines are passed over. A row holds one point; z is
// 0 for 2D points. Returns the count; -1 when a word or any other token
// that is no number ("1.2.3") stands where a number belongs, `row` its
// line (from 1) and `text` the token; -2 when a row holds other than
// `dims` numbers, `row` its line and `text` the row. ("nan", "inf" and
// "1e999" read as the values they spell, for the caller to refuse.)
int ReadPointNumbers(std::FILE* f, int dims, int capacity, std::vector<Point3>& points, int& row,
                     std::string& text);

// Reads rows of `dims` (2 or 3) numbers, one row a line (ParseNumberRow:
// fields that touch are split, ',' and ';' separate too; empty lines are
// passed over), the rows of a file that holds nothing else, until
// `capacity` points are read or the file ends; z is 0 for 2D points. A word
// or any other token that is no number ("nan", "1.2.3", "1e999") where a
// number belongs is no label here: the read ends with -1, `row` the row it
// stands in (from 1) and `text` the token; so does a row short of a
// number (`text` empty) and one holding more (`text` the row). Returns the
// count.
int ReadPointValues(std::FILE* f, int dims, int capacity, std::vector<Point3>& points, int& row,
                    std::string& text);

// The count of numbers on the first line that holds one: of a row of one to
// three numbers, fields that touch split (RowNumberCount), else of its
// entries between blanks, ',' and ';' (each a number or not: the row reader
// then refuses the one that is none); a line of words ("PLINE", "3DPOLY")
// holds none. 0 when no line holds one. The stream is
// rewound afterwards.
int FirstLineNumberCount(std::FILE* f);

// Writes each point as "%*.*f%*.*f\n" (dims 2) or "%*.*f%*.*f%*.*f\n" (dims 3)
// at the field width and decimals, then one empty line. False when a write
// fails. Fields have no separator: a number that fills its field touches
// the one before it (see AppendField). `stop`, when given, is asked before each row (with its
// index): true ends the writing there, with false.
bool WritePointRows(std::FILE* f, const std::vector<Point3>& points, int dims, int width,
                    int decimals, const std::function<bool(size_t)>& stop = nullptr);

// Appends `value` as "%*.*f" to a fixed-column row: right-justified in its
// field, with no separator, so a number that fills or overflows its field
// touches the text before it, which the row readers split at its sign or,
// with decimals, at its second point (model/number_row.h). A positive
// number with no decimals, or with other decimals than the number before
// it, could not be told from it and gets one blank in front of it.
void AppendField(std::string& row, double value, int width, int decimals);
// The same for "%*d".
void AppendField(std::string& row, int value, int width);
// The same for text already formatted ("%*s"), such as "x,y" entries.
void AppendField(std::string& row, const std::string& text, int width);
// AppendField for lines read by eye (the list window, printed data) or
// value after value (a namelist patch file's rows): a number that fills or
// overflows its field always has one blank before it, so neighbouring
// numbers never run together.
void AppendSpacedField(std::string& row, double value, int width, int decimals);

// ---- Point-list files --------------------------------------------------------

// Reads a file of rows of one, two or three numbers. A first line holding a
// letter other than 'e' or 'E' is a header and is skipped; the count of
// numbers of the first data line (fields that touch split as
// ParseNumberRow splits them) is the column count (`columns`); with more
// than three columns no row is read. Rows are read to the end of the file,
// one point a line, empty lines passed over; coordinates not read are 0.
// Returns the number of points; 0 (points empty) when the file cannot be
// opened or holds no point; -1 (points empty) after "NAME is defective:
// point N (x, y, z) is not a number within +/-1e+09" when a coordinate lies
// beyond MaxDataValue (formats/sense.h), "NAME is defective: point N (word)
// is not a number" when a token that is no number stands where a number
// belongs, or "NAME is defective: point N holds fewer (more) than C
// numbers" for a row of another count.
int ReadPointFile(const std::string& name, std::vector<Point3>& points, int& columns);

// Skips `skip` lines, then reads rows of three numbers, one a line (empty
// lines passed over), until a row is not three numbers or `max` points are
// read. Returns the count; -1 when the file
// cannot be opened.
int CountPointRows(const std::string& name, std::vector<Point3>& points, int skip, int max);

// Creates the file and writes each point as a three-number fixed-column row,
// then one empty line. Returns 1; 0 after showing "Unable to open NAME", or
// "Unable to write NAME" when a write fails (a full disk).
int WritePointFile(const std::string& name, const std::vector<Point3>& points, int width,
                   int decimals);

// How WritePoints lays out its rows. Planes: 0 top (x, y), 1 side (x, z),
// 2 front (y, z).
struct PointRowForm {
  int dims = 3;            // output coordinates: 2 or 3
  int planeTo2D = 0;       // 3D points written in 2D: the plane kept
  int planeTo3D = 0;       // 2D points (u, v) written in 3D with `third` (c):
                           // plane 0 u,c,v; 1 c,u,v; 2 v,u,c
  double third = 0.0;
  bool script = false;     // "%.*f,%.*f[,%.*f]" rows instead of fixed columns
  bool reversed = false;   // last to first ...
  int leftOut = 0;         // ... starting `leftOut` points before the last
  int width = 10;
  int decimals = 4;
};

// Writes one row per point to `f`, from exactly one of `pts2` (u, v) and
// `pts3` (the other is null). When `f` is the console (stdout) and `rowTable`
// is given, fixed-column rows go into the table from entry `firstRow` on
// (without line feed; the table grows as needed) instead of the stream;
// script rows always go to the stream. Returns firstRow + rows written.
int WritePoints(const Point2* pts2, const Point3* pts3, int count, int firstRow,
                const PointRowForm& form, std::FILE* f, std::vector<std::string>* rowTable);

}  // namespace vx
