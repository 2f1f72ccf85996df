// SPDX-License-Identifier: GPL-3.0-or-later
// The notification objects the program's spoken sentences appear through.
#include "ui/common/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>

namespace mirelda {

namespace {

// Enough voices that a screen reader has asked for each one's name long
// before it speaks again: a turn says at most two sentences.
constexpr int kVoiceCount = 4;

class VoiceAccessible final : public QAccessibleWidget {
public:
    explicit VoiceAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Nothing to press or to focus: only its name matters.
        s.focusable = false;
        return s;
    }
};

QAccessibleInterface* voiceFactory(const QString&, QObject* object)
{
    if (auto* voice = qobject_cast<AnnouncerVoice*>(object))
        return new VoiceAccessible(voice);
    return nullptr;
}

} // namespace

AnnouncerVoice::AnnouncerVoice(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();
}

Announcer::Announcer(QWidget* window) : QObject(window), window_(window)
{
    // Qt keeps a factory once, however often it is installed; installed
    // here, when the application exists, so that it is asked.
    QAccessible::installFactory(voiceFactory);
    for (int i = 0; i < kVoiceCount; ++i)
        voices_ << new AnnouncerVoice(window);
    window->installEventFilter(this);
}

QList<AnnouncerVoice*> Announcer::voices() const
{
    QList<AnnouncerVoice*> live;
    for (const QPointer<AnnouncerVoice>& voice : voices_)
        if (voice)
            live << voice;
    return live;
}

void Announcer::say(const QString& sentence)
{
    if (sentence.isEmpty())
        return;
    AnnouncerVoice* voice = voices_.at(next_);
    next_ = (next_ + 1) % voices_.size();
    last_ = sentence;
    if (voice) {
        // Hidden first, so that the show below is a show again; the name is
        // set while hidden, so no name change of a visible notification is heard.
        voice->hide();
        voice->setAccessibleName(sentence);
        voice->show();
        voice->raise();
    }
    emit said(sentence);
}

void Announcer::silence()
{
    for (AnnouncerVoice* voice : voices())
        voice->hide();
}

bool Announcer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Hide)
        silence();
    return QObject::eventFilter(watched, event);
}

namespace {

// Gives the list its selected entry as its description just before the
// focus reaches it: also a list filled from code with its signals blocked.
class ChoiceDescriber final : public QObject {
public:
    explicit ChoiceDescriber(QComboBox* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::FocusIn)
            box_->setAccessibleDescription(box_->currentText().trimmed());
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* box_;
};

} // namespace

void speakChoices(QComboBox* box)
{
    auto* announcer = new Announcer(box->window());
    new ChoiceDescriber(box);
    // Entries padded with blanks to a width are said without them.
    box->setAccessibleDescription(box->currentText().trimmed());
    QObject::connect(box, &QComboBox::currentTextChanged, box,
                     [box](const QString& text) { box->setAccessibleDescription(text.trimmed()); });
    // Arrows on the closed list and choices from its popup; never a choice made from code.
    QObject::connect(box, &QComboBox::activated, announcer,
                     [box, announcer](int) { announcer->say(box->currentText().trimmed()); });
}

} // namespace mirelda
