// The program's windows, created once in their fixed order and wired together, and the run that shows them.
#pragma once

#include "ui/main/fMain.h"
#include "ui/results/fResults.h"
#include "ui/dialogs/fSetup.h"
#include "ui/dialogs/fType.h"

#include <QString>

class QTranslator;

#include <functional>
#include <memory>

namespace mirelda {

// Main window, setup dialog, results window and type dialog, created in
// this order; the dialogs are shown over the main window. Destroyed in the
// reverse order, so no dialog outlives the game flow it works on.
struct AppWindows {
    explicit AppWindows(const QString& programFolder = TfrmMain::defaultProgramFolder());
    ~AppWindows();
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    std::unique_ptr<TfrmMain> main;
    std::unique_ptr<TfrmSetup> setup;
    std::unique_ptr<TfrmResults> results;
    std::unique_ptr<TfrmType> type;
};

// What a launcher other than the program's own entry may change in a run.
struct RunOptions {
    // Empty: the executable's folder, as for the players.
    QString programFolder;
    // Called once the main window has been shown, before the event loop runs.
    std::function<void(AppWindows&)> shown;
};

// Loads Qt's own Hungarian texts (file dialogs, standard buttons) from the
// translations in folder into translator; false when folder holds none.
bool loadQtTranslation(QTranslator& translator, const QString& folder);

// The whole program: the application object with its name, icon, Hungarian
// platform texts and font, the windows in their order, the main window
// shown, the event loop. Returns the loop's exit code.
int runMirelda(int argc, char* argv[], const RunOptions& options = {});

} // namespace mirelda
