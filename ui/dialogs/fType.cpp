// SPDX-License-Identifier: GPL-3.0-or-later
// The game-type dialog: the game types in a list and the explanation of the chosen one.
#include "ui/dialogs/fType.h"

#include "engine/MrdConst.h"
#include "ui/common/announcer.h"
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
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace mirelda {

namespace {

// The dialog as drawn: its client size and the places the font may grow.
constexpr QSize kClient(241, 127);
constexpr QRect kLabel(16, 20, 30, 13);
constexpr QRect kList(64, 16, 161, 21);
constexpr QRect kHint(24, 44, 193, 37);
constexpr int kPanelTop = 86;
constexpr int kPanelHeight = 41;
constexpr QRect kOk(67, 8, 75, 25);
constexpr QRect kCancel(155, 8, 75, 25);

// The widest type name a list of the given width shows whole.
int listWidthFor(const QComboBox& list)
{
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.rect = QRect(QPoint(0, 0), kList.size());
    const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
    int widest = 0;
    for (const GameType& type : GameTypes)
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(utf8Text(type.name).trimmed()));
    return std::max(kList.width(), widest + kList.width() - field.width());
}

// The height the longest explanation needs at the given width.
int hintHeightFor(const QLabel& hint, int width)
{
    QLabel measure;
    measure.setFont(hint.font());
    measure.setWordWrap(true);
    int tallest = kHint.height();
    for (const GameType& type : GameTypes) {
        measure.setText(utf8Text(type.hint));
        tallest = std::max(tallest, measure.heightForWidth(width));
    }
    return tallest;
}

} // namespace

TfrmType::TfrmType(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmType"));
    setWindowTitle(QStringLiteral("Típusválasztó"));
    setModal(true);
    addHelpKey(this, [this] { showHelpTopic(this, programFolder_, kHelpNewGame); });

    Label1 = new QLabel(QStringLiteral("Típus:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    cbTipus = new QComboBox(this);
    cbTipus->setObjectName(QStringLiteral("cbTipus"));
    cbTipus->setEditable(false);
    Label1->setBuddy(cbTipus);
    cbTipus->setAccessibleName(QStringLiteral("Típus"));
    cbTipus->view()->setAccessibleName(QStringLiteral("Típus"));
    speakChoices(cbTipus);

    lMagyarazat = new QLabel(this);
    lMagyarazat->setObjectName(QStringLiteral("lMagyarazat"));
    lMagyarazat->setWordWrap(true);
    lMagyarazat->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    BitBtn1 = makeOkButton(Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    BitBtn2 = makeCancelButton(Panel1, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setAccessibleName(QStringLiteral("OK"));
    BitBtn2->setAccessibleName(QStringLiteral("Mégsem"));
    placeControls();

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, cbTipus);

    connect(cbTipus, &QComboBox::currentIndexChanged, this, &TfrmType::cbTipusChange);
}

void TfrmType::placeControls()
{
    // The drawn places, each grown only where the font needs more room; a
    // control that would then come too near the next one pushes it along.
    constexpr int kLeastGap = 4;
    const QSize label = Label1->sizeHint().expandedTo(kLabel.size());
    Label1->setGeometry(QRect(kLabel.topLeft(), label));
    const int listLeft = std::max(kList.left(), kLabel.left() + label.width() + kLeastGap);
    const QRect list(listLeft, kList.top(), listWidthFor(*cbTipus),
                     std::max(kList.height(), cbTipus->sizeHint().height()));
    cbTipus->setGeometry(list);

    const QSize ok = sizeForText(*BitBtn1, kOk.size());
    const QSize cancel = sizeForText(*BitBtn2, kCancel.size());
    const int buttonsRight = kClient.width() - kCancel.right() - 1;
    const int buttonsGap = kCancel.left() - kOk.right() - 1;
    const int width = std::max({kClient.width(), list.right() + 1 + kLeastGap * 2,
                                kOk.left() + ok.width() + buttonsGap + cancel.width() + buttonsRight});

    const int hintTop = std::max(kHint.top(), list.bottom() + 1 + kLeastGap);
    const int hintWidth = kHint.width() + width - kClient.width();
    const QRect hint(kHint.left(), hintTop, hintWidth, hintHeightFor(*lMagyarazat, hintWidth));
    lMagyarazat->setGeometry(hint);

    const int buttonHeight = std::max(ok.height(), cancel.height());
    const int panelTop = std::max(kPanelTop, hint.bottom() + 1 + kLeastGap);
    const int panelHeight = std::max(kPanelHeight, buttonHeight + kPanelHeight - kOk.height());
    Panel1->setGeometry(0, panelTop, width, panelHeight);
    // Anchored to the panel's top right, as drawn.
    const QRect cancelPlace(width - buttonsRight - cancel.width(), kCancel.top(), cancel.width(), buttonHeight);
    BitBtn2->setGeometry(cancelPlace);
    BitBtn1->setGeometry(cancelPlace.left() - buttonsGap - ok.width(), kOk.top(), ok.width(), buttonHeight);
    setFixedSize(width, panelTop + panelHeight);
}

void TfrmType::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The desktop's font may come after the dialog was made.
    if (event->type() == QEvent::FontChange && BitBtn2 != nullptr)
        placeControls();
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
