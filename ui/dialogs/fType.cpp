// SPDX-License-Identifier: GPL-3.0-or-later
// The game-type dialog: the game types in a list and the explanation of the chosen one.
#include "ui/dialogs/fType.h"

#include "engine/MrdConst.h"
#include "ui/common/dialog_buttons.h"
#include "ui/common/help_window.h"
#include "ui/common/window_place.h"
#include "ui/common/utf8_text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace mirelda {

namespace {

// A label keeps its place but never cuts its text when the system font is
// wider than the one the window was drawn for.
void placeLabel(QLabel* label, const QRect& geometry)
{
    label->setGeometry(geometry.x(), geometry.y(), std::max(geometry.width(), label->sizeHint().width()),
                       std::max(geometry.height(), label->sizeHint().height()));
}

} // namespace

TfrmType::TfrmType(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmType"));
    setWindowTitle(QStringLiteral("Típusválasztó"));
    setFixedSize(241, 127);
    setModal(true);
    addHelpKey(this, [this] { showHelpTopic(this, programFolder_, kHelpNewGame); });

    Label1 = new QLabel(QStringLiteral("Típus:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeLabel(Label1, QRect(16, 20, 30, 13));

    cbTipus = new QComboBox(this);
    cbTipus->setObjectName(QStringLiteral("cbTipus"));
    cbTipus->setEditable(false);
    cbTipus->setGeometry(64, 16, 161, std::max(21, cbTipus->sizeHint().height()));
    Label1->setBuddy(cbTipus);
    cbTipus->setAccessibleName(QStringLiteral("Típus"));
    cbTipus->view()->setAccessibleName(QStringLiteral("Típus"));

    lMagyarazat = new QLabel(this);
    lMagyarazat->setObjectName(QStringLiteral("lMagyarazat"));
    lMagyarazat->setWordWrap(true);
    lMagyarazat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lMagyarazat->setGeometry(24, 44, 193, 37);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 86, 241, 41);

    BitBtn1 = makeOkButton(Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(67, 8, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    BitBtn2 = makeCancelButton(Panel1, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(155, 8, 75, 25);
    BitBtn1->setAccessibleName(QStringLiteral("OK"));
    BitBtn2->setAccessibleName(QStringLiteral("Mégsem"));

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, cbTipus);

    connect(cbTipus, &QComboBox::currentIndexChanged, this, &TfrmType::cbTipusChange);
}

void TfrmType::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every opening stands in the middle of the desktop, wherever the main
    // window was moved; the window manager's own show is left alone.
    if (!event->spontaneous())
        centreOnDesktop(*this);
}

std::optional<int> TfrmType::open(int tipus)
{
    // The settings reader and the loader keep Tipus in range; a stray value
    // still selects a real entry.
    const int selected = std::clamp(tipus, kMinTipus, kMaxTipus);
    {
        // Filling and selecting from code is not a choice of the player.
        const QSignalBlocker blocker(cbTipus);
        cbTipus->clear();
        for (const GameType& type : GameTypes)
            cbTipus->addItem(utf8Text(type.name));
        cbTipus->setCurrentIndex(selected);
    }
    showHint(selected);

    QWidget* focus = lastFocus_ && isAncestorOf(lastFocus_) ? lastFocus_.data() : BitBtn1;
    focus->setFocus(Qt::OtherFocusReason);

    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return cbTipus->currentIndex();
}

void TfrmType::done(int result)
{
    lastFocus_ = focusWidget();
    QDialog::done(result);
}

void TfrmType::cbTipusChange(int index)
{
    if (index < kMinTipus || index > kMaxTipus)
        return;
    showHint(index);
}

void TfrmType::showHint(int index)
{
    const QString hint = utf8Text(GameTypes[static_cast<std::size_t>(index)].hint);
    lMagyarazat->setText(hint);
    // A screen reader tells what the type chosen in the list does.
    cbTipus->setAccessibleDescription(hint);
}

} // namespace mirelda
