/*
 * Keeps a drawing surface's mapping, pen, brush and raster mode, and passes drawing calls on to
 * the backend's Draw functions. While a record is attached, a call also notes a DrawOp with a
 * snapshot of that state, so the record can be read without the context. DrawingText turns such a
 * record into text, writing state lines where the state differs from what was last written. The
 * mapping setters share vpExtRequested_, the viewport extent before isotropic shrinking, and end
 * in Rescale to bring the scale into line.
 */
#include "platform/dc.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace vx {

void DeviceContext::SetMapMode(MapMode mode) {
  mode_ = mode;
  switch (mode) {
    case MapMode::Text:
      winExt_ = {1, 1};
      vpExt_ = {1, 1};
      break;
    case MapMode::HiMetric:  // 0.01 mm, y up
      winExt_ = {2540, 2540};
      // An inch is 2540 units of 0.01 mm, so that many logical units span one inch of pixels. The
      // negative y extent makes y grow upwards.
      vpExt_ = {LogPixelsX(), -LogPixelsY()};
      break;
    case MapMode::HiEnglish:  // 0.001 inch, y up
      winExt_ = {1000, 1000};
      vpExt_ = {LogPixelsX(), -LogPixelsY()};
      break;
    // These two keep the extents in force until the caller sets its own, so a change from a metric
    // mode starts with the metric extents.
    case MapMode::Isotropic:
    case MapMode::Anisotropic:
      break;
  }
  // Later isotropic fitting starts from this extent, so it has to follow the mode change.
  vpExtRequested_ = vpExt_;
  Rescale();
}

void DeviceContext::SetWindowExt(int cx, int cy) {
  // The other modes have fixed extents, so the call is ignored there. Zero extents are refused
  // too, since the extents are divided by.
  if (mode_ != MapMode::Isotropic && mode_ != MapMode::Anisotropic) return;
  if (cx == 0 || cy == 0) return;
  winExt_ = {cx, cy};
  if (mode_ == MapMode::Isotropic) {
    // Starts again from the requested extent, as shrinking the already shrunk one would lose size.
    // With 400x200 requested, a 100x100 window gives 200x200; a 200x100 window after that gives
    // the full 400x200, where the shrunk extent would have given 200x100.
    vpExt_ = vpExtRequested_;
    AdjustIsotropic();
  }
  Rescale();
}

void DeviceContext::SetViewportExt(int cx, int cy) {
  if (mode_ != MapMode::Isotropic && mode_ != MapMode::Anisotropic) return;
  if (cx == 0 || cy == 0) return;
  // Both are set, so the request survives when AdjustIsotropic shrinks vpExt_.
  vpExt_ = vpExtRequested_ = {cx, cy};
  if (mode_ == MapMode::Isotropic) AdjustIsotropic();
  Rescale();
}

// Isotropic mapping keeps one logical unit equally long in x and y: the
// viewport extent is shrunk in the direction where the window would be
// stretched more (square pixels assumed).
void DeviceContext::AdjustIsotropic() {
  // Pixels per logical unit, without sign, since either extent may be negative for a flipped axis.
  double xdim = std::fabs(static_cast<double>(vpExt_.cx) / winExt_.cx);
  double ydim = std::fabs(static_cast<double>(vpExt_.cy) / winExt_.cy);
  if (xdim > ydim) {
    int mincx = vpExt_.cx >= 0 ? 1 : -1;
    // For a 400x200 viewport and a 100x100 window the scales are 4 and 2, so cx becomes 400 * 2 /
    // 4 = 200.
    vpExt_.cx = static_cast<int>(std::floor(vpExt_.cx * ydim / xdim + 0.5));
    // An extent rounded to 0 would leave a scale of 0, which DPtoLP could not divide by; one pixel
    // in the original direction is kept instead.
    if (vpExt_.cx == 0) vpExt_.cx = mincx;
  } else if (ydim > 0) {
    // Equal scales come this way too and leave cy as it was, the factor being 1.
    int mincy = vpExt_.cy >= 0 ? 1 : -1;
    vpExt_.cy = static_cast<int>(std::floor(vpExt_.cy * xdim / ydim + 0.5));
    if (vpExt_.cy == 0) vpExt_.cy = mincy;
  }
}

