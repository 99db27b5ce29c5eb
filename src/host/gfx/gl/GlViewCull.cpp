#include "host/gfx/gl/GlViewCull.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// A corner counts as outside a side when beyond it by this share of the
// magnitudes the side's test compares, plus an absolute floor: far above
// the float rounding of the vertex stage, far below a pixel.
constexpr double kRelativeMargin = 1e-3;
constexpr double kAbsoluteMargin = 1e-4;

enum Side { SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM, SIDE_TOP, SIDE_NEAR, SIDE_COUNT };

void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, double out[4][4])
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out[i][j] = static_cast<double>(a.m[i][0]) * b.m[0][j] + static_cast<double>(a.m[i][1]) * b.m[1][j] +
                        static_cast<double>(a.m[i][2]) * b.m[2][j] + static_cast<double>(a.m[i][3]) * b.m[3][j];
        }
    }
}

void Multiply(const double a[4][4], const D3DMATRIX& b, double out[4][4])
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out[i][j] = a[i][0] * b.m[0][j] + a[i][1] * b.m[1][j] + a[i][2] * b.m[2][j] + a[i][3] * b.m[3][j];
        }
    }
}

// Whether a + b < 0 by the margin.
bool Beyond(double a, double b, double scale) { return a + b < -(kRelativeMargin * scale + kAbsoluteMargin); }

} // namespace

bool GlVertexBounds(const uint8_t* data, uint32_t size, uint32_t stride, uint32_t first, uint32_t last, GlBox* box)
{
    if (!data || stride < 12 || last < first || (static_cast<uint64_t>(last) * stride + 12) > size) {
        return false;
    }
    GlBox b;
    for (uint32_t v = first; v <= last; ++v) {
        float p[3];
        std::memcpy(p, data + static_cast<size_t>(v) * stride, sizeof p);
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(p[k])) {
                return false;
            }
            b.min[k] = v == first ? p[k] : std::min(b.min[k], p[k]);
            b.max[k] = v == first ? p[k] : std::max(b.max[k], p[k]);
        }
    }
    *box = b;
    return true;
}

bool GlBoxOutsideView(const GlBox& box, const D3DMATRIX& world, const D3DMATRIX& view, const D3DMATRIX& projection,
                      float viewportWidth, float viewportHeight)
{
    if (viewportWidth <= 0 || viewportHeight <= 0) {
        return false;
    }
    double worldView[4][4], m[4][4];
    Multiply(world, view, worldView);
    Multiply(worldView, projection, m);
    bool outside[SIDE_COUNT] = {true, true, true, true, true};
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {(corner & 1) ? box.max[0] : box.min[0], (corner & 2) ? box.max[1] : box.min[1],
                             (corner & 4) ? box.max[2] : box.min[2]};
        double c[4];
        for (int j = 0; j < 4; ++j) {
            c[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
        }
        // As the vertex stage hands the position to GL: rows top down and
        // pixel centres shifted by half a pixel; the near plane is z = 0.
        const double w = c[3];
        const double x = c[0] + w / viewportWidth;
        const double y = -c[1] + w / viewportHeight;
        const double xScale = std::fabs(w) + std::fabs(x), yScale = std::fabs(w) + std::fabs(y);
        outside[SIDE_LEFT] = outside[SIDE_LEFT] && Beyond(w, x, xScale);
        outside[SIDE_RIGHT] = outside[SIDE_RIGHT] && Beyond(w, -x, xScale);
        outside[SIDE_BOTTOM] = outside[SIDE_BOTTOM] && Beyond(w, y, yScale);
        outside[SIDE_TOP] = outside[SIDE_TOP] && Beyond(w, -y, yScale);
        outside[SIDE_NEAR] = outside[SIDE_NEAR] && Beyond(c[2], 0.0, std::fabs(c[2]) + std::fabs(w));
    }
    return std::any_of(std::begin(outside), std::end(outside), [](bool o) { return o; });
}
