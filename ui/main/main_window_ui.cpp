// SPDX-License-Identifier: GPL-3.0-or-later
// The flow's questions as the main window's dialogs and boxes, its display requests as changes of its controls.
#include "ui/main/main_window_ui.h"

#include "ui/common/dialog_buttons.h"

#include "files/player_name.h"
#include "files/results_file.h"
#include "ui/board/board_panel.h"
#include "ui/board/board_view.h"
#include "ui/board/talon_panel.h"
#include "ui/common/announcer.h"
#include "ui/common/file_dialog.h"
#include "ui/common/help_window.h"
#include "ui/common/message_box.h"
#include "ui/dialogs/fSetup.h"
#include "ui/dialogs/fType.h"
#include "ui/main/fMain.h"
#include "ui/main/info_bar.h"
#include "ui/main/main_toolbar.h"
#include "ui/results/fResults.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCompleter>
#include <QCoreApplication>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace mirelda {

namespace {

const QString kFileFilter = QStringLiteral("Mirelda - mentések (*.mrd)");
const QString kFileSuffix = QStringLiteral("mrd");
// The name field is made wide enough for the box to show its caption "Add
// meg a nevedet!" whole beside the title bar's icon and buttons.
constexpr int kNameFieldMinWidth = 280;

// The names of earlier games offered while the player types, the most
// recent first; the box still opens empty.
void offerEarlierNames(QLineEdit* input, const QString& programFolder)
{
    const QStringList names = recentPlayerNames(readResults(programFolder).records);
    if (names.isEmpty())
        return;
    auto* completer = new QCompleter(names, input);
    completer->setObjectName(QStringLiteral("nameCompleter"));
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    input->setCompleter(completer);
}

} // namespace

std::optional<int> MainWindowUi::chooseGameType(int currentTipus)
{
    TfrmType* type = window_.typeDialog();
    if (!type)
        return std::nullopt;
    return type->open(currentTipus);
}

QString MainWindowUi::promptPlayerName()
{
    QInputDialog dialog(&window_);
    dialog.setObjectName(QStringLiteral("nameDialog"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(QStringLiteral("Add meg a nevedet!"));
    dialog.setLabelText(QStringLiteral("Név:"));
    dialog.setTextValue(QString());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Mégsem"));
    // The box builds its controls as it is set up; a screen reader names
    // the text field after its prompt and the buttons after their captions.
    for (QLineEdit* input : dialog.findChildren<QLineEdit*>()) {
        input->setAccessibleName(QStringLiteral("Név"));
        input->setMinimumWidth(kNameFieldMinWidth);
        offerEarlierNames(input, window_.programFolder());
    }
    // The same glyphs as every other OK and "Mégsem" of the program.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        button->setAccessibleName(spokenName(button->text()));
        if (button->text() == QLatin1String("OK"))
            button->setIcon(okIcon());
        else if (button->text() == QStringLiteral("Mégsem"))
            button->setIcon(cancelIcon());
    }
    // A box of fixed size like every other: the window manager then draws no
    // resize grip below its buttons.
    if (QLayout* layout = dialog.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

bool MainWindowUi::message(MessageKind kind, const QString& text, MessageButtons buttons)
{
    return showMessage(&window_, kind, text, buttons);
}

void MainWindowUi::showResults()
{
    if (TfrmResults* results = window_.resultsDialog())
        results->exec();
}

void MainWindowUi::showSetup()
{
    if (TfrmSetup* setup = window_.setupDialog())
        setup->exec();
}

QString MainWindowUi::askFileName(const QString& title, const QString& folder, const QString& proposedPath, bool save)
{
    FileDialogSetup setup;
    setup.title = title;
    setup.objectName = save ? QStringLiteral("dlgSave") : QStringLiteral("dlgOpen");
    setup.folder = folder;
    setup.proposedPath = proposedPath;
    setup.nameFilter = kFileFilter;
    setup.defaultSuffix = kFileSuffix;
    setup.save = save;
    setup.native = window_.nativeFileDialogs();
    setup.programFolder = window_.shippedFolder();
    setup.helpContext = kHelpOpenSave;
    return runFileDialog(&window_, setup);
}

QString MainWindowUi::askSaveFileName(const QString& folder, const QString& proposedPath)
{
    return askFileName(QStringLiteral("Játékállás mentése"), folder, proposedPath, true);
}

QString MainWindowUi::askOpenFileName(const QString& folder)
{
    return askFileName(QStringLiteral("Játékállás betöltése"), folder, QString(), false);
}

void MainWindowUi::showHelp(int context)
{
    showHelpTopic(&window_, window_.shippedFolder(), context);
}

void MainWindowUi::quitProgram()
{
    window_.quitProgram();
}

void MainWindowUi::setButtonEnabled(ToolButton button, bool enabled)
{
    if (QAction* act = window_.JvToolBar1->action(button))
        act->setEnabled(enabled);
}

void MainWindowUi::setToolbarEnabled(bool enabled)
{
    window_.JvToolBar1->setEnabled(enabled);
}

void MainWindowUi::setTalonPanelEnabled(bool enabled)
{
    window_.pTalon->setEnabled(enabled);
}

void MainWindowUi::setPauseButton(int image, const QString& hint)
{
    window_.JvToolBar1->setPauseButton(image, hint);
}

void MainWindowUi::setNameText(const QString& name)
{
    window_.pInfo->eNev->setText(name);
}

void MainWindowUi::setTimeText(const QString& text)
{
    window_.pInfo->eIdo->setText(text);
}

void MainWindowUi::setNameFieldVisible(bool visible)
{
    window_.pInfo->eNev->setVisible(visible);
}

void MainWindowUi::setTimeFieldVisible(bool visible)
{
    window_.pInfo->eIdo->setVisible(visible);
}

void MainWindowUi::setScoreFieldVisible(bool visible)
{
    window_.pInfo->ePontok->setVisible(visible);
}

void MainWindowUi::setPauseLabelVisible(bool visible)
{
    if (visible) {
        window_.centrePauseLabel();
        window_.lSzunet->lower();
    }
    window_.lSzunet->setVisible(visible);
}

void MainWindowUi::setBoardPanelsVisible(bool visible)
{
    // Hiding the focused board moves the focus on; it comes back with the board.
    if (!visible)
        boardHadFocus_ = window_.pTabla->hasFocus();
    window_.pTabla->setVisible(visible);
    window_.pTalon->setVisible(visible);
    if (visible && boardHadFocus_)
        window_.pTabla->setFocus(Qt::OtherFocusReason);
}

void MainWindowUi::relayoutBoard()
{
    window_.Atmeretez();
}

void MainWindowUi::processEvents()
{
    QCoreApplication::processEvents();
}

void MainWindowUi::announce(const QString& sentence)
{
    window_.announcer()->say(sentence);
}

bool MainWindowUi::announcing() const
{
    // Without an active accessibility bridge no notification reaches anyone.
    return QAccessible::isActive();
}

} // namespace mirelda
