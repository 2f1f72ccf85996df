// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: layout, start-up, keys, help, and the wiring of toolbar, board view and game flow.
#include "ui/main/fMain.h"
#include "ui/common/contrast.h"

#include "files/tile_set.h"
#include "ui/board/board_panel.h"
#include "ui/board/talon_panel.h"
#include "ui/common/announcer.h"
#include "ui/common/help_window.h"
#include "ui/common/message_box.h"
#include "ui/common/named_font.h"
#include "ui/common/window_place.h"
#include "ui/dialogs/fSetup.h"
#include "ui/dialogs/fType.h"
#include "ui/main/info_bar.h"
#include "ui/main/main_layout.h"
#include "ui/main/main_toolbar.h"
#include "ui/main/version.h"
#include "ui/results/fResults.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

// Qt's resource registration has to be named outside any namespace.
static void initMireldaResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace mirelda {

namespace {

constexpr int kTalonWidth = 84;
constexpr int kInfoHeight = 38;
// The client size that gives the board panel 604 x 366 at start.
constexpr int kStartClientWidth = kTalonWidth + 604;
constexpr int kStartClientHeight = kToolBarHeight + 366 + kInfoHeight;

const QString kCaption = QStringLiteral("Mirelda - v") + QLatin1String(kVersion);

std::uint32_t clockSeed()
{
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

// The central widget: it places the talon panel on the left, the info bar
// at the bottom and the board panel in the rest, hidden or not, so the
// board's size is known at once after every change of the window.
class PanelArea final : public QWidget {
public:
    explicit PanelArea(QWidget* parent) : QWidget(parent) {}
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

} // namespace

QString TfrmMain::withTrailingSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder;
    return folder + QLatin1Char('/');
}

QString TfrmMain::defaultProgramFolder()
{
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

TfrmMain::TfrmMain(const ProgramFolders& folders, QWidget* parent)
    : QMainWindow(parent), programFolder_(withTrailingSeparator(folders.data)), random_(clockSeed()),
      board_({programFolder_, withTrailingSeparator(folders.shipped)}), ui_(*this),
      flow_(ui_, board_, random_, {programFolder_, withTrailingSeparator(folders.shipped)})
{
    initMireldaResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Mirelda"));
    // No toolbar toggling menu: the window has one fixed toolbar.
    setContextMenuPolicy(Qt::NoContextMenu);

    board_.attach(flow_);
    // On a toolbar button reached by Tab, F1 tells of that button's command;
    // anywhere else it is the help command.
    addHelpKey(this, [this] {
        if (const int topic = JvToolBar1->focusedHelpTopic(); topic != 0)
            ui_.showHelp(topic);
        else
            tbHelpClick();
    });
    createToolBar();
    createPanels();
    createSpokenKeys();

    // The start size where it fits the desktop, else as much as fits there.
    resize(kStartClientWidth, kStartClientHeight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!fitToScreen(*this) && screen != nullptr)
        move(centredWithin(size(), screen->availableGeometry()).topLeft());
}

TfrmMain::~TfrmMain() = default;

TfrmSetup* TfrmMain::setupDialog() const
{
    return dialogs_ ? dialogs_->setupDialog() : nullptr;
}

TfrmResults* TfrmMain::resultsDialog() const
{
    return dialogs_ ? dialogs_->resultsDialog() : nullptr;
}

TfrmType* TfrmMain::typeDialog() const
{
    return dialogs_ ? dialogs_->typeDialog() : nullptr;
}

// ---------------------------------------------------------------- layout

void TfrmMain::createToolBar()
{
    JvToolBar1 = new MainToolBar(this);
    addToolBar(Qt::TopToolBarArea, JvToolBar1);
    flow_.showCommandStates();

    const auto run = [this](ToolButton button, auto command) {
        connect(JvToolBar1->action(button), &QAction::triggered, this, command);
    };
    run(ToolButton::New, [this] { flow_.tbNewClick(); });
    run(ToolButton::Pause, [this] { flow_.tbPauseClick(); });
    run(ToolButton::Stop, [this] { flow_.tbStopClick(); });
    run(ToolButton::Hint, [this] { flow_.tbHintClick(); });
    run(ToolButton::Resize, [this] { tbResizeClick(); });
    run(ToolButton::Open, [this] { flow_.tbOpenClick(); });
    run(ToolButton::Save, [this] { flow_.tbSaveClick(); });
    run(ToolButton::HighScore, [this] { flow_.tbHighScoreClick(); });
    run(ToolButton::Setup, [this] { flow_.tbSetupClick(); });
    run(ToolButton::Exit, [this] { flow_.tbExitClick(); });
    run(ToolButton::Help, [this] { tbHelpClick(); });
}

void TfrmMain::createPanels()
{
    auto* area = new PanelArea(this);
    area->setObjectName(QStringLiteral("panelArea"));
    area_ = area;
    setCentralWidget(area);

    board_.createPanels(area);
    pTalon = board_.pTalon;
    pTabla = board_.pTabla;

    pInfo = new InfoBar(area);
    board_.setGauge(pInfo->gMuvelet);
    connect(&board_, &BoardView::scoreUpdated, pInfo, &InfoBar::showScore);
    connect(pInfo, &InfoBar::fieldPressed, this, [this] { eSemmiMouseDown(); });

    // The info fields' own places, which a narrow window narrows.
    for (QLineEdit* field : {pInfo->eIdo, pInfo->eNev, pInfo->ePontok})
        infoPlaces_.push_back({field, field->x(), field->width()});

    createPauseLabel();
    area->onResize = [this] { placePanels(); };
    // The board first, then what tells of it: the talon and the info fields.
    setTabOrder(pTabla, pTalon);
    setTabOrder(pTalon, pInfo->eIdo);
    setTabOrder(pInfo->eIdo, pInfo->eNev);
    setTabOrder(pInfo->eNev, pInfo->ePontok);
}

void TfrmMain::createPauseLabel()
{
    // A child of the window itself, beneath the panels, seen only while
    // they are hidden. Its face is matched and its size measured when it is
    // first placed for showing, not at start-up.
    lSzunet = new QLabel(QStringLiteral("Szünet..."), this);
    lSzunet->setObjectName(QStringLiteral("lSzunet"));
    QFont pauseFont = namedFont(QStringLiteral("Arial Black"), QFont::Black);
    pauseFont.setPixelSize(35);
    lSzunet->setFont(pauseFont);
    QPalette pausePalette = lSzunet->palette();
    pausePalette.setColor(QPalette::WindowText, readableOn(Qt::black, pausePalette.color(QPalette::Window)));
    lSzunet->setPalette(pausePalette);
    lSzunet->setContentsMargins(0, 0, 0, 0);
    lSzunet->setMargin(0);
    lSzunet->setWordWrap(false);
    lSzunet->hide();
    lSzunet->lower();
}

QKeySequence TfrmMain::headKey()
{
    return QKeySequence(Qt::Key_K);
}

QKeySequence TfrmMain::scoreKey()
{
    return QKeySequence(Qt::Key_S);
}

QKeySequence TfrmMain::timeKey()
{
    return QKeySequence(Qt::Key_I);
}

Announcer* TfrmMain::announcer()
{
    if (!announcer_)
        announcer_ = new Announcer(this);
    return announcer_;
}

void TfrmMain::createSpokenKeys()
{
    // The head, the score and the time on request: a player who does not
    // see them asks for them without leaving the board.
    const std::pair<QKeySequence, void (GameFlow::*)()> keys[] = {
        {headKey(), &GameFlow::speakHead},
        {scoreKey(), &GameFlow::speakScore},
        {timeKey(), &GameFlow::speakTime},
    };
    for (const auto& [key, speak] : keys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [this, speak = speak] { (flow_.*speak)(); });
    }
    const QString listed =
        QStringLiteral("Következő szám: %1, pontszám: %2, idő: %3")
            .arg(headKey().toString(QKeySequence::NativeText), scoreKey().toString(QKeySequence::NativeText),
                 timeKey().toString(QKeySequence::NativeText));
    JvToolBar1->setToolTip(listed);
    JvToolBar1->setAccessibleDescription(listed);
}

void TfrmMain::placePanels()
{
    if (!area_)
        return;
    const QSize size = area_->size();
    const int boardHeight = std::max(0, size.height() - kInfoHeight);
    pTalon->setGeometry(0, 0, kTalonWidth, boardHeight);
    pTabla->setGeometry(kTalonWidth, 0, std::max(0, size.width() - kTalonWidth), boardHeight);
    pInfo->setGeometry(0, boardHeight, size.width(), kInfoHeight);
    placeInfoFields(size.width());
}

void TfrmMain::placeInfoFields(int width)
{
    // A bar narrower than the fields at their own places (a small screen)
    // narrows them alike, so the score stays in sight.
    int fieldsRight = 0;
    for (const FieldPlace& place : infoPlaces_)
        fieldsRight = std::max(fieldsRight, place.left + place.width);
    if (fieldsRight <= 0)
        return;
    const double share = std::min(1.0, static_cast<double>(width) / fieldsRight);
    for (const FieldPlace& place : infoPlaces_) {
        const int left = static_cast<int>(std::lround(place.left * share));
        const int right = static_cast<int>(std::lround((place.left + place.width) * share));
        place.field->setGeometry(left, place.field->y(), std::max(1, right - left), place.field->height());
    }
}

void TfrmMain::centrePauseLabel()
{
    // Measured against the window's outer size, as the pause always was.
    const QSize outer = frameGeometry().size();
    if (!pauseLabelSized_) {
        lSzunet->adjustSize();
        pauseLabelSized_ = true;
    }
    lSzunet->move((outer.width() - lSzunet->width()) / 2, (outer.height() - lSzunet->height() - pInfo->height()) / 2);
}

void TfrmMain::Atmeretez()
{
    placePanels();
    if (board_.Atmeretez())
        centrePauseLabel();
}

QAction* TfrmMain::action(ToolButton button) const
{
    return JvToolBar1->action(button);
}

QToolButton* TfrmMain::toolButton(ToolButton button) const
{
    return JvToolBar1->toolButton(button);
}

QString TfrmMain::scoreText(std::int32_t score)
{
    return InfoBar::scoreText(score);
}

// ---------------------------------------------------------------- start-up and events

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window shown minimised is not painted until it is restored.
    if (isMinimized())
        queueStartUp();
}

void TfrmMain::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The first frame needs nothing the start-up work reads or writes, so
    // the window is on screen before the settings and the tile files.
    queueStartUp();
}

