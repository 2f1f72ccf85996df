// SPDX-License-Identifier: GPL-3.0-or-later
// The notification object the program's spoken sentences appear through.
#include "ui/common/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace mirelda {

namespace {

class AnnouncerAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Nothing to press or to focus: only its name matters.
        s.focusable = false;
        return s;
    }
};

QAccessibleInterface* announcerFactory(const QString&, QObject* object)
{
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new AnnouncerAccessible(announcer);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    // Qt keeps a factory once, however often it is installed; installed
    // here, when the application exists, so that it is asked.
    QAccessible::installFactory(announcerFactory);
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::say(const QString& sentence)
{
    if (sentence.isEmpty())
        return;
    // Hidden first, so that the show below is a show again; the name is set
    // while hidden, so no name change of a visible notification is heard.
    hide();
    setAccessibleName(sentence);
    show();
    raise();
    emit said(sentence);
}

} // namespace mirelda
