// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks a sentence through the screen reader without taking the keyboard focus.
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;

namespace mirelda {

// A one-pixel child with the notification role. Every sentence hides it,
// gives it the sentence as its name and shows it again: screen readers
// speak a notification when it appears and leave the focus where it was.
// Qt 6.4 has no announcement event of its own.
class Announcer final : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    void say(const QString& sentence);
    // The last sentence said; empty before the first.
    QString sentence() const { return accessibleName(); }

signals:
    // Each sentence as it appears.
    void said(const QString& sentence);
};

// The drop-down list says its selected entry when it takes the focus (as its
// description), and a choice the player makes is spoken as it is made
// through a notification of the list's window.
void speakChoices(QComboBox* box);

} // namespace mirelda
