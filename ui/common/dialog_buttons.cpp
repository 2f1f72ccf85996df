// SPDX-License-Identifier: GPL-3.0-or-later
// OK and cancel buttons with the program's glyphs.
#include "ui/common/dialog_buttons.h"

#include <QDialog>
#include <QIcon>
#include <QPushButton>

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

} // namespace mirelda
