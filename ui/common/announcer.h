// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks a sentence through the screen reader without taking the keyboard focus.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;

namespace mirelda {

// A one-pixel child of a window with the notification role, named by the
// sentence it carries. Screen readers speak a notification when it appears
// and leave the focus where it was.
class AnnouncerVoice final : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncerVoice(QWidget* window);
};

// Speaks through a few voices in turn. A screen reader asks for a shown
// notification's name only a moment after it appeared, so two sentences of
// one turn (a move and the win it brings) through one object would both be
// heard as the latter; each sentence hides, names and shows the next voice,
// which keeps its sentence while the others speak. When the window hides,
// every voice hides with it, so that its next showing repeats nothing.
// Qt 6.4 has no announcement event of its own.
class Announcer final : public QObject {
    Q_OBJECT
public:
    explicit Announcer(QWidget* window);

    void say(const QString& sentence);
    // The last sentence said; empty before the first.
    QString sentence() const { return last_; }
    // The voices, in the order they speak.
    QList<AnnouncerVoice*> voices() const;

signals:
    // Each sentence as it appears.
    void said(const QString& sentence);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void silence();

    QWidget* window_;
    QList<QPointer<AnnouncerVoice>> voices_;
    qsizetype next_ = 0;
    QString last_;
};

// The drop-down list says its selected entry when it takes the focus (as its
// description), and a choice the player makes is spoken as it is made
// through a notification of the list's window; a choice set from code, and
// so the one a dialog opens with, is never announced.
void speakChoices(QComboBox* box);

} // namespace mirelda
