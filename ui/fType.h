// The game-type chooser shown before every new game.
#pragma once

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;

namespace mirelda {

class TfrmType : public QDialog {
    Q_OBJECT
public:
    explicit TfrmType(QWidget* parent = nullptr);

    // Fills the list, selects tipus, shows its explanation and runs the dialog;
    // the selected index on OK, nullopt on Cancel.
    std::optional<int> open(int tipus);

    QComboBox* cbTipus = nullptr;
    QLabel* lMagyarazat = nullptr;

private:
    void cbTipusChange(int index);
};

} // namespace mirelda
