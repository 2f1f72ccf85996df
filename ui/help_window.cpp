// Placeholder until the help viewer is written.
#include "help_window.h"
namespace mirelda {
void showHelpTopic(QWidget*, const QString&, int) {}
} // namespace mirelda
