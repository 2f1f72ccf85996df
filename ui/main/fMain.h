// SPDX-License-Identifier: GPL-3.0-or-later
// TfrmMain: the main window with its toolbar, board and talon, info bar and pause label.
#pragma once

#include "control/gameflow.h"
#include "engine/random_source.h"
#include "ui/board/board_view.h"
#include "ui/main/main_window_ui.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>
#include <utility>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace mirelda {

class Announcer;
class BoardPanel;
class InfoBar;
class MainToolBar;
class ScreenReaderWatch;
class TalonPanel;
class TfrmResults;
class TfrmSetup;
class TfrmType;

// Where the main window's commands get their dialogs from; the source may
// build a dialog the first time it is asked for it, and owns it.
class DialogSource {
public:
    virtual ~DialogSource() = default;
    virtual TfrmSetup* setupDialog() = 0;
    virtual TfrmResults* resultsDialog() = 0;
    virtual TfrmType* typeDialog() = 0;
};

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Every file the program writes and reads back is named from the data
    // folder; the help and the tile sets that came with it lie in the
    // shipped one. A folder alone is a portable program's, for both.
    explicit TfrmMain(const ProgramFolders& folders = defaultProgramFolder(), QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The executable's folder with a trailing separator.
    static QString defaultProgramFolder();
    // folder with exactly one trailing separator.
    static QString withTrailingSeparator(const QString& folder);

    GameFlow& flow() { return flow_; }
    const GameFlow& flow() const { return flow_; }
    BoardView& boardView() { return board_; }
    // The flow's requests as this window answers them.
    GameUi& requests() { return ui_; }
    const QString& programFolder() const { return programFolder_; }
    const QString& shippedFolder() const { return flow_.shippedFolder(); }

    // The source of the dialogs the commands show; not owned, null for none.
    void setDialogs(DialogSource* source) { dialogs_ = source; }
    TfrmSetup* setupDialog() const;
    TfrmResults* resultsDialog() const;
    TfrmType* typeDialog() const;
    // Players get the platform's file dialogs; tests drive Qt's own.
    void setNativeFileDialogs(bool native) { nativeFileDialogs_ = native; }
    bool nativeFileDialogs() const { return nativeFileDialogs_; }

    // The start-up work, run once after the window's first frame (at once
    // when it is shown minimised): caption, settings, the default tile set,
    // the chosen tile set, no game, no board.
    void FormActivate();
    bool startedUp() const { return activated_; }

    // Replaces the tile pictures the named set provides (the setup dialog's
    // Apply calls it too); a refused file is reported.
    void LoadTileSet(const QString& name);
    const QList<QImage>& tiles() const { return board_.tiles(); }
    const TilePicture& pictureOfTile(int n) const { return board_.pictureOfTile(n); }

    // Re-lays out the board for the window's present size and centres the
    // pause label over it.
    void Atmeretez();
    void tbHelpClick();
    void tbResizeClick() { Atmeretez(); }
    void eSemmiMouseDown();
    // Centred over the board area, measured against the window's outer size.
    void centrePauseLabel();
    // Ends the program once the exit is decided; the close that follows asks nothing.
    void quitProgram();
    // What ends the program's run once the main window has closed for good;
    // the run sets it, windows built for a test have none.
    void setProgramEnd(std::function<void()> end) { programEnd_ = std::move(end); }

    QAction* action(ToolButton button) const;
    QToolButton* toolButton(ToolButton button) const;
    // Where the flow's sentences for the screen reader appear; made on the
    // first sentence, since the first frame has nothing to say.
    Announcer* announcer();
    // The keys that speak the talon's head, the score and the time.
    static QKeySequence headKey();
    static QKeySequence scoreKey();
    static QKeySequence timeKey();
    static QString scoreText(std::int32_t score);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The window's requests are answered on its controls.
    friend class MainWindowUi;

    // The controls, named as the window was drawn; the tests find them by
    // these names (the info bar's fields as eIdo, eNev, ePontok, gMuvelet).
    MainToolBar* JvToolBar1 = nullptr;
    TalonPanel* pTalon = nullptr;
    BoardPanel* pTabla = nullptr;
    InfoBar* pInfo = nullptr;
    QLabel* lSzunet = nullptr;

    void createToolBar();
    void createPanels();
    void createPauseLabel();
    void createSpokenKeys();
    void placePanels();
    void placeInfoFields(int width);
    void endProgram();
    void queueStartUp();
    // The board's start hint, said once, when the window first holds the
    // focus after its start-up with no game in progress and a screen reader
    // listens; one that connects while the window waits so is told it then.
    void sayStartHint();

    QString programFolder_;
    Mt19937Source random_;
    BoardView board_;
    MainWindowUi ui_;
    GameFlow flow_;

    QWidget* area_ = nullptr; // the central widget holding the three panels
    struct FieldPlace {
        QLineEdit* field;
        int left;
        int width;
    };
    std::vector<FieldPlace> infoPlaces_; // the info fields at the window's start size
    Announcer* announcer_ = nullptr;
    // Set while the start hint waits for a screen reader to connect.
    std::unique_ptr<ScreenReaderWatch> readerWatch_;
    DialogSource* dialogs_ = nullptr;

    bool pauseLabelSized_ = false;
    bool activated_ = false;
    bool activationQueued_ = false;
    bool startHintDecided_ = false;
    bool quitting_ = false;
    bool inCloseQuery_ = false;
    bool nativeFileDialogs_ = true;
    std::function<void()> programEnd_;
};

} // namespace mirelda