void TfrmMain::queueStartUp()
{
    if (activated_ || activationQueued_)
        return;
    // Runs from the event loop, so a message box it may show is not opened
    // from inside the show or a paint.
    activationQueued_ = true;
    QMetaObject::invokeMethod(this, &TfrmMain::FormActivate, Qt::QueuedConnection);
}

void TfrmMain::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    // The window manager's frame is known now: a frame larger than the one
    // guessed before the first show may still push the window off the desktop.
    fitToScreen(*this);
    setWindowTitle(kCaption);
    board_.clearPeek();
    flow_.loadSettings();
    const FileResult exported = board_.writeDefaultTileSet();
    if (!exported)
        showMessage(this, MessageKind::Error, exported.message, MessageButtons::Ok);
    if (!isDefaultTileSet(flow_.settings().tileSet))
        LoadTileSet(flow_.settings().tileSet);
    flow_.EndGame();
    flow_.FreeBoard();
    flow_.offerResume();
    sayStartHint();
}

void TfrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        sayStartHint();
}

// Tells its owner when a screen reader starts listening to the program. The
// desktop's accessibility bus is reached a moment after the first window is
// shown, so the window may take the focus before a running screen reader
// hears anything.
class ScreenReaderWatch final : public QAccessible::ActivationObserver {
public:
    explicit ScreenReaderWatch(std::function<void()> listening) : listening_(std::move(listening))
    {
        QAccessible::installActivationObserver(this);
    }
    ~ScreenReaderWatch() override { QAccessible::removeActivationObserver(this); }
    ScreenReaderWatch(const ScreenReaderWatch&) = delete;
    ScreenReaderWatch& operator=(const ScreenReaderWatch&) = delete;

    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            listening_();
    }

