#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Quad.h"

namespace Orvanta {

// A 4 by 4 homogeneous transform of doubles, stored row by row and applied to column vectors
// (x, y, z, 1): the translation lies in column 3 and row 3 gives w, by which a transformed
// point is divided. Nothing here tests for singular matrices or w = 0: those give infinities
// or NaNs, which `FloatingPointUtil` detects. Row and column indices are checked: any index
// outside 0..3 throws `IndexException`.
class ORVANTA_EXPORT TransformMatrix : public OrvObject {
 public:
  // The identity.
  TransformMatrix();
  // Sixteen elements, row by row.
  explicit TransformMatrix(std::span<double const, 16> values);

  // Element m[row][column].
  double& at(unsigned row, unsigned column);
  double at(unsigned row, unsigned column) const;
  double& operator()(unsigned row, unsigned column);
  double operator()(unsigned row, unsigned column) const;
  // The sixteen elements, row by row; valid while the matrix lives.
  double const* data() const { return m_.data(); }

  // The first three elements of row `i`, or of column `i`, as a point; the setters write only
  // those three elements.
  Point row(int i) const;
  void setRow(int i, Point const& p);
  Point column(int i) const;
  void setColumn(int i, Point const& p);

  // Exact comparison of all sixteen elements: a NaN element makes a matrix unequal even to
  // itself, and -0 equals +0.
  bool operator==(TransformMatrix const& other) const;

  // Element-wise sums and differences, and every element scaled by a factor.
  TransformMatrix& operator+=(TransformMatrix const& other);
  TransformMatrix& operator-=(TransformMatrix const& other);
  TransformMatrix operator+(TransformMatrix const& other) const;
  TransformMatrix& operator*=(double factor);
  TransformMatrix operator*(double factor) const;

  // Matrix products. `append(b)` and `*= b` make this = this · b, so b applies first to a
  // point; `prepend(b)` makes this = b · this, so b applies last.
  TransformMatrix& append(TransformMatrix const& b);
  TransformMatrix& operator*=(TransformMatrix const& b);
  TransformMatrix& prepend(TransformMatrix const& b);
  TransformMatrix operator*(TransformMatrix const& b) const;

  // The transformed point: (row 0 · p, row 1 · p, row 2 · p) / (row 3 · p), with p = (x, y, z, 1).
  Point operator*(Point const& p) const;
  // The four corners transformed, each staying in its place.
  Quad operator*(Quad const& q) const;

  // Cofactor expansion along row 0.
  double determinant() const;
  // The adjugate times 1/det; a singular matrix gives infinite or NaN elements.
  TransformMatrix inverse() const;
  TransformMatrix& transpose();
  TransformMatrix transposed() const;

  // Elementary row operations: row r times k; row target plus k times row source; two rows
  // exchanged.
  void rowOpMultiply(int r, double k);
  void rowOpAddRow(int target, int source, double k);
  void rowOpSwapRow(int a, int b);

  // Divides every column by its element in row 3, turning the homogeneous columns of a
  // transformed `quad` matrix back into points; row 3 becomes 1 (NaN where it was 0).
  void normalizeColumnVectors();

  // Elimination without pivoting: `lower` becomes unit lower-triangular (the multipliers) and
  // `upper` upper-triangular, lower · upper = this. A zero pivot leaves its column
  // uneliminated.
  void luDecomposition(TransformMatrix& lower, TransformMatrix& upper) const;

  // The rows on separate lines: "{\n{a, b, c, d},\n...{m, n, o, p}\n}", numbers in the
  // default format of the classic locale.
  std::string description() const override;

  static TransformMatrix scale(double sx, double sy, double sz);
  static TransformMatrix scale(Point const& s);
  static TransformMatrix translate(double tx, double ty, double tz);
  static TransformMatrix translate(Point const& t);
  // m[0][1] = a, m[0][2] = b, m[1][2] = c.
  static TransformMatrix shear(double a, double b, double c);
  // Rotations by `angle` radians, counter-clockwise looking down the axis.
  static TransformMatrix rotateAroundX(double angle);
  static TransformMatrix rotateAroundY(double angle);
  static TransformMatrix rotateAroundZ(double angle);

  // The perspective seen from `eye` onto the plane z = `d`, whose points stay in place.
  static TransformMatrix perspectiveProjection(Point const& eye, double d);
  // A right-handed projection for column vectors, mapping depths near..far to -1..1.
  static TransformMatrix perspectiveProjection(double fovY, double aspect, double near, double far);
  // A left-handed projection laid out for row vectors: the 1 sits in m[2][3] and the depth
  // term in m[3][2]. Returned as it is, without transposition.
  static TransformMatrix perspectiveProjectionLH(double fovY, double aspect, double near,
                                                 double far);

  // A right-handed view for column vectors with f = normalize(center - eye),
  // s = f × normalize(up) (not normalised again) and u = s × f; the rows are (s, -eye.x),
  // (u, -eye.y), (-f, -eye.z), (0, 0, 0, 1). The translation column is -eye itself, not eye
  // projected on the rows.
  static TransformMatrix cameraLookAt(Point const& eye, Point const& center, Point const& up);
  // A left-handed view laid out for row vectors with f = normalize(center - eye),
  // s = normalize(up × f) and u = f × s: s, u and f are its columns and its last row is
  // (-s·eye, -u·eye, -f·eye, 1).
  static TransformMatrix cameraLookAtLH(Point const& eye, Point const& center, Point const& up);

  // Column i is (corners[i], 1): four points as homogeneous columns.
  static TransformMatrix quad(std::span<Point const, 4> corners);

 private:
  static std::size_t checkedIndex(unsigned row, unsigned column);
  double& element(int row, int column) { return m_[static_cast<std::size_t>(row * 4 + column)]; }
  double element(int row, int column) const {
    return m_[static_cast<std::size_t>(row * 4 + column)];
  }

  std::array<double, 16> m_;
};

// Writes "{" then the four rows, each "{" m[r][0] "," m[r][1] "," m[r][2] "," m[r][3] "}",
// separated by ",", then "}" in the stream's number format: the identity is
// {{1,0,0,0},{0,1,0,0},{0,0,1,0},{0,0,0,1}}.
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, TransformMatrix const& matrix);

// Reads the text form back, accepting any one non-blank character in every separator position.
// An element that could not be read keeps its old value and the stream is left failed.
ORVANTA_EXPORT std::istream& operator>>(std::istream& in, TransformMatrix& matrix);

}  // namespace Orvanta
