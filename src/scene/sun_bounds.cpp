#include "scene/sun_bounds.h"

#include <algorithm>
#include <cmath>

#include "sys/gl_entry_points.h"

namespace {

// Lowest and highest ratio lateral / depth over a circle of `radius` at lateral
// offset `a` and depth `b` (b > radius): the slopes of its two tangents through the eye.
void tangentSlopes(double a, double b, double radius, double* low, double* high) {
  const double centre = std::atan2(a, b);
  const double half = std::asin(radius / std::sqrt(a * a + b * b));
  *low = std::tan(centre - half);
  *high = std::tan(centre + half);
}

// Window fraction of a slope along one axis: ndc = scale * slope - offset.
void axisRange(double a, double b, double radius, double scale, double offset, double* lo, double* hi) {
  double low = 0.0;
  double high = 0.0;
  tangentSlopes(a, b, radius, &low, &high);
  const double n0 = scale * low - offset;
  const double n1 = scale * high - offset;
  *lo = (std::min(n0, n1) + 1.0) * 0.5;
  *hi = (std::max(n0, n1) + 1.0) * 0.5;
}

double columnLength(const double m[16], int column) {
  const double* c = m + column * 4;
  return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

}  // namespace

LayerBox projectedSphereBox(const double modelview[16], const double projection[16], double radius) {
  const double* p = projection;
  // Only a perspective projection without shear between the axes (gluPerspective,
  // glFrustum): clip w = -z, x depends on x and z alone, y on y and z alone.
  const bool perspective = p[3] == 0.0 && p[7] == 0.0 && p[11] == -1.0 && p[15] == 0.0 && p[1] == 0.0 &&
                           p[4] == 0.0 && p[12] == 0.0 && p[13] == 0.0;
  if (!perspective) return kWholeLayer;
  const double scale =
      std::max({columnLength(modelview, 0), columnLength(modelview, 1), columnLength(modelview, 2)});
  const double r = radius * scale;
  const double depth = -modelview[14];  // of the centre, in front of the eye
  // The tangent construction needs the whole sphere in front of the eye.
  if (!(depth > r * 1.001 + 1e-9)) return kWholeLayer;
  LayerBox box{};
  axisRange(modelview[12], depth, r, p[0], p[8], &box.x0, &box.x1);
  axisRange(modelview[13], depth, r, p[5], p[9], &box.y0, &box.y1);
  return box;
}

LayerBox grownBox(const LayerBox& box, double reach, double texels, int width, int height) {
  const double gx = reach + texels / width;
  const double gy = reach + texels / height;
  return LayerBox{std::max(0.0, box.x0 - gx), std::max(0.0, box.y0 - gy), std::min(1.0, box.x1 + gx),
                  std::min(1.0, box.y1 + gy)};
}

PixelRect pixelRect(const LayerBox& box, int width, int height, int pixels) {
  const auto clampTo = [](double v, int size) {
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(size)));
  };
  const int x0 = clampTo(std::floor(box.x0 * width) - pixels, width);
  const int y0 = clampTo(std::floor(box.y0 * height) - pixels, height);
  const int x1 = clampTo(std::ceil(box.x1 * width) + pixels, width);
  const int y1 = clampTo(std::ceil(box.y1 * height) + pixels, height);
  return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect boundingRect(const PixelRect& a, const PixelRect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

LayerBox overlayBox(const LayerBox& box, double windowWidth, double windowHeight, double margin) {
  const auto x = [&](double u) { return (u * (windowWidth + 2.0 * margin) - margin) / windowWidth; };
  const auto y = [&](double v) { return (v * (windowHeight + 2.0 * margin) - margin) / windowHeight; };
  return LayerBox{x(box.x0), y(box.y0), x(box.x1), y(box.y1)};
}

void beginScissor(const PixelRect& rect) {
  glScissor(rect.x, rect.y, rect.width, rect.height);
  glEnable(GL_SCISSOR_TEST);
}

void endScissor() { glDisable(GL_SCISSOR_TEST); }

void BrightBoxes::add(const LayerBox& box) {
  const LayerBox& first = boxes[0];
  const bool whole = count == 1 && first.x0 <= 0.0 && first.y0 <= 0.0 && first.x1 >= 1.0 && first.y1 >= 1.0;
  if (whole) return;
  if (count == kCapacity) {
    boxes[0] = kWholeLayer;
    count = 1;
    return;
  }
  boxes[count++] = box;
}