IPoint DeviceContext::DPtoLP(IPoint p) const {
  // Undoes the mapping: take off the viewport origin, divide by the scale, add the window origin.
  // With a viewport origin of 10, a scale of 2 and a window origin of 5, pixel 30 becomes 15.
  return {RoundHalfUp((p.x - vpOrg_.x) / ScaleX() + winOrg_.x), RoundHalfUp((p.y - vpOrg_.y) / ScaleY() + winOrg_.y)};
}

Pen DeviceContext::SelectPen(const Pen& pen) {
  // The previous pen is returned so that the caller can select it again when done; SelectBrush and
  // SetRop2 work the same way.
  Pen old = pen_;
  pen_ = pen;
  return old;
}

Brush DeviceContext::SelectBrush(const Brush& brush) {
  Brush old = brush_;
  brush_ = brush;
  return old;
}

Rop2 DeviceContext::SetRop2(Rop2 rop) {
  Rop2 old = rop_;
  rop_ = rop;
  return old;
}

DrawOp DeviceContext::Op(DrawOp::Kind kind) const {
  // The initializers follow the field order of DrawOp; the empty ones are for the caller to fill.
  // The text colour is not part of this snapshot.
  DrawOp op{kind, {}, {}, {}, {}, pen_, brush_, rop_, {mode_, winOrg_, vpOrg_, winExt_, vpExt_}};
  return op;
}

void DeviceContext::LineTo(int x, int y) {
  IPoint to{x, y};
  if (record_) {
    DrawOp op = Op(DrawOp::Kind::Line);
    op.pts = {pos_, to};
    Note(std::move(op));
  }
  DrawLine(pos_, to);
  // Moved last, since both the record and the backend need the old position as the start of the
  // line. The next LineTo goes on from here.
  pos_ = to;
}

void DeviceContext::Polyline(const std::vector<IPoint>& pts) {
  // Fewer than two points make no line, so the call is neither recorded nor drawn.
  if (pts.size() < 2) return;
  if (record_) {
    DrawOp op = Op(DrawOp::Kind::Polyline);
    op.pts = pts;
    Note(std::move(op));
  }
  DrawPolyline(pts);
}

void DeviceContext::Polygon(const std::vector<IPoint>& pts) {
  if (pts.size() < 2) return;
  if (record_) {
    DrawOp op = Op(DrawOp::Kind::Polygon);
    op.pts = pts;
    Note(std::move(op));
  }
  DrawPolygon(pts);
}

// For callers that are done with their points: the record takes over the vector without a copy,
// and the caller gets it back empty.
void DeviceContext::Polyline(std::vector<IPoint>&& pts) { HandOver(DrawOp::Kind::Polyline, std::move(pts)); }

void DeviceContext::Polygon(std::vector<IPoint>&& pts) { HandOver(DrawOp::Kind::Polygon, std::move(pts)); }

void DeviceContext::HandOver(DrawOp::Kind kind, std::vector<IPoint>&& pts) {
  if (pts.size() >= 2) {
    // The operation takes the state in force before the backend draws.
    DrawOp op = record_ ? Op(kind) : DrawOp{};
    // Drawing comes before noting, because the move below takes the points away from `pts`.
    if (kind == DrawOp::Kind::Polyline) DrawPolyline(pts);
    else DrawPolygon(pts);
    if (record_) {
      op.pts = std::move(pts);
      Note(std::move(op));
    }
  }
  // Reached for short lists as well, so the caller can refill the vector in every case; after a
  // move its contents would otherwise be unspecified.
  pts.clear();
}

void DeviceContext::Rectangle(int l, int t, int r, int b) {
  if (record_) {
    DrawOp op = Op(DrawOp::Kind::Rectangle);
    op.rect = {l, t, r, b};
    Note(std::move(op));
  }
  DrawRectangle({l, t, r, b});
}

