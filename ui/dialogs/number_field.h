// SPDX-License-Identifier: GPL-3.0-or-later
// An integer field with spin buttons whose typed text is held to its range at once.
#pragma once

#include <QSpinBox>

namespace mirelda {

// Every numeric field of the program's windows has this size.
inline constexpr int kNumberFieldWidth = 57;
inline constexpr int kNumberFieldHeight = 21;

// Steps by 1 (buttons, Up/Down keys, mouse wheel). Text typed above the range
// becomes the highest value while it is typed; text below it that further
// digits could still bring into range becomes the lowest value when the edit
// ends, and so does an empty field. Values set from code are held to the range the same way, and
// valueChanged fires only when the shown value really changes.
class NumberField : public QSpinBox {
    Q_OBJECT
public:
    explicit NumberField(QWidget* parent = nullptr);
    NumberField(int minimum, int maximum, bool green, QWidget* parent = nullptr);

    // Light green (R 192, G 220, B 192) or the normal window colour; the
    // program's columns of fields alternate between the two.
    void setGreen(bool green);
    bool isGreen() const { return green_; }

    // The name and hint a screen reader gives the field, its text part included.
    void setSpokenTexts(const QString& name, const QString& description);

    // Tells a handler shared by a family of fields which member this one edits.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString& input) const override;

private:
    bool green_ = false;
    int tag_ = 0;
};

} // namespace mirelda
