// Placeholder until the type dialog is written.
#include "fType.h"
namespace mirelda {
TfrmType::TfrmType(QWidget* parent) : QDialog(parent) {}
std::optional<int> TfrmType::open(int) { return std::nullopt; }
void TfrmType::cbTipusChange(int) {}
} // namespace mirelda
