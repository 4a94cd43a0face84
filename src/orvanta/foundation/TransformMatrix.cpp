/*
 * Implements a 4 by 4 matrix of doubles held row by row in one array, with its algebra, transform
 * builders and text form. A point is a column on the right of the matrix with an implied fourth
 * coordinate of 1, so a translation sits in the last column and in a * b the factor b acts first.
 * The two LH builders are laid out for row vectors instead, as the transpose of that convention.
 * Methods that take an index check it before they write, so a bad one throws IndexException and
 * leaves the matrix unchanged.
 */
#include "orvanta/foundation/TransformMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <utility>

#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/detail/TextFields.h"

namespace Orvanta {

namespace {

// Element (r, c) stands at r * 4 + c, so the ones are at 0, 5, 10 and 15.
constexpr std::array<double, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void checkIndex(int i) {
  if (i < 0 || i > 3) {
    throw IndexException(i);
  }
}

// Expands along the first row; the arguments are the elements row by row.
double determinant3(double a, double b, double c, double d, double e, double f, double g, double h,
                    double i) {
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// One element of a matrix made from the identity: where it stands and its value.
struct Entry {
  int row;
  int column;
  double value;
};

// The identity with `entries` in place of its elements.
TransformMatrix identityWith(std::initializer_list<Entry> entries) {
  // Starts from a copy, so elements not named keep their identity value. Indices are not checked
  // here, and when a position is named twice the later entry wins.
  std::array<double, 16> values = kIdentity;
  for (Entry const& entry : entries) {
    values[static_cast<std::size_t>(entry.row * 4 + entry.column)] = entry.value;
  }
  return TransformMatrix(values);
}

// The rotation by `angle` in the plane of the axes `a` and `b`, turning `a` toward `b`.
TransformMatrix planeRotation(int a, int b, double angle) {
  double const cosine = std::cos(angle);
  double const sine = std::sin(angle);
  return identityWith({{a, a, cosine}, {a, b, -sine}, {b, a, sine}, {b, b, cosine}});
}

}  // namespace

TransformMatrix::TransformMatrix() : m_(kIdentity) {}

TransformMatrix::TransformMatrix(std::span<double const, 16> values) {
  std::copy(values.begin(), values.end(), m_.begin());
}

// The indices are unsigned, so the upper bound is the only one to test. Row 2, column 3 gives 2 *
// 4 + 3 = 11; without the column test, (0, 4) would silently reach element (1, 0).
std::size_t TransformMatrix::checkedIndex(unsigned row, unsigned column) {
  if (row > 3) {
    throw IndexException(static_cast<int>(row));
  }
  if (column > 3) {
    throw IndexException(static_cast<int>(column));
  }
  return row * 4 + column;
}

double& TransformMatrix::at(unsigned row, unsigned column) {
  return m_[checkedIndex(row, column)];
}

double TransformMatrix::at(unsigned row, unsigned column) const {
  return m_[checkedIndex(row, column)];
}

double& TransformMatrix::operator()(unsigned row, unsigned column) {
  return at(row, column);
}

double TransformMatrix::operator()(unsigned row, unsigned column) const {
  return at(row, column);
}

Point TransformMatrix::row(int i) const {
  checkIndex(i);
  return {element(i, 0), element(i, 1), element(i, 2)};
}

// Writes the first three elements only; the fourth column keeps its value.
void TransformMatrix::setRow(int i, Point const& p) {
  checkIndex(i);
  element(i, 0) = p.x();
  element(i, 1) = p.y();
  element(i, 2) = p.z();
}

Point TransformMatrix::column(int i) const {
  checkIndex(i);
  return {element(0, i), element(1, i), element(2, i)};
}

// The bottom row keeps its value, so a caller that needs a particular w there sets it separately,
// as quad does.
void TransformMatrix::setColumn(int i, Point const& p) {
  checkIndex(i);
  element(0, i) = p.x();
  element(1, i) = p.y();
  element(2, i) = p.z();
}

bool TransformMatrix::operator==(TransformMatrix const& other) const {
  for (std::size_t i = 0; i < m_.size(); ++i) {
    // Exact comparison without tolerance: 0 equals -0, and a matrix holding a NaN is unequal even
    // to itself.
    if (!(m_[i] == other.m_[i])) {
      return false;
    }
  }
  return true;
}

TransformMatrix& TransformMatrix::operator+=(TransformMatrix const& other) {
  for (std::size_t i = 0; i < m_.size(); ++i) {
    m_[i] += other.m_[i];
  }
  return *this;
}

TransformMatrix& TransformMatrix::operator-=(TransformMatrix const& other) {
  for (std::size_t i = 0; i < m_.size(); ++i) {
    m_[i] -= other.m_[i];
  }
  return *this;
}

TransformMatrix TransformMatrix::operator+(TransformMatrix const& other) const {
  TransformMatrix sum = *this;
  return sum += other;
}

TransformMatrix& TransformMatrix::operator*=(double factor) {
  for (double& value : m_) {
    value *= factor;
  }
  return *this;
}

TransformMatrix TransformMatrix::operator*(double factor) const {
  TransformMatrix scaled = *this;
  return scaled *= factor;
}

TransformMatrix TransformMatrix::operator*(TransformMatrix const& b) const {
  // The result is built in a separate matrix because each element needs a whole row and column of
  // the operands. This is also what lets append and prepend assign back to an operand, and lets a
  // matrix be multiplied by itself.
  TransformMatrix product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      product.element(r, c) = element(r, 0) * b.element(0, c) + element(r, 1) * b.element(1, c) +
                              element(r, 2) * b.element(2, c) + element(r, 3) * b.element(3, c);
    }
  }
  return product;
}

