// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows, the main one at once and each dialog on its first use, wired together, and the run that shows them.
#pragma once

#include "ui/main/fMain.h"
#include "ui/results/fResults.h"
#include "ui/dialogs/fSetup.h"
#include "ui/dialogs/fType.h"

#include "app/single_instance.h"

#include <QByteArray>
#include <QString>

class QTranslator;

#include <chrono>
#include <functional>
#include <memory>

namespace mirelda {

// The main window, then the setup dialog, the results window and the type
// dialog, each built the first time a command shows it and kept for the
// rest of the run; the dialogs are shown over the main window. Destroyed in
// the reverse order, so no dialog outlives the game flow it works on.
class AppWindows final : public DialogSource {
public:
    explicit AppWindows(const ProgramFolders& folders = TfrmMain::defaultProgramFolder());
    ~AppWindows() override;
    AppWindows(const AppWindows&) = delete;
    AppWindows& operator=(const AppWindows&) = delete;

    std::unique_ptr<TfrmMain> main;

    // Each dialog, built on the first call.
    TfrmSetup& setup();
    TfrmResults& results();
    TfrmType& type();
    // Whether a dialog has been built yet; asking builds nothing.
    bool setupBuilt() const { return setup_ != nullptr; }
    bool resultsBuilt() const { return results_ != nullptr; }
    bool typeBuilt() const { return type_ != nullptr; }

    // DialogSource
    TfrmSetup* setupDialog() override { return &setup(); }
    TfrmResults* resultsDialog() override { return &results(); }
    TfrmType* typeDialog() override { return &type(); }

private:
    std::unique_ptr<TfrmSetup> setup_;
    std::unique_ptr<TfrmResults> results_;
    std::unique_ptr<TfrmType> type_;
};

// What a launcher other than the program's own entry may change in a run.
struct RunOptions {
    // Empty: the folders the players' program uses (the executable's, or the
    // player's own beside it when installed). A folder given runs portable.
    QString programFolder;
    // Called once the main window has been shown, before the event loop runs.
    std::function<void(AppWindows&)> shown;
};

// Whether this start may run in the instance's folder: yes when it holds the
// folder or the folder takes no lock; no when the program already running
// there came to the front, or did not answer within patience and the player
// was told "A Mirelda már fut.".
bool mayRun(SingleInstance& instance, const QByteArray& token, std::chrono::milliseconds patience);

// Loads Qt's own Hungarian texts (file dialogs, standard buttons) from the
// translations in folder into translator; false when folder holds none.
bool loadQtTranslation(QTranslator& translator, const QString& folder);

// The whole program: the application object with its name, desktop entry,
// icon, Hungarian platform texts and font; the folders and their lock (a
// later start in the same folder brings this one to the front and ends);
// the main window shown, the event loop. Returns the loop's exit code.
int runMirelda(int argc, char* argv[], const RunOptions& options = {});

} // namespace mirelda
