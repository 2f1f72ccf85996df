// SPDX-License-Identifier: GPL-3.0-or-later
// Colour as the eye meets it, for the tests of the tile sets: CIELAB, the three dichromacies
// simulated, colour differences (CIE76 and CIEDE2000), contrast and the mean colour of a tile's rings.
#pragma once

#include <QColor>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace mirelda::test {

struct Lab {
    double L, a, b;
};
using Matrix = std::array<std::array<double, 3>, 3>;

// Full dichromacy as simulated on linear RGB (Machado, Oliveira and
// Fernandes 2009, severity 1).
inline const Matrix kProtan{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
inline const Matrix kDeutan{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
inline const Matrix kTritan{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
// The same three as one plane each in cone space (Viénot, Brettel and
// Mollon 1999), on linear sRGB through the Smith and Pokorny cones: the lost
// cone's answer is made from the other two so that white and blue keep their
// looks (white and red for the tritan plane, as blue is what a tritan loses).
inline const Matrix kProtanVienot{{{0.108890, 0.891110, 0.0}, {0.108890, 0.891110, 0.0}, {0.004472, -0.004472, 1.0}}};
inline const Matrix kDeutanVienot{{{0.290306, 0.709694, 0.0}, {0.290306, 0.709694, 0.0}, {-0.021973, 0.021973, 1.0}}};
inline const Matrix kTritanVienot{{{1.0, 0.152362, -0.152362}, {0.0, 0.867173, 0.132827}, {0.0, 0.867173, 0.132827}}};
inline const Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
inline const std::array<const Matrix*, 7> kSights{&kNormal,       &kProtan,       &kDeutan,      &kTritan,
                                                  &kProtanVienot, &kDeutanVienot, &kTritanVienot};
inline const char* const kSightNames[] = {"normal",          "protan (Machado)", "deutan (Machado)", "tritan (Machado)",
                                          "protan (Viénot)", "deutan (Viénot)",  "tritan (Viénot)"};

inline double linear(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline Lab seenAs(const QColor& colour, const Matrix& m)
{
    const std::array<double, 3> in{linear(colour.red()), linear(colour.green()), linear(colour.blue())};
    std::array<double, 3> rgb{};
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    const double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// CIEDE2000 colour difference.
inline double deltaE(const Lab& p, const Lab& q)
{
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    const auto hue = [](double b, double a) {
        const double h = std::atan2(b, a) * 180.0 / M_PI;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dL = q.L - p.L, dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2));
    const double lMean = (p.L + q.L) / 2, cpMean = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    if (c1p * c2p != 0)
        hMean = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2);
    const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
                     0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

inline double contrast(const QColor& a, const QColor& b)
{
    const auto y = [](const QColor& c) {
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    };
    const double ya = y(a), yb = y(b);
    return (std::max(ya, yb) + 0.05) / (std::min(ya, yb) + 0.05);
}

// The mean colour of the pixels whose distance from the edge lies in [from, to].
inline QColor ringMean(const QImage& image, int from, int to)
{
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int edge = std::min({x, y, image.width() - 1 - x, image.height() - 1 - y});
            if (edge < from || edge > to)
                continue;
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++count;
        }
    return QColor(int(r / count + 0.5), int(g / count + 0.5), int(b / count + 0.5));
}

// CIE76: the straight distance in CIELAB.
inline double cie76(const Lab& p, const Lab& q)
{
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

inline double chroma(const Lab& p)
{
    return std::hypot(p.a, p.b);
}

} // namespace mirelda::test
