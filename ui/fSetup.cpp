// Placeholder until the setup dialog is written.
#include "fSetup.h"
namespace mirelda {
TfrmSetup::TfrmSetup(GameFlow&, std::function<void(const QString&)>, QWidget* parent) : QDialog(parent) {}
TfrmSetup::~TfrmSetup() = default;
} // namespace mirelda
