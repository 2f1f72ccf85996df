// SPDX-License-Identifier: GPL-3.0-or-later
// Contrast ratios and the nearest readable colour, by the background's lightness.
#include "ui/common/contrast.h"

#include "ui/common/dialog_buttons.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace mirelda {

namespace {

double channel(double value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

QColor mixed(const QColor& from, const QColor& toward, double share)
{
    const auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    const QColor a = from.toRgb();
    const QColor b = toward.toRgb();
    return {mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())};
}

// wanted moved toward white or black, in small steps, until it stands
// kReadableContrast against other; black or white at the end always does.
QColor movedUntilReadable(const QColor& wanted, const QColor& other, bool lighter)
{
    const QColor end = lighter ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 1; step <= 20; ++step) {
        const QColor tried = mixed(wanted, end, step / 20.0);
        if (contrastRatio(tried, other) >= kReadableContrast)
            return tried;
    }
    return end;
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& wanted, const QColor& background)
{
    if (contrastRatio(wanted, background) >= kReadableContrast)
        return wanted;
    return movedUntilReadable(wanted, background, luminance(background) < 0.18);
}

QColor fieldBehind(const QColor& wanted, const QColor& text)
{
    if (contrastRatio(wanted, text) >= kReadableContrast)
        return wanted;
    return movedUntilReadable(wanted, text, luminance(text) < 0.18);
}

QColor fieldGreenFor(const QColor& text)
{
    return fieldBehind(QColor(QRgb(kFieldGreen)), text);
}

QString readableStyle(QString css, const QColor& base, const QColor& text)
{
    static const QRegularExpression declaration(QStringLiteral("(background-color|color)\\s*:\\s*(#[0-9a-fA-F]{6})"));
    QString out;
    qsizetype last = 0;
    for (auto it = declaration.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QColor given(m.captured(2));
        const bool background = m.captured(1) == QLatin1String("background-color");
        const QColor shown = background ? fieldBehind(given, text) : readableOn(given, base);
        out += css.mid(last, m.capturedStart() - last);
        out += m.captured(1) + QStringLiteral(": ") + shown.name();
        last = m.capturedEnd();
    }
    out += css.mid(last);
    return out;
}

} // namespace mirelda
