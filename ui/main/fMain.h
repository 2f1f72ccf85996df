// TfrmMain: the main window with its toolbar, info bar, board and talon, and the game flow it serves.
#pragma once

#include "control/gameflow.h"
#include "control/gameui.h"
#include "engine/gameview.h"
#include "engine/random_source.h"
#include "ui/board/tile_picture.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolBar;
class QToolButton;

namespace mirelda {

class BoardPanel;
class TalonPanel;
class TfrmResults;
class TfrmSetup;
class TfrmType;

class TfrmMain : public QMainWindow, public GameUi, public GameView {
    Q_OBJECT
public:
    // programFolder ends with a separator; every file is named from it.
    explicit TfrmMain(const QString& programFolder = defaultProgramFolder(), QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The executable's folder with a trailing separator.
    static QString defaultProgramFolder();
    // folder with exactly one trailing separator.
    static QString withTrailingSeparator(const QString& folder);

    GameFlow& flow() { return flow_; }
    const GameFlow& flow() const { return flow_; }
    const QString& programFolder() const { return programFolder_; }

    // The dialogs the commands show; none is owned.
    void setDialogs(TfrmSetup* setup, TfrmResults* results, TfrmType* type);
    // Players get the platform's file dialogs; tests drive Qt's own.
    void setNativeFileDialogs(bool native) { nativeFileDialogs_ = native; }

    // The start-up work, run once when the window is first shown: caption,
    // settings, the default tile set, the chosen tile set, no game, no board.
    void FormActivate();
    bool startedUp() const { return activated_; }

    // Replaces the tile pictures the named set provides (the setup dialog's
    // Apply calls it too); a refused file is reported.
    void LoadTileSet(const QString& name);
    const QList<QImage>& tiles() const { return ilSzamjegyek; }
    // The picture a cell takes for tile n (16 the empty tile).
    const TilePicture& pictureOfTile(int n) const;

    // The board and talon views.
    void BuildBoard(int cols, int rows);
    void FreeBoard();
    void Atmeretez();
    void FlashCell(int index);
    // Waits n hundredths of a second while events go on; returns at once
    // when another wait is under way.
    void Delay(int n);

    void tbHelpClick();
    void tbResizeClick() { Atmeretez(); }
    void eSemmiMouseDown();

    QAction* action(ToolButton button) const;
    QToolButton* toolButton(ToolButton button) const;
    // The score field's text: locale digit grouping and " pont".
    static QString scoreText(std::int32_t score);

    // The controls, named as the window was drawn.
    QToolBar* JvToolBar1 = nullptr;
    QAction* tbNew = nullptr;
    QAction* tbPause = nullptr;
    QAction* tbStop = nullptr;
    QAction* tbHint = nullptr;
    QAction* tbResize = nullptr;
    QAction* tbOpen = nullptr;
    QAction* tbSave = nullptr;
    QAction* tbHighScore = nullptr;
    QAction* tbSetup = nullptr;
    QAction* tbExit = nullptr;
    QAction* tbHelp = nullptr;
    TalonPanel* pTalon = nullptr;
    BoardPanel* pTabla = nullptr;
    QWidget* pInfo = nullptr;
    QLineEdit* eIdo = nullptr;
    QLineEdit* eNev = nullptr;
    QLineEdit* ePontok = nullptr;
    QProgressBar* gMuvelet = nullptr;
    QLabel* lSzunet = nullptr;
    // Ends the waits of the blink; one shot per wait.
    QTimer Lassito;

    // GameUi
    std::optional<int> chooseGameType(int currentTipus) override;
    QString promptPlayerName() override;
    bool message(MessageKind kind, const QString& text, MessageButtons buttons) override;
    void showResults() override;
    void showSetup() override;
    QString askSaveFileName(const QString& folder, const QString& proposedPath) override;
    QString askOpenFileName(const QString& folder) override;
    void showHelp(int context) override;
    void quitProgram() override;
    void setButtonEnabled(ToolButton button, bool enabled) override;
    void setToolbarEnabled(bool enabled) override;
    void setTalonPanelEnabled(bool enabled) override;
    void setPauseButton(int image, const QString& hint) override;
    void setNameText(const QString& name) override;
    void setTimeText(const QString& text) override;
    void setNameFieldVisible(bool visible) override;
    void setTimeFieldVisible(bool visible) override;
    void setScoreFieldVisible(bool visible) override;
    void setPauseLabelVisible(bool visible) override;
    void setBoardPanelsVisible(bool visible) override;
    void relayoutBoard() override;
    void processEvents() override;

    // GameView
    void boardBuilt(int cols, int rows) override;
    void boardFreed() override;
    void cellSet(int index, int tile) override;
    void talonTileAdded(int index, int digit) override;
    void talonFreed() override;
    void talonShifted(int newDigit) override;
    void talonHeadMarked() override;
    void scoreChanged(std::int32_t score) override;
    void blinkCell(int index) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createToolBar();
    void createPanels();
    void createInfoBar();
    // spoken is the name a screen reader gives the button; empty: the hint's.
    QAction* addToolButton(const char* name, const QString& hint, int image, Qt::CursorShape cursor,
                           const QString& spoken = QString());
    void addToolSeparator();
    void placePanels();
    void centrePauseLabel();
    void refreshTilePictures();
    void LassitoTimer();
    TilePicture peekTile(int column, int row) const;
    QString askFileName(const QString& title, const QString& folder, const QString& proposedPath, bool save);

    QString programFolder_;
    Mt19937Source random_;
    QList<QImage> ilSzamjegyek;      // the tile image list, 17 pictures
    QList<QImage> builtin_;          // the built-in pictures, to tell them apart
    std::array<TilePicture, 17> pictures_; // what a cell copies for each tile
    GameFlow flow_;

    QWidget* area_ = nullptr; // the central widget holding the three panels
    QPointer<TfrmSetup> setup_;
    QPointer<TfrmResults> results_;
    QPointer<TfrmType> type_;

    bool activated_ = false;
    bool activationQueued_ = false;
    bool quitting_ = false;
    bool inCloseQuery_ = false;
    bool lassitoDone_ = false;
    bool nativeFileDialogs_ = true;
};

} // namespace mirelda
