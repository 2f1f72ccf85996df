// Temporary: lets the tree link while the dialogs are being written.
#include "fResults.h"
#include "fSetup.h"
#include "fType.h"
#include "help_window.h"

namespace mirelda {
TfrmSetup::TfrmSetup(GameFlow&, std::function<void(const QString&)>, QWidget* parent) : QDialog(parent) {}
TfrmSetup::~TfrmSetup() = default;
TfrmResults::TfrmResults(const GameFlow&, QWidget* parent) : QDialog(parent) {}
TfrmResults::~TfrmResults() = default;
TfrmType::TfrmType(QWidget* parent) : QDialog(parent) {}
std::optional<int> TfrmType::open(int) { return std::nullopt; }
void TfrmType::cbTipusChange(int) {}
void showHelpTopic(QWidget*, const QString&, int) {}
} // namespace mirelda
