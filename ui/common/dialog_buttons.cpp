// SPDX-License-Identifier: GPL-3.0-or-later
// OK and cancel buttons with the program's glyphs.
#include "ui/common/dialog_buttons.h"

#include <QDialog>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace mirelda {

QIcon okIcon()
{
    return QIcon(QStringLiteral(":/icons/ok.svg"));
}

QIcon cancelIcon()
{
    return QIcon(QStringLiteral(":/icons/cancel.svg"));
}

QPushButton* makeOkButton(QWidget* parent)
{
    auto* button = new QPushButton(okIcon(), QStringLiteral("OK"), parent);
    button->setAccessibleName(QStringLiteral("OK"));
    button->setDefault(true);
    button->setAutoDefault(true);
    return button;
}

QPushButton* makeCancelButton(QWidget* parent, QDialog* dialog)
{
    auto* button = new QPushButton(cancelIcon(), QStringLiteral("Mégsem"), parent);
    button->setAccessibleName(QStringLiteral("Mégsem"));
    // Enter on the focused "Mégsem" cancels; elsewhere it reaches the default button.
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    return button;
}

QSize sizeForText(const QPushButton& button, QSize drawn)
{
    // The room the style keeps around the contents, measured at the drawn size.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = QRect(QPoint(0, 0), drawn);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect inside = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QSize chrome = drawn - inside.size();
    const QFontMetrics metrics = button.fontMetrics();
    // Qt puts four pixels between the glyph and the text.
    const bool glyph = !button.icon().isNull();
    const int width = (glyph ? button.iconSize().width() + 4 : 0) + metrics.horizontalAdvance(button.text());
    const int height = std::max(metrics.height(), glyph ? button.iconSize().height() : 0);
    return drawn.expandedTo(QSize(width, height) + chrome);
}

} // namespace mirelda