// Multiplies on the right, so b acts on a point before the present transform does; prepend makes
// it act afterwards.
TransformMatrix& TransformMatrix::append(TransformMatrix const& b) {
  return *this = *this * b;
}

TransformMatrix& TransformMatrix::operator*=(TransformMatrix const& b) {
  return append(b);
}

TransformMatrix& TransformMatrix::prepend(TransformMatrix const& b) {
  return *this = b * *this;
}

Point TransformMatrix::operator*(Point const& p) const {
  auto const rowTimesPoint = [&](int r) {
    return element(r, 0) * p.x() + element(r, 1) * p.y() + element(r, 2) * p.z() + element(r, 3);
  };
  // The bottom row gives the divisor. It is 1 for scales, translations, shears and rotations, and
  // varies with the point under a perspective projection. A zero w is not caught: the coordinates
  // become infinite or NaN.
  double const w = rowTimesPoint(3);
  return {rowTimesPoint(0) / w, rowTimesPoint(1) / w, rowTimesPoint(2) / w};
}

Quad TransformMatrix::operator*(Quad const& q) const {
  return {*this * q[0], *this * q[1], *this * q[2], *this * q[3]};
}

namespace {

// The cofactor of element (row, column) of the matrix m: the signed determinant of the 3 by 3
// matrix left when that row and column are removed.
double cofactor(std::array<double, 16> const& m, int row, int column) {
  std::array<double, 9> rest{};
  std::size_t n = 0;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Keeps the nine elements outside the given row and column in row order, which is the order
      // determinant3 expects.
      if (r != row && c != column) {
        rest[n++] = m[static_cast<std::size_t>(r * 4 + c)];
      }
    }
  }
  double const value =
      determinant3(rest[0], rest[1], rest[2], rest[3], rest[4], rest[5], rest[6], rest[7], rest[8]);
  // Signs alternate like a chessboard: (0, 0) and (1, 1) keep theirs, (0, 1) is negated.
  return (row + column) % 2 == 0 ? value : -value;
}

}  // namespace

// Expands along the first row, each element times its cofactor.
double TransformMatrix::determinant() const {
  return element(0, 0) * cofactor(m_, 0, 0) + element(0, 1) * cofactor(m_, 0, 1) +
         element(0, 2) * cofactor(m_, 0, 2) + element(0, 3) * cofactor(m_, 0, 3);
}

TransformMatrix TransformMatrix::inverse() const {
  // The adjugate: the transpose of the matrix of cofactors.
  TransformMatrix adjugate;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The swapped indices do the transposing.
      adjugate.element(c, r) = cofactor(m_, r, c);
    }
  }
  // Column 0 of the adjugate already holds the cofactors of row 0, so the determinant needs no
  // further cofactors. The terms are added in another order than in determinant(), so the two may
  // differ in the last bits.
  double const det =
      element(0, 1) * adjugate.element(1, 0) + element(0, 0) * adjugate.element(0, 0) +
      element(0, 2) * adjugate.element(2, 0) + element(0, 3) * adjugate.element(3, 0);
  // A singular matrix does not throw: with a determinant of 0 the reciprocal is infinite and the
  // elements become infinite or NaN.
  return adjugate * (1 / det);
}

TransformMatrix& TransformMatrix::transpose() {
  for (int r = 0; r < 4; ++r) {
    // Starts right of the diagonal so that each pair is swapped once; a second swap would undo the
    // first.
    for (int c = r + 1; c < 4; ++c) {
      std::swap(element(r, c), element(c, r));
    }
  }
  return *this;
}

TransformMatrix TransformMatrix::transposed() const {
  TransformMatrix copy = *this;
  return copy.transpose();
}

