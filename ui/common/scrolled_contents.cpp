// SPDX-License-Identifier: GPL-3.0-or-later
// The scroll area that keeps a window's controls within reach when the window is smaller than its contents.
#include "ui/common/scrolled_contents.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mirelda {

namespace {

// Brings the newly focused control into view when it lies in contents
// scrolled out of sight. QScrollArea does this only for its direct widget's
// focus chain when the area itself is focused, not for a control focused
// deep inside it by Tab.
class FollowFocus final : public QObject {
public:
    explicit FollowFocus(QScrollArea& area) : QObject(&area), area_(area)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    }

private:
    void follow(QWidget* now)
    {
        QWidget* contents = area_.widget();
        if (now == nullptr || contents == nullptr || !contents->isAncestorOf(now))
            return;
        area_.ensureWidgetVisible(now, 0, 0);
    }

    QScrollArea& area_;
};

} // namespace

QWidget* scrolledContents(QWidget& window, QSize least)
{
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* area = new QScrollArea(&window);
    area->setObjectName(window.objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    auto* contents = new QWidget;
    contents->setObjectName(window.objectName() + QStringLiteral("Contents"));
    contents->setMinimumSize(least);
    area->setWidget(contents);
    // The contents paint the window's own face, as they did without the area.
    contents->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    layout->addWidget(area);
    new FollowFocus(*area);
    return contents;
}

QScrollArea* scrollAreaOf(const QWidget& contents)
{
    QWidget* viewport = contents.parentWidget();
    return viewport != nullptr ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

} // namespace mirelda
