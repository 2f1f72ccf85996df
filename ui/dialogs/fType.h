// SPDX-License-Identifier: GPL-3.0-or-later
// The game-type chooser shown before every new game.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace mirelda {

class TfrmType : public QDialog {
    Q_OBJECT
public:
    explicit TfrmType(QWidget* parent = nullptr);

    // Fills the list, selects tipus, shows its explanation and runs the dialog;
    // the selected index on OK, nullopt on Cancel. QDialog's own open() stays
    // reachable beside it.
    using QDialog::open;
    std::optional<int> open(int tipus);

    // The folder whose Mirelda.hlp F1 opens.
    void setProgramFolder(const QString& programFolder) { programFolder_ = programFolder; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The controls, named as the window was drawn; the tests find them by these names.
    QLabel* Label1 = nullptr;
    QComboBox* cbTipus = nullptr;
    QLabel* lMagyarazat = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Mégsem

    void cbTipusChange(int index);
    // The explanation of type index, shown and spoken.
    void showHint(int index);
    void placeControls();

    QString programFolder_;
    // The control that had the focus when the dialog last closed.
    QPointer<QWidget> lastFocus_;
};

} // namespace mirelda