void TransformMatrix::rowOpMultiply(int r, double k) {
  checkIndex(r);
  for (int c = 0; c < 4; ++c) {
    element(r, c) *= k;
  }
}

void TransformMatrix::rowOpAddRow(int target, int source, double k) {
  checkIndex(target);
  checkIndex(source);
  for (int c = 0; c < 4; ++c) {
    // When target and source are the same row, this scales it by 1 + k.
    element(target, c) += k * element(source, c);
  }
}

void TransformMatrix::rowOpSwapRow(int a, int b) {
  checkIndex(a);
  checkIndex(b);
  for (int c = 0; c < 4; ++c) {
    std::swap(element(a, c), element(b, c));
  }
}

// Divides each column by its bottom element, which turns homogeneous columns into points with w =
// 1: (2, 4, 6, 2) becomes (1, 2, 3, 1). A zero at the bottom gives infinities or NaN.
void TransformMatrix::normalizeColumnVectors() {
  std::array<double, 4> const w = {element(3, 0), element(3, 1), element(3, 2), element(3, 3)};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      element(r, c) /= w[static_cast<std::size_t>(c)];
    }
  }
}

void TransformMatrix::luDecomposition(TransformMatrix& lower, TransformMatrix& upper) const {
  // This matrix is copied before lower is reset, so either output may be this matrix itself. The
  // two outputs must be different objects.
  upper = *this;
  lower = TransformMatrix();
  for (int i = 0; i < 4; ++i) {
    double const pivot = upper.element(i, i);
    lower.element(i, i) = pivot == 0 ? 1 : pivot;
    for (int r = i + 1; r < 4; ++r) {
      // Saved before the elimination below clears it. With pivot 2 and 4 beneath it, lower takes
      // 4, k is -2 and the element in upper becomes 0.
      lower.element(r, i) = upper.element(r, i);
      if (pivot != 0) {
        double const k = -upper.element(r, i) / pivot;
        for (int c = 0; c < 4; ++c) {
          upper.element(r, c) += k * upper.element(i, c);
        }
      }
    }
    // Dividing the column by the pivot puts 1 on the diagonal of lower and leaves the multipliers
    // beneath it: 2 and 4 become 1 and 2.
    double const reciprocal = 1 / lower.element(i, i);
    for (int r = i; r < 4; ++r) {
      lower.element(r, i) *= reciprocal;
    }
  }
}

std::string TransformMatrix::description() const {
  std::ostringstream out;
  // Keeps the decimal point and digit grouping independent of the global locale.
  out.imbue(std::locale::classic());
  out << "{\n";
  for (int r = 0; r < 4; ++r) {
    out << '{' << element(r, 0) << ", " << element(r, 1) << ", " << element(r, 2) << ", "
        << element(r, 3) << '}';
    if (r < 3) {
      out << ',';
    }
    out << '\n';
  }
  out << '}';
  return out.str();
}

TransformMatrix TransformMatrix::scale(double sx, double sy, double sz) {
  return identityWith({{0, 0, sx}, {1, 1, sy}, {2, 2, sz}});
}

TransformMatrix TransformMatrix::scale(Point const& s) {
  return scale(s.x(), s.y(), s.z());
}

TransformMatrix TransformMatrix::translate(double tx, double ty, double tz) {
  return identityWith({{0, 3, tx}, {1, 3, ty}, {2, 3, tz}});
}

TransformMatrix TransformMatrix::translate(Point const& t) {
  return translate(t.x(), t.y(), t.z());
}

// Adds a * y + b * z to x, and c * z to y. With a = 2 and the others 0, (1, 3, 0) becomes (7, 3,
// 0).
TransformMatrix TransformMatrix::shear(double a, double b, double c) {
  return identityWith({{0, 1, a}, {0, 2, b}, {1, 2, c}});
}

TransformMatrix TransformMatrix::rotateAroundX(double angle) {
  return planeRotation(1, 2, angle);
}

TransformMatrix TransformMatrix::rotateAroundY(double angle) {
  // The axes go in as z, x so that a positive angle turns z toward x, following the same cyclic
  // order as the other two rotations. Swapping them would reverse the direction.
  return planeRotation(2, 0, angle);
}

TransformMatrix TransformMatrix::rotateAroundZ(double angle) {
  return planeRotation(0, 1, angle);
}

// Projects from the eye with the plane z = d left fixed, since w is (eye.z - z) / k and equals 1
// there. For an eye at (0, 0, 10) and d = 0, the point (1, 2, 5) has w = 0.5 and lands at (2, 4,
// 10). The eye must not lie in the plane, or k is 0.
TransformMatrix TransformMatrix::perspectiveProjection(Point const& eye, double d) {
  double const k = eye.z() - d;
  return identityWith({{0, 2, -(eye.x() / k)},
                       {0, 3, d * eye.x() / k},
                       {1, 2, -(eye.y() / k)},
                       {1, 3, d * eye.y() / k},
                       {3, 2, -1 / k},
                       {3, 3, eye.z() / k}});
}