void DeviceContext::Ellipse(int l, int t, int r, int b) {
  if (record_) {
    DrawOp op = Op(DrawOp::Kind::Ellipse);
    op.rect = {l, t, r, b};
    Note(std::move(op));
  }
  DrawEllipse({l, t, r, b});
}

void DeviceContext::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  if (record_) {
    DrawOp op = Op(DrawOp::Kind::Arc);
    op.rect = {l, t, r, b};
    // Start point first, then end point; DrawingText writes them in this order after the box.
    op.pts = {{xs, ys}, {xe, ye}};
    Note(std::move(op));
  }
  DrawArc({l, t, r, b}, {xs, ys}, {xe, ye});
}

void DeviceContext::SetPixel(int x, int y, Rgb c) {
  if (record_) {
    DrawOp op = Op(DrawOp::Kind::Pixel);
    op.pts = {{x, y}};
    op.color = c;
    Note(std::move(op));
  }
  DrawPixel({x, y}, c);
}

void DeviceContext::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  if (record_) {
    DrawOp op = Op(DrawOp::Kind::Text);
    op.pts = {{x, y}};
    op.text = text;
    // Stored with the operation because Op leaves the text colour out.
    op.color = textColor_;
    Note(std::move(op));
  }
  DrawText({x, y}, text);
}

bool DeviceContext::StartDoc(const std::string& docName) {
  if (record_) {
    DrawOp op = Op(DrawOp::Kind::StartDoc);
    op.text = docName;
    Note(std::move(op));
  }
  // The start is recorded before the backend is asked, so it stands in the record even when this
  // returns false.
  return BeginDocument(docName);
}

bool DeviceContext::EndDoc() {
  if (record_) Note(Op(DrawOp::Kind::EndDoc));
  return EndDocument();
}

namespace {

const char* ModeName(MapMode m) {
  switch (m) {
    case MapMode::Text: return "text";
    case MapMode::Isotropic: return "isotropic";
    case MapMode::Anisotropic: return "anisotropic";
    case MapMode::HiMetric: return "himetric";
    case MapMode::HiEnglish: return "hienglish";
  }
  return "?";
}

const char* StyleName(PenStyle s) {
  switch (s) {
    case PenStyle::Solid: return "solid";
    case PenStyle::Dash: return "dash";
    case PenStyle::Dot: return "dot";
    case PenStyle::Null: return "null";
  }
  return "?";
}

const char* RopName(Rop2 r) {
  switch (r) {
    case Rop2::CopyPen: return "copy";
    case Rop2::XorPen: return "xor";
    case Rop2::Not: return "not";
  }
  return "?";
}

std::string Num(int v) { return std::to_string(v); }
std::string Color(Rgb c) { return Num(c.r) + " " + Num(c.g) + " " + Num(c.b); }
// Appends " v" for each value (appends, not operator+, which GCC 12 warns
// about falsely at -O2).
std::string Numbers(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) {
    s.push_back(' ');
    s.append(Num(v));
  }
  return s;
}
std::string Points(const std::vector<IPoint>& pts) {
  std::string s;
  // The points (0, 0) and (10, 5) give " 0 0 10 5"; the leading space lets the result follow a
  // word directly.
  for (const IPoint& p : pts) s.append(Numbers({p.x, p.y}));
  return s;
}
std::string Box(const IRect& r) { return Numbers({r.left, r.top, r.right, r.bottom}); }

bool Draws(DrawOp::Kind k) {
  // Document marks and pictures do not depend on pen or mapping, so DrawingText writes no state
  // lines for them.
  return k != DrawOp::Kind::StartDoc && k != DrawOp::Kind::EndDoc && k != DrawOp::Kind::Picture;
}

}  // namespace