private:
    std::function<void()> listening_;
};

void TfrmMain::sayStartHint()
{
    if (startHintDecided_ || !activated_ || !isActiveWindow() || QApplication::activeModalWidget())
        return;
    if (inProgress(flow_.state())) {
        startHintDecided_ = true;
        readerWatch_.reset();
        return;
    }
    // Nobody hears it without a screen reader, and the start makes no
    // widget it does not need: it waits for one to connect.
    if (!QAccessible::isActive()) {
        if (!readerWatch_) {
            readerWatch_ = std::make_unique<ScreenReaderWatch>(
                [this] { QMetaObject::invokeMethod(this, &TfrmMain::sayStartHint, Qt::QueuedConnection); });
        }
        return;
    }
    startHintDecided_ = true;
    readerWatch_.reset();
    announcer()->say(BoardPanel::emptyBoardHint());
}

void TfrmMain::LoadTileSet(const QString& name)
{
    const FileResult loaded = board_.applyTileSet(name);
    if (!loaded)
        showMessage(this, MessageKind::Error, loaded.message, MessageButtons::Ok);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (quitting_) {
        event->accept();
        return;
    }
    // A second close while the first one asks its questions waits for it.
    if (inCloseQuery_) {
        event->ignore();
        return;
    }
    inCloseQuery_ = true;
    const bool allowed = flow_.FormCloseQuery();
    inCloseQuery_ = false;
    if (!allowed) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

void TfrmMain::quitProgram()
{
    // The questions were asked and the settings written already: the close
    // that follows must not ask again.
    quitting_ = true;
    close();
    endProgram();
}

void TfrmMain::endProgram()
{
    quitting_ = true;
    // Ends every wait and dialog still open, a blink of the hint included:
    // a quit merely posted would be dropped by the next wait that starts.
    if (programEnd_)
        programEnd_();
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Atmeretez();
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        flow_.tbExitClick();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

void TfrmMain::eSemmiMouseDown()
{
    pTabla->setFocus(Qt::MouseFocusReason);
}

void TfrmMain::tbHelpClick()
{
    ui_.showHelp(kHelpMain);
}

} // namespace mirelda
