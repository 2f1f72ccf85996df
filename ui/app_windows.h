// The program's windows, created once in their fixed order and wired together.
#pragma once

#include "fMain.h"
#include "fResults.h"
#include "fSetup.h"
#include "fType.h"

#include <QString>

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

} // namespace mirelda
