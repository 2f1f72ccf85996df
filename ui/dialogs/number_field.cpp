// SPDX-License-Identifier: GPL-3.0-or-later
// The program's integer field: plain decimal text, held to its range while typing.
#include "ui/dialogs/number_field.h"
#include "ui/common/contrast.h"

#include "ui/common/dialog_buttons.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <cstdint>

namespace mirelda {

namespace {

enum class Typed { Empty, SignOnly, Number, Invalid };

struct Parsed {
    Typed kind = Typed::Invalid;
    std::int64_t value = 0;
};

// Far outside every int range, yet small enough that ten times it plus a digit
// cannot overflow: a long run of digits saturates here instead.
constexpr std::int64_t kSaturation = 1'000'000'000'000;

// Accepts an optional leading minus and decimal digits, nothing else.
Parsed parseTyped(QStringView text)
{
    if (text.isEmpty())
        return {Typed::Empty, 0};
    const bool negative = text.front() == u'-';
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty())
        return {Typed::SignOnly, 0};
    std::int64_t value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return {Typed::Invalid, 0};
        value = std::min(value * 10 + (c.unicode() - u'0'), kSaturation);
    }
    return {Typed::Number, negative ? -value : value};
}

// A number field as a screen reader reads it: its value, or nothing while
// the field shows no text (the results window's fields with no game listed),
// never the number the empty field holds underneath.
class NumberFieldAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit NumberFieldAccessible(NumberField* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return shown() ? QVariant(field()->value()) : QVariant(); }
    void setCurrentValue(const QVariant& value) override { field()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return field()->maximum(); }
    QVariant minimumValue() const override { return field()->minimum(); }
    QVariant minimumStepSize() const override { return field()->singleStep(); }

private:
    NumberField* field() const { return static_cast<NumberField*>(widget()); }
    bool shown() const { return !field()->text().isEmpty(); }
};

QAccessibleInterface* numberFieldFactory(const QString&, QObject* object)
{
    if (auto* field = qobject_cast<NumberField*>(object))
        return new NumberFieldAccessible(field);
    return nullptr;
}

} // namespace

NumberField::NumberField(QWidget* parent) : QSpinBox(parent)
{
    // Installed once however often; the application exists by now.
    QAccessible::installFactory(numberFieldFactory);
    setAlignment(Qt::AlignCenter);
    setSingleStep(1);
    setKeyboardTracking(true);
    setAccelerated(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

NumberField::NumberField(int minimum, int maximum, bool green, QWidget* parent) : NumberField(parent)
{
    setRange(minimum, maximum);
    setGreen(green);
}

void NumberField::setGreen(bool green)
{
    green_ = green;
    const QPalette standard = QApplication::palette(this);
    QPalette shown = palette();
    // Disabled fields keep their colour, so a column stays recognisable.
    // Under a light palette the green is the program's own, disabled fields
    // included, and a disabled field's paler text is darkened until the
    // preset value it shows still reads on it. Under any other palette the
    // green is the one the text reads on.
    const bool light = isLightPalette(standard);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = standard.color(group, QPalette::Text);
        const QColor fieldGreen = light ? QColor(QRgb(kFieldGreen)) : fieldGreenFor(text);
        shown.setColor(group, QPalette::Base, green ? fieldGreen : standard.color(group, QPalette::Base));
        shown.setColor(group, QPalette::Text, green && light ? readableOn(text, fieldGreen, kGlyphContrast) : text);
    }
    setPalette(shown);
}

QValidator::State NumberField::validate(QString& input, int& pos) const
{
    const Parsed typed = parseTyped(input);
    switch (typed.kind) {
    case Typed::Empty:
        return QValidator::Acceptable;
    case Typed::SignOnly:
        return minimum() < 0 ? QValidator::Intermediate : QValidator::Invalid;
    case Typed::Invalid:
        return QValidator::Invalid;
    case Typed::Number:
        break;
    }
    // A number still below the range that more digits can bring into it
    // ("1" on the way to "12" in a 5 - 25 field) waits for the end of the
    // edit; anything else outside the range becomes its bound at once.
    if (typed.value >= 0 && typed.value < minimum())
        return QValidator::Intermediate;
    const std::int64_t held = std::clamp<std::int64_t>(typed.value, minimum(), maximum());
    if (held != typed.value) {
        input = textFromValue(static_cast<int>(held));
        pos = static_cast<int>(input.size());
    }
    return QValidator::Acceptable;
}

int NumberField::valueFromText(const QString& text) const
{
    const Parsed typed = parseTyped(text);
    if (typed.kind != Typed::Number)
        return minimum();
    return static_cast<int>(std::clamp<std::int64_t>(typed.value, minimum(), maximum()));
}

QString NumberField::textFromValue(int value) const
{
    // Plain decimal whatever the locale: no group separators, an ASCII minus.
    return QString::number(value);
}

void NumberField::fixup(QString& input) const
{
    const Parsed typed = parseTyped(input);
    if (typed.kind == Typed::Empty || typed.kind == Typed::SignOnly)
        input = textFromValue(minimum());
    else if (typed.kind == Typed::Number && typed.value < minimum())
        input = textFromValue(minimum());
}

void NumberField::setSpokenTexts(const QString& name, const QString& description)
{
    setAccessibleName(name);
    setAccessibleDescription(description);
    lineEdit()->setAccessibleName(name);
    lineEdit()->setAccessibleDescription(description);
}

} // namespace mirelda
