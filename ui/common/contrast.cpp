// SPDX-License-Identifier: GPL-3.0-or-later
// Contrast ratios and the nearest readable colour, by the background's lightness.
#include "ui/common/contrast.h"

#include "ui/common/dialog_buttons.h"

#include <QRegularExpression>

#include <cmath>

namespace mirelda {

namespace {

// Keeps a wanted colour when its contrast with a fixed colour already meets the target. Otherwise
// it is blended toward white or black, chosen by the fixed colour's luminance, until the target is
// met or that end is reached. The style sheet rewriter sends each matched declaration down the
// same path, text against base and backgrounds against text.
QColor mixed(const QColor& from, const QColor& toward, double share)
{
    const auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    const QColor a = from.toRgb();
    const QColor b = toward.toRgb();
    return {mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())};
}

// wanted moved toward white or black, in small steps, until it stands
// target against other; black or white at the end does as well as any.
QColor movedUntilReadable(const QColor& wanted, const QColor& other, bool lighter, double target)
{
    const QColor end = lighter ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 1; step <= 20; ++step) {
        // Each try starts from wanted, so rounding does not build up: a channel of 0 going to 255
        // is 13 at step 1 (12.75 rounded).
        const QColor tried = mixed(wanted, end, step / 20.0);
        if (contrastRatio(tried, other) >= target)
            return tried;
    }
    return end;
}

} // namespace

bool isLightPalette(const QPalette& palette)
{
    return relativeLuminance(palette.color(QPalette::Active, QPalette::Base)) >=
           relativeLuminance(palette.color(QPalette::Active, QPalette::Text));
}

QColor readableOn(const QColor& wanted, const QColor& background, double target)
{
    if (contrastRatio(wanted, background) >= target)
        return wanted;
    // Near luminance 0.18 white and black contrast about equally, some 4.6:1 by the WCAG formula,
    // so 4.5 is within reach either way, while 7 may not be.
    return movedUntilReadable(wanted, background, relativeLuminance(background) < 0.18, target);
}

QColor fieldBehind(const QColor& wanted, const QColor& text, double target)
{
    if (contrastRatio(wanted, text) >= target)
        return wanted;
    return movedUntilReadable(wanted, text, relativeLuminance(text) < 0.18, target);
}

QColor fieldGreenFor(const QColor& text)
{
    // White text darkens the green; black text leaves it as it is.
    return fieldBehind(QColor(QRgb(kFieldGreen)), text, kGlyphContrast);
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
        // Text between matches is copied as it stands, so named colours pass through unchanged.
        out += css.mid(last, m.capturedStart() - last);
        out += m.captured(1) + QStringLiteral(": ") + shown.name();
        last = m.capturedEnd();
    }
    out += css.mid(last);
    return out;
}

} // namespace mirelda
