// OK and cancel buttons with the program's glyphs.
#include "ui/common/dialog_buttons.h"

#include <QDialog>
#include <QIcon>
#include <QPushButton>

namespace mirelda {

QPushButton* makeOkButton(QWidget* parent)
{
    auto* button = new QPushButton(QIcon(QStringLiteral(":/icons/ok.svg")), QStringLiteral("OK"), parent);
    button->setAccessibleName(QStringLiteral("OK"));
    button->setDefault(true);
    button->setAutoDefault(true);
    return button;
}

QPushButton* makeCancelButton(QWidget* parent, QDialog* dialog)
{
    auto* button = new QPushButton(QIcon(QStringLiteral(":/icons/cancel.svg")), QStringLiteral("Mégsem"), parent);
    button->setAccessibleName(QStringLiteral("Mégsem"));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    return button;
}

} // namespace mirelda
