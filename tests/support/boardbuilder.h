// Boards for tests, in named units: apertures by size, then flashes,
// tracks, filled polygons, boxes and drill hits on a layer.  Coordinates
// and sizes are given in the builder's units and stored in the document's
// (objects in thousandths of a mil, aperture sizes in tenths of a mil).
#pragma once

#include <initializer_list>
#include <utility>

namespace vorplex {
class COrvaneDoc;
class COrvaneBeam;
}  // namespace vorplex

namespace testsupport {

enum class Units { kMil, kInch, kMm };

class BoardBuilder {
 public:
  using Point = std::pair<double, double>;

  explicit BoardBuilder(vorplex::COrvaneDoc& doc, Units units = Units::kMil) : doc_(doc), units_(units) {}

  // The D-code of an aperture of that shape and size: the first slot that
  // already holds it, else the first free one.
  int Round(double diameter) { return Aperture("Round", diameter, diameter); }
  int Square(double side) { return Aperture("Square", side, side); }
  int Rect(double width, double height) { return Aperture("Rect", width, height); }
  int Aperture(const char* shape, double width, double height);

  vorplex::COrvaneBeam* Flash(int layer, int dcode, double x, double y);
  // An open path through the points, drawn with the aperture.
  vorplex::COrvaneBeam* Track(int layer, int dcode, std::initializer_list<Point> points);
  // A filled polygon (the "Poex" aperture) closed through the points.
  vorplex::COrvaneBeam* Polygon(int layer, std::initializer_list<Point> points);
  // The closed outline of the box with corners (x0, y0) and (x1, y1).
  vorplex::COrvaneBeam* Box(int layer, int dcode, double x0, double y0, double x1, double y1);
  // A drill hit of that diameter: a flash of the tool's D-code (the tool
  // made when the document has none of the size).
  vorplex::COrvaneBeam* DrillHit(int layer, double diameter, double x, double y);

  // A length of the builder's units in mils.
  double Mils(double v) const;

 private:
  vorplex::COrvaneBeam* Path(int layer, int dcode, const Point* points, int n, bool close);

  vorplex::COrvaneDoc& doc_;
  Units units_;
};

}  // namespace testsupport