// Two lines drawn with the same state give mapping, pen, rop and line for the first, and just the
// line for the second.
std::string DrawingText(const DrawRecord& record) {
  using K = DrawOp::Kind;
  std::string out;
  // The state last written; forgotten after a picture marker.
  bool known = false, brushKnown = false;
  Mapping map{};
  Pen pen{};
  Brush brush{};
  Rop2 rop = Rop2::CopyPen;
  for (const DrawOp& op : record) {
    if (op.kind == K::Picture) {
      out += "picture " + op.text + "\n";
      // Whatever follows a picture gets its state written in full again, so its text does not
      // depend on what came before the marker.
      known = brushKnown = false;
      continue;
    }
    if (Draws(op.kind)) {
      const Mapping& m = op.map;
      if (!known || !(map == m))
        out += std::string("mapping ") + ModeName(m.mode) + " window" + Points({m.winOrg}) + " " + Num(m.winExt.cx) +
               " " + Num(m.winExt.cy) + " viewport" + Points({m.vpOrg}) + " " + Num(m.vpExt.cx) + " " +
               Num(m.vpExt.cy) + "\n";
      if (!known || !(pen == op.pen))
        out += "pen " + Color(op.pen.color) + " " + StyleName(op.pen.style) + " " + Num(op.pen.width) + "\n";
      // The brush matters to filled shapes alone. A brush changed between two lines writes nothing
      // until a shape that fills comes along, so it needs a known flag and a last value of its
      // own.
      const bool fills = op.kind == K::Polygon || op.kind == K::Rectangle || op.kind == K::Ellipse;
      if (fills && (!brushKnown || !(brush == op.brush))) {
        out += std::string("brush ") +
               (op.brush.style == BrushStyle::Hollow ? std::string("hollow") : "solid " + Color(op.brush.color)) + "\n";
        brush = op.brush;
        brushKnown = true;
      }
      if (!known || rop != op.rop) out += std::string("rop ") + RopName(op.rop) + "\n";
      // The brush is left out on purpose of the comparison: it is updated above, when it is
      // written.
      map = m, pen = op.pen, rop = op.rop;
      known = true;
    }
    switch (op.kind) {
      case K::Line: out += "line" + Points(op.pts) + "\n"; break;
      case K::Polyline: out += "polyline" + Points(op.pts) + "\n"; break;
      case K::Polygon: out += "polygon" + Points(op.pts) + "\n"; break;
      case K::Rectangle: out += "rectangle" + Box(op.rect) + "\n"; break;
      case K::Ellipse: out += "ellipse" + Box(op.rect) + "\n"; break;
      case K::Arc: out += "arc" + Box(op.rect) + Points(op.pts) + "\n"; break;
      case K::Pixel: out += "pixel" + Points(op.pts) + " " + Color(op.color) + "\n"; break;
      case K::Text: out += "text" + Points(op.pts) + " " + Color(op.color) + " \"" + op.text + "\"\n"; break;
      case K::StartDoc: out += "startdoc \"" + op.text + "\"\n"; break;
      case K::EndDoc: out += "enddoc\n"; break;
      // Pictures have already left the loop body above; the case is here so that the switch names
      // every kind.
      case K::Picture: break;
    }
  }
  return out;
}

std::shared_ptr<DrawRecord> DialogPictureRecord() {
  // Created at the first call and then shared: every caller gets the same record, so clearing or
  // adding to it shows for all holders.
  static const std::shared_ptr<DrawRecord> record = std::make_shared<DrawRecord>();
  return record;
}

Rgb LineColor(int index) {
  static const Rgb table[16] = {
      {255, 255, 255}, {63, 63, 63},  {191, 191, 191}, {0, 127, 0},   {0, 255, 0},   {127, 0, 0},
      {255, 0, 0},     {0, 127, 127}, {0, 127, 255},   {0, 255, 127}, {0, 255, 255}, {127, 0, 127},
      {127, 0, 255},   {255, 0, 127}, {255, 0, 255},   {127, 127, 0},
  };
  // The low four bits keep the index inside the table: 16 gives entry 0, 17 entry 1 and -1 entry
  // 15.
  return table[index & 15];
}

}  // namespace vx