TransformMatrix TransformMatrix::perspectiveProjection(double fovY, double aspect, double near,
                                                       double far) {
  // The angle is in radians. The view looks along -z, with w = -z, and depth runs from -1 at the
  // near plane to 1 at the far one. For near 1 and far 3 the depth row is -2 and -3: z = -1 gives
  // -1 / 1, z = -3 gives 3 / 3. Near and far must differ.
  double const f = 1 / std::tan(fovY * 0.5);
  return identityWith({{0, 0, f / aspect},
                       {1, 1, f},
                       {2, 2, (near + far) / (near - far)},
                       {2, 3, near * (far * 2) / (near - far)},
                       {3, 2, -1},
                       {3, 3, 0}});
}

TransformMatrix TransformMatrix::perspectiveProjectionLH(double fovY, double aspect, double near,
                                                         double far) {
  // Made for a row vector times the matrix, looking along +z with w = z. Depth runs from 0 to 1:
  // for near 1 and far 3, z = 1 gives 1.5 - 1.5 = 0 and z = 3 gives (4.5 - 1.5) / 3 = 1.
  double const f = 1 / std::tan(fovY * 0.5);
  return identityWith({{0, 0, f / aspect},
                       {1, 1, f},
                       {2, 2, far / (far - near)},
                       {2, 3, 1},
                       {3, 2, -(far * near / (far - near))},
                       {3, 3, 0}});
}

TransformMatrix TransformMatrix::cameraLookAt(Point const& eye, Point const& center,
                                              Point const& up) {
  Point const f = (center - eye).normalized();
  Point const s = f.crossProduct(up.normalized());
  Point const u = s.crossProduct(f);
  TransformMatrix m;
  m.setRow(0, s);
  m.setRow(1, u);
  m.setRow(2, -f);
  m.element(0, 3) = -eye.x();
  m.element(1, 3) = -eye.y();
  m.element(2, 3) = -eye.z();
  return m;
}

TransformMatrix TransformMatrix::cameraLookAtLH(Point const& eye, Point const& center,
                                                Point const& up) {
  Point const f = (center - eye).normalized();
  // The order of the factors sets the handedness: up along y and a view along z give a side along
  // x. The up vector must not be parallel to the view direction, or the cross product is zero.
  Point const s = up.crossProduct(f).normalized();
  Point const u = f.crossProduct(s);
  TransformMatrix m;
  m.setColumn(0, s);
  m.setColumn(1, u);
  m.setColumn(2, f);
  // The bottom row moves the eye to the origin: as a row vector, its product with each axis column
  // cancels against the term here.
  m.element(3, 0) = -(s * eye);
  m.element(3, 1) = -(u * eye);
  m.element(3, 2) = -(f * eye);
  return m;
}

// Stores the corners as homogeneous columns, so one matrix product transforms all four. That
// product does not divide by w; normalizeColumnVectors does.
TransformMatrix TransformMatrix::quad(std::span<Point const, 4> corners) {
  TransformMatrix m;
  for (int i = 0; i < 4; ++i) {
    m.setColumn(i, corners[static_cast<std::size_t>(i)]);
    m.element(3, i) = 1;
  }
  return m;
}

// Writes with the stream's own locale and precision, unlike description().
std::ostream& operator<<(std::ostream& out, TransformMatrix const& matrix) {
  out << '{';
  for (unsigned r = 0; r < 4; ++r) {
    if (r > 0) {
      out << ',';
    }
    out << '{' << matrix(r, 0) << ',' << matrix(r, 1) << ',' << matrix(r, 2) << ',' << matrix(r, 3)
        << '}';
  }
  return out << '}';
}

std::istream& operator>>(std::istream& in, TransformMatrix& matrix) {
  // Elements are read into a copy, so any that is not overwritten keeps its old value, and an
  // exception while reading leaves the target untouched.
  TransformMatrix read = matrix;
  detail::skipSeparator(in);
  for (unsigned r = 0; r < 4; ++r) {
    if (r > 0) {
      detail::skipSeparator(in);
    }
    // The skips mirror the braces and commas that operator<< writes: here the row's opening brace,
    // after the comma between rows.
    detail::skipSeparator(in);
    for (unsigned c = 0; c < 4; ++c) {
      if (c > 0) {
        detail::skipSeparator(in);
      }
      detail::readKeepingOld(in, read(r, c));
    }
    detail::skipSeparator(in);
  }
  detail::skipSeparator(in);
  matrix = read;
  return in;
}

}  // namespace Orvanta
