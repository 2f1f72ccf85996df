// The main window: layout, toolbar, info bar, keys, start-up, and the requests of the game flow.
#include "ui/main/fMain.h"

#include "ui/board/board_panel.h"
#include "ui/results/fResults.h"
#include "ui/dialogs/fSetup.h"
#include "ui/dialogs/fType.h"
#include "files/file_error.h"
#include "ui/common/file_dialog.h"
#include "ui/common/help_window.h"
#include "ui/common/message_box.h"
#include "ui/common/named_font.h"
#include "ui/board/talon_panel.h"
#include "files/tile_set.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <utility>

// Qt's resource registration has to be named outside any namespace.
static void initMireldaResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace mirelda {

namespace {

constexpr int kToolBarHeight = 42;
constexpr int kToolButtonWidth = 39;
constexpr int kToolButtonHeight = 38;
constexpr int kToolIconSize = 32;
constexpr int kSeparatorWidth = 8;
constexpr int kTalonWidth = 84;
constexpr int kInfoHeight = 38;
constexpr int kMinRelayoutCellSize = 16;
// The client size that gives the board panel 604 x 366 at start.
constexpr int kStartClientWidth = kTalonWidth + 604;
constexpr int kStartClientHeight = kToolBarHeight + 366 + kInfoHeight;
constexpr int kBlinkDelay = 40;
constexpr int kBlinks = 2;

const QString kCaption = QStringLiteral("Mirelda - v1.01");
const QString kFileFilter = QStringLiteral("Mirelda - mentések (*.mrd)");
const QString kFileSuffix = QStringLiteral("mrd");

std::uint32_t clockSeed()
{
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

// What a screen reader says for a control: its caption or hint without the
// mnemonic marks and without the trailing dots that promise a further step.
QString spokenName(QString text)
{
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1String("...")))
        text.chop(3);
    if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

// The tool button of a command speaks its name and offers its hint.
void nameToolButton(QToolButton* button, const QString& name, const QString& hint)
{
    button->setAccessibleName(name.isEmpty() ? spokenName(hint) : name);
    button->setAccessibleDescription(hint);
}

QIcon toolIcon(int image)
{
    return QIcon(QStringLiteral(":/icons/tb%1.svg").arg(image, 2, 10, QLatin1Char('0')));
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

// Read-only field of the info bar: Tahoma bold blue, centred, no tab stop,
// and copy as its only clipboard command.
QLineEdit* makeInfoField(QWidget* parent, const char* name, const QString& spoken)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setAccessibleName(spoken);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignCenter);
    QFont font = namedFont(QStringLiteral("Tahoma"), QFont::Bold);
    font.setPixelSize(21);
    field->setFont(font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    field->setPalette(palette);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(field, &QWidget::customContextMenuRequested, field, [field](const QPoint& pos) {
        QMenu menu(field);
        QAction* copy = menu.addAction(QStringLiteral("&Másolás"), field, &QLineEdit::copy);
        copy->setEnabled(field->hasSelectedText());
        menu.exec(field->mapToGlobal(pos));
    });
    field->hide();
    return field;
}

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

TfrmMain::TfrmMain(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent),
      programFolder_(withTrailingSeparator(programFolder)),
      random_(clockSeed()),
      ilSzamjegyek(builtinTiles()),
      builtin_(ilSzamjegyek),
      flow_(*this, *this, random_, programFolder_)
{
    initMireldaResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Mirelda"));
    // No toolbar toggling menu: the window has one fixed toolbar.
    setContextMenuPolicy(Qt::NoContextMenu);

    refreshTilePictures();
    createToolBar();
    createPanels();

    Lassito.setSingleShot(true);
    connect(&Lassito, &QTimer::timeout, this, &TfrmMain::LassitoTimer);

    resize(kStartClientWidth, kStartClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(0, 0), size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

TfrmMain::~TfrmMain()
{
    // The info fields must not report to a window that is half destroyed.
    for (QLineEdit* field : {eIdo, eNev, ePontok})
        if (field)
            field->removeEventFilter(this);
    Lassito.stop();
}

void TfrmMain::setDialogs(TfrmSetup* setup, TfrmResults* results, TfrmType* type)
{
    setup_ = setup;
    results_ = results;
    type_ = type;
}

// ---------------------------------------------------------------- layout

QAction* TfrmMain::addToolButton(const char* name, const QString& hint, int image, Qt::CursorShape cursor,
                                 const QString& spoken)
{
    auto* act = new QAction(toolIcon(image), hint, this);
    act->setObjectName(QLatin1String(name));
    act->setToolTip(hint);
    JvToolBar1->addAction(act);
    if (auto* button = qobject_cast<QToolButton*>(JvToolBar1->widgetForAction(act))) {
        button->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
        nameToolButton(button, spoken, hint);
        button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
        button->setCursor(cursor);
        button->setFocusPolicy(Qt::NoFocus);
    }
    return act;
}

void TfrmMain::addToolSeparator()
{
    auto* separator = new QFrame(JvToolBar1);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(kSeparatorWidth, kToolButtonHeight);
    JvToolBar1->addWidget(separator);
}

void TfrmMain::createToolBar()
{
    JvToolBar1 = new QToolBar(this);
    JvToolBar1->setObjectName(QStringLiteral("JvToolBar1"));
    JvToolBar1->setMovable(false);
    JvToolBar1->setFloatable(false);
    JvToolBar1->setIconSize(QSize(kToolIconSize, kToolIconSize));
    JvToolBar1->setFixedHeight(kToolBarHeight);
    JvToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    JvToolBar1->layout()->setSpacing(0);
    JvToolBar1->layout()->setContentsMargins(2, 2, 2, 2);
    addToolBar(Qt::TopToolBarArea, JvToolBar1);

    tbNew = addToolButton("tbNew", QStringLiteral("Új játék kezdése"), 0, Qt::PointingHandCursor);
    tbPause = addToolButton("tbPause", QStringLiteral("Játék szüneteltetése..."), kPauseImage, Qt::PointingHandCursor);
    tbStop = addToolButton("tbStop", QStringLiteral("Játék leállítása"), 11, Qt::ArrowCursor);
    // The two hints that are whole sentences get a short name; the sentence
    // stays their description.
    tbHint = addToolButton("tbHint",
                           QStringLiteral("Megmutatja, hogy hová rakhatod a soron következő számot, de "
                                          "büntetőpontot kapsz érte."),
                           1, Qt::PointingHandCursor, QStringLiteral("Lehetséges helyek megmutatása"));
    tbResize = addToolButton("tbResize",
                             QStringLiteral("Ha nem látsz minden mezőt a táblán, akkor itt átméretezheted"), 2,
                             Qt::PointingHandCursor, QStringLiteral("Tábla átméretezése"));
    addToolSeparator();
    tbOpen = addToolButton("tbOpen", QStringLiteral("Elmentett játék betöltése"), 3, Qt::PointingHandCursor);
    tbSave = addToolButton("tbSave", QStringLiteral("A játék állásának elmentése"), 4, Qt::PointingHandCursor);
    addToolSeparator();
    tbHighScore = addToolButton("tbHighScore", QStringLiteral("Az eddigi játékok eredményei"), 5,
                                Qt::PointingHandCursor);
    tbSetup = addToolButton("tbSetup", QStringLiteral("Beállítások"), 6, Qt::PointingHandCursor);
    addToolSeparator();
    tbExit = addToolButton("tbExit", QStringLiteral("Kilépés a játékból"), 7, Qt::PointingHandCursor);
    addToolSeparator();
    tbHelp = addToolButton("tbHelp", QStringLiteral("A program súgójának megnyitása"), 12, Qt::ArrowCursor);

    // Hidden for good: the window re-lays the board out on every resize.
    tbResize->setVisible(false);
    // The toolbar's own overflow button, shown only when the window is too narrow.
    for (QToolButton* extension : JvToolBar1->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        extension->setAccessibleName(QStringLiteral("További gombok"));
    for (QAction* off : {tbPause, tbStop, tbHint, tbSave})
        off->setEnabled(false);

    connect(tbNew, &QAction::triggered, this, [this] { flow_.tbNewClick(); });
    connect(tbPause, &QAction::triggered, this, [this] { flow_.tbPauseClick(); });
    connect(tbStop, &QAction::triggered, this, [this] { flow_.tbStopClick(); });
    connect(tbHint, &QAction::triggered, this, [this] { flow_.tbHintClick(); });
    connect(tbResize, &QAction::triggered, this, [this] { tbResizeClick(); });
    connect(tbOpen, &QAction::triggered, this, [this] { flow_.tbOpenClick(); });
    connect(tbSave, &QAction::triggered, this, [this] { flow_.tbSaveClick(); });
    connect(tbHighScore, &QAction::triggered, this, [this] { flow_.tbHighScoreClick(); });
    connect(tbSetup, &QAction::triggered, this, [this] { flow_.tbSetupClick(); });
    connect(tbExit, &QAction::triggered, this, [this] { flow_.tbExitClick(); });
    connect(tbHelp, &QAction::triggered, this, [this] { tbHelpClick(); });
}

void TfrmMain::createPanels()
{
    auto* area = new PanelArea(this);
    area->setObjectName(QStringLiteral("panelArea"));
    area_ = area;
    setCentralWidget(area);

    pTalon = new TalonPanel(area);
    connect(pTalon, &TalonPanel::tileReleased, this, [this](int position) { flow_.talonTileReleased(position); });

    pTabla = new BoardPanel(area);
    pTabla->setPeekTile([this](int column, int row) { return peekTile(column, row); });
    connect(pTabla, &BoardPanel::cellActivated, this, [this](int index) { flow_.playCell(index); });

    createInfoBar();

    // A child of the window itself, beneath the panels, seen only while
    // they are hidden.
    lSzunet = new QLabel(QStringLiteral("Szünet..."), this);
    lSzunet->setObjectName(QStringLiteral("lSzunet"));
    QFont pauseFont = namedFont(QStringLiteral("Arial Black"), QFont::Black);
    pauseFont.setPixelSize(35);
    lSzunet->setFont(pauseFont);
    QPalette pausePalette = lSzunet->palette();
    pausePalette.setColor(QPalette::WindowText, Qt::black);
    lSzunet->setPalette(pausePalette);
    lSzunet->setContentsMargins(0, 0, 0, 0);
    lSzunet->setMargin(0);
    lSzunet->setWordWrap(false);
    lSzunet->adjustSize();
    lSzunet->hide();
    lSzunet->lower();

    area->onResize = [this] { placePanels(); };
}

void TfrmMain::createInfoBar()
{
    pInfo = new QWidget(area_);
    pInfo->setObjectName(QStringLiteral("pInfo"));

    pInfo->setAccessibleName(QStringLiteral("Játékinformációk"));
    eIdo = makeInfoField(pInfo, "eIdo", QStringLiteral("Eltelt idő"));
    eIdo->setText(formatTime(0));
    eIdo->setGeometry(0, 0, 217, eIdo->sizeHint().height());
    eNev = makeInfoField(pInfo, "eNev", QStringLiteral("Játékos neve"));
    eNev->setGeometry(216, 0, 265, eNev->sizeHint().height());
    ePontok = makeInfoField(pInfo, "ePontok", QStringLiteral("Pontszám"));
    ePontok->setText(scoreText(0));
    ePontok->setGeometry(480, 0, 201, 33);
    for (QLineEdit* field : {eIdo, eNev, ePontok})
        field->installEventFilter(this);

    gMuvelet = new QProgressBar(pInfo);
    gMuvelet->setObjectName(QStringLiteral("gMuvelet"));
    gMuvelet->setAccessibleName(QStringLiteral("A tábla felépítése"));
    gMuvelet->setGeometry(8, 8, 201, 20);
    gMuvelet->setOrientation(Qt::Horizontal);
    gMuvelet->setTextVisible(true);
    gMuvelet->setFormat(QStringLiteral("%p%"));
    gMuvelet->hide();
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
}

void TfrmMain::centrePauseLabel()
{
    // Measured against the window's outer size, as the pause always was.
    const QSize outer = frameGeometry().size();
    lSzunet->move((outer.width() - lSzunet->width()) / 2,
                  (outer.height() - lSzunet->height() - pInfo->height()) / 2);
}

QAction* TfrmMain::action(ToolButton button) const
{
    switch (button) {
    case ToolButton::New: return tbNew;
    case ToolButton::Pause: return tbPause;
    case ToolButton::Stop: return tbStop;
    case ToolButton::Hint: return tbHint;
    case ToolButton::Resize: return tbResize;
    case ToolButton::Open: return tbOpen;
    case ToolButton::Save: return tbSave;
    case ToolButton::HighScore: return tbHighScore;
    case ToolButton::Setup: return tbSetup;
    case ToolButton::Exit: return tbExit;
    case ToolButton::Help: return tbHelp;
    }
    return nullptr;
}

QToolButton* TfrmMain::toolButton(ToolButton button) const
{
    QAction* act = action(button);
    return act ? qobject_cast<QToolButton*>(JvToolBar1->widgetForAction(act)) : nullptr;
}

QString TfrmMain::scoreText(std::int32_t score)
{
    // The locale groups the digits; the sign is always a plain "-".
    const qint64 value = score;
    const QString digits = QLocale().toString(value < 0 ? -value : value);
    return (value < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" pont");
}

// ---------------------------------------------------------------- start-up and events

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (activated_ || activationQueued_)
        return;
    // Runs once the window is up, from the event loop, so a message box it
    // may show is not opened from inside the show.
    activationQueued_ = true;
    QMetaObject::invokeMethod(this, &TfrmMain::FormActivate, Qt::QueuedConnection);
}

void TfrmMain::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    setWindowTitle(kCaption);
    pTabla->clearPeek();
    flow_.loadSettings();
    // The Default set is written from the built-in pictures whatever the
    // list holds later.
    const FileResult exported = exportDefaultTileSet(programFolder_, builtin_);
    if (!exported)
        showMessage(this, MessageKind::Error, exported.message, MessageButtons::Ok);
    if (flow_.skinName().compare(QLatin1String(kDefaultTileSet), Qt::CaseInsensitive) != 0)
        LoadTileSet(flow_.skinName());
    flow_.EndGame();
    flow_.FreeBoard();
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
    if (allowed)
        event->accept();
    else
        event->ignore();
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
    case Qt::Key_F1:
        event->accept();
        tbHelpClick();
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == eIdo || watched == eNev || watched == ePontok))
        eSemmiMouseDown();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::eSemmiMouseDown()
{
    pTabla->setFocus(Qt::MouseFocusReason);
}

void TfrmMain::tbHelpClick()
{
    showHelp(kHelpMain);
}

// ---------------------------------------------------------------- tiles

void TfrmMain::refreshTilePictures()
{
    for (int n = 0; n < kTileCount && n < ilSzamjegyek.size(); ++n) {
        const TilePicture builtin = TilePicture::fromTile(builtin_[n], n);
        const TilePicture listed = TilePicture::fromTile(ilSzamjegyek[n], -1);
        // A set file that is the built-in picture on white (the exported
        // Default set, unedited) still paints crisp.
        const bool same = ilSzamjegyek[n].cacheKey() == builtin_[n].cacheKey() ||
                          listed.base() == builtin.base();
        pictures_[static_cast<std::size_t>(n)] = same ? builtin : listed;
    }
}

void TfrmMain::LoadTileSet(const QString& name)
{
    const FileResult loaded = mirelda::LoadTileSet(programFolder_, name, ilSzamjegyek);
    refreshTilePictures();
    if (!loaded)
        showMessage(this, MessageKind::Error, loaded.message, MessageButtons::Ok);
}

const TilePicture& TfrmMain::pictureOfTile(int n) const
{
    const int tile = n >= 0 && n < kTileCount ? n : kEmptyTile;
    return pictures_[static_cast<std::size_t>(tile)];
}

TilePicture TfrmMain::peekTile(int column, int row) const
{
    const Board& board = flow_.game().board();
    const int base = flow_.header().Szamjegy;
    if (!board.hasCells() || base <= 0 || column < 1 || row < 1 || column > board.columns() ||
        row > board.rows())
        return {};
    return pictureOfTile(board.NeighbourSum(column, row) % base);
}

// ---------------------------------------------------------------- board and talon views

void TfrmMain::BuildBoard(int cols, int rows)
{
    gMuvelet->setMaximum(pTabla->cellCount());
    gMuvelet->setValue(0);
    gMuvelet->show();
    pTabla->freeCells();
    const int s = BoardPanel::cellSizeFor(pTabla->size(), cols, rows);
    gMuvelet->setMaximum(cols * rows);
    gMuvelet->setValue(0);
    pTabla->build(cols, rows, s, pictureOfTile(kEmptyTile));
    gMuvelet->setValue(cols * rows);
    if (flow_.state() != GameState::Paused)
        pTabla->show();
    gMuvelet->hide();
}

void TfrmMain::FreeBoard()
{
    pTabla->freeCells();
}

void TfrmMain::Atmeretez()
{
    if (!pTabla || !pTabla->hasCells())
        return;
    placePanels();
    gMuvelet->setMaximum(pTabla->cellCount());
    gMuvelet->setValue(0);
    gMuvelet->show();
    const int s = pTabla->fittingCellSize();
    if (s < kMinRelayoutCellSize) {
        gMuvelet->hide();
        return;
    }
    // The cells are painted by the panel, so placing them is one pass with
    // nothing let through in between.
    pTabla->placeCells(s);
    gMuvelet->setValue(pTabla->cellCount());
    centrePauseLabel();
    gMuvelet->hide();
}

void TfrmMain::FlashCell(int index)
{
    if (!pTabla->isCell(index))
        return;
    // The waits let anything run, the freeing of this board included.
    const QPointer<BoardPanel> board(pTabla);
    const std::uint64_t generation = pTabla->generation();
    const auto sameBoard = [&] { return board && board->generation() == generation; };
    const TilePicture kept = pTabla->cell(index).picture;
    for (int blink = 0; blink < kBlinks; ++blink) {
        pTabla->fillCellRed(index);
        pTabla->paintCellNow(index);
        Delay(kBlinkDelay);
        if (!sameBoard())
            return;
        pTabla->setCellPicture(index, kept);
        pTabla->paintCellNow(index);
        Delay(kBlinkDelay);
        if (!sameBoard())
            return;
    }
}

void TfrmMain::Delay(int n)
{
    if (Lassito.isActive())
        return;
    Lassito.setInterval(n * 10);
    lassitoDone_ = false;
    QEventLoop loop;
    connect(&Lassito, &QTimer::timeout, &loop, &QEventLoop::quit);
    Lassito.start();
    loop.exec();
    // The loop also ends when the program does; the wait is over then too.
    Lassito.stop();
}

void TfrmMain::LassitoTimer()
{
    lassitoDone_ = true;
    Lassito.stop();
}

// ---------------------------------------------------------------- GameUi

std::optional<int> TfrmMain::chooseGameType(int currentTipus)
{
    if (!type_)
        return std::nullopt;
    return type_->open(currentTipus);
}

QString TfrmMain::promptPlayerName()
{
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("nameDialog"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(QStringLiteral("Add meg a nevedet!"));
    dialog.setLabelText(QStringLiteral("Név:"));
    dialog.setTextValue(QString());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Mégsem"));
    // The box builds its controls as it is set up; a screen reader names
    // the text field after its prompt and the buttons after their captions.
    for (QLineEdit* input : dialog.findChildren<QLineEdit*>())
        input->setAccessibleName(QStringLiteral("Név"));
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        button->setAccessibleName(spokenName(button->text()));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

bool TfrmMain::message(MessageKind kind, const QString& text, MessageButtons buttons)
{
    return showMessage(this, kind, text, buttons);
}

void TfrmMain::showResults()
{
    if (results_)
        results_->exec();
}

void TfrmMain::showSetup()
{
    if (setup_)
        setup_->exec();
}

QString TfrmMain::askFileName(const QString& title, const QString& folder, const QString& proposedPath, bool save)
{
    FileDialogSetup setup;
    setup.title = title;
    setup.objectName = save ? QStringLiteral("dlgSave") : QStringLiteral("dlgOpen");
    setup.folder = folder;
    setup.proposedPath = proposedPath;
    setup.nameFilter = kFileFilter;
    setup.defaultSuffix = kFileSuffix;
    setup.save = save;
    setup.native = nativeFileDialogs_;
    setup.programFolder = programFolder_;
    setup.helpContext = kHelpOpenSave;
    return runFileDialog(this, setup);
}

QString TfrmMain::askSaveFileName(const QString& folder, const QString& proposedPath)
{
    return askFileName(QStringLiteral("Játékállás mentése"), folder, proposedPath, true);
}

QString TfrmMain::askOpenFileName(const QString& folder)
{
    return askFileName(QStringLiteral("Játékállás betöltése"), folder, QString(), false);
}

void TfrmMain::showHelp(int context)
{
    showHelpTopic(this, programFolder_, context);
}

void TfrmMain::quitProgram()
{
    // The questions were asked and the settings written already: the close
    // that follows must not ask again.
    quitting_ = true;
    close();
    QCoreApplication::quit();
}

void TfrmMain::setButtonEnabled(ToolButton button, bool enabled)
{
    if (QAction* act = action(button))
        act->setEnabled(enabled);
}

void TfrmMain::setToolbarEnabled(bool enabled)
{
    JvToolBar1->setEnabled(enabled);
}

void TfrmMain::setTalonPanelEnabled(bool enabled)
{
    pTalon->setEnabled(enabled);
}

void TfrmMain::setPauseButton(int image, const QString& hint)
{
    tbPause->setIcon(toolIcon(image));
    tbPause->setToolTip(hint);
    tbPause->setText(hint);
    if (QToolButton* button = toolButton(ToolButton::Pause))
        nameToolButton(button, QString(), hint);
}

void TfrmMain::setNameText(const QString& name)
{
    eNev->setText(name);
}

void TfrmMain::setTimeText(const QString& text)
{
    eIdo->setText(text);
}

void TfrmMain::setNameFieldVisible(bool visible)
{
    eNev->setVisible(visible);
}

void TfrmMain::setTimeFieldVisible(bool visible)
{
    eIdo->setVisible(visible);
}

void TfrmMain::setScoreFieldVisible(bool visible)
{
    ePontok->setVisible(visible);
}

void TfrmMain::setPauseLabelVisible(bool visible)
{
    if (visible) {
        centrePauseLabel();
        lSzunet->lower();
    }
    lSzunet->setVisible(visible);
}

void TfrmMain::setBoardPanelsVisible(bool visible)
{
    pTabla->setVisible(visible);
    pTalon->setVisible(visible);
}

void TfrmMain::relayoutBoard()
{
    Atmeretez();
}

void TfrmMain::processEvents()
{
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- GameView

void TfrmMain::boardBuilt(int cols, int rows)
{
    BuildBoard(cols, rows);
}

void TfrmMain::boardFreed()
{
    FreeBoard();
}

void TfrmMain::cellSet(int index, int tile)
{
    pTabla->showCell(index, tile == kEmptyTile ? -1 : tile, pictureOfTile(tile));
}

void TfrmMain::talonTileAdded(int index, int digit)
{
    pTalon->AddTalonTile(index, digit, pictureOfTile(digit));
}

void TfrmMain::talonFreed()
{
    pTalon->FreeTalon();
}

void TfrmMain::talonShifted(int newDigit)
{
    pTalon->shiftTiles(newDigit, pictureOfTile(newDigit));
}

void TfrmMain::talonHeadMarked()
{
    pTalon->MarkTalonHead();
}

void TfrmMain::scoreChanged(std::int32_t score)
{
    ePontok->setText(scoreText(score));
    ePontok->show();
}

void TfrmMain::blinkCell(int index)
{
    FlashCell(index);
}

} // namespace mirelda
