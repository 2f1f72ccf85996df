// Placeholder until the results window is written.
#include "fResults.h"
namespace mirelda {
TfrmResults::TfrmResults(const GameFlow&, QWidget* parent) : QDialog(parent) {}
TfrmResults::~TfrmResults() = default;
} // namespace mirelda
