// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's toolbar: its commands in one table, shown as buttons in their order with separators between groups.
#include "ui/main/main_toolbar.h"

#include "control/gameui.h"
#include "ui/common/help_window.h"
#include "ui/common/prepared_icon.h"
#include "ui/common/utf8_text.h"
#include "ui/main/main_layout.h"

#include <QAction>
#include <QFocusEvent>
#include <QFrame>
#include <QLayout>
#include <QShortcut>
#include <QToolButton>

namespace mirelda {

namespace {

constexpr int kToolButtonWidth = 39;
constexpr int kToolButtonHeight = 38;
constexpr int kToolIconSize = 32;
constexpr int kSeparatorWidth = 8;

// One toolbar command: its button as the window was drawn, and its key.
struct ToolCommand {
    ToolButton id;
    const char* name; // the action's object name; its button adds "Button"
    const char* hint; // the tooltip, UTF-8
    int image;        // into tbImageList
    int helpTopic;    // 0: none
    Qt::CursorShape cursor;
    int key;             // a QKeySequence's combined key; 0: none
    const char* spoken;  // a short name for a screen reader; nullptr: the hint's
    bool separatorAfter; // an 8-pixel gap to the next group
    bool hidden;         // never shown, so it takes no room
};

// The buttons in their order. The two hints that are whole sentences get a
// short spoken name; the sentence stays their description.
constexpr std::array<ToolCommand, kToolButtonCount> kToolCommands{{
    {ToolButton::New, "tbNew", "Új játék kezdése", 0, kHelpNewGame, Qt::PointingHandCursor,
     (Qt::CTRL | Qt::Key_N).toCombined(), nullptr, false, false},
    {ToolButton::Pause, "tbPause", "Játék szüneteltetése...", kPauseImage, kHelpPause, Qt::PointingHandCursor,
     Qt::Key_P, nullptr, false, false},
    {ToolButton::Stop, "tbStop", "Játék leállítása", 11, kHelpPause, Qt::ArrowCursor,
     (Qt::CTRL | Qt::Key_E).toCombined(), nullptr, false, false},
    {ToolButton::Hint, "tbHint",
     "Megmutatja, hogy hová rakhatod a soron következő számot, de büntetőpontot kapsz érte.", 1, 0,
     Qt::PointingHandCursor, Qt::Key_H, "Lehetséges helyek megmutatása", false, false},
    // Hidden for good: the window re-lays the board out on every resize.
    {ToolButton::Resize, "tbResize", "Ha nem látsz minden mezőt a táblán, akkor itt átméretezheted", 2, 0,
     Qt::PointingHandCursor, 0, "Tábla átméretezése", true, true},
    {ToolButton::Open, "tbOpen", "Elmentett játék betöltése", 3, kHelpOpenSave, Qt::PointingHandCursor,
     (Qt::CTRL | Qt::Key_O).toCombined(), nullptr, false, false},
    {ToolButton::Save, "tbSave", "A játék állásának elmentése", 4, kHelpOpenSave, Qt::PointingHandCursor,
     (Qt::CTRL | Qt::Key_S).toCombined(), nullptr, true, false},
    {ToolButton::HighScore, "tbHighScore", "Az eddigi játékok eredményei", 5, kHelpResults, Qt::PointingHandCursor,
     (Qt::CTRL | Qt::Key_R).toCombined(), nullptr, false, false},
    {ToolButton::Setup, "tbSetup", "Beállítások", 6, kHelpSetup, Qt::PointingHandCursor,
     (Qt::CTRL | Qt::Key_T).toCombined(), nullptr, true, false},
    {ToolButton::Exit, "tbExit", "Kilépés a játékból", 7, kHelpExit, Qt::PointingHandCursor, 0, nullptr, true, false},
    {ToolButton::Help, "tbHelp", "A program súgójának megnyitása", 12, 0, Qt::ArrowCursor, 0, nullptr, false, false},
}};

constexpr bool inButtonOrder()
{
    for (int i = 0; i < kToolButtonCount; ++i)
        if (kToolCommands[static_cast<std::size_t>(i)].id != static_cast<ToolButton>(i))
            return false;
    return true;
}
static_assert(inButtonOrder(), "the table lists every command once, in the order of ToolButton");

const ToolCommand& command(ToolButton button)
{
    return kToolCommands[static_cast<std::size_t>(button)];
}

// The tool button of a command speaks its name and offers its hint.
void nameToolButton(QToolButton* button, const QString& name, const QString& hint)
{
    button->setAccessibleName(name.isEmpty() ? spokenName(hint) : name);
    button->setAccessibleDescription(hint);
}

// The hint as its tooltip shows it: with the command's key, where it has one.
QString shownHint(ToolButton which, const QString& hint)
{
    const QKeySequence key = MainToolBar::shortcut(which);
    if (key.isEmpty())
        return hint;
    return hint + QStringLiteral(" (%1)").arg(key.toString(QKeySequence::PortableText));
}

} // namespace

QString spokenName(QString text)
{
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1String("...")))
        text.chop(3);
    if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

MainToolBar::MainToolBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("JvToolBar1"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kToolIconSize, kToolIconSize));
    setFixedHeight(kToolBarHeight);
    setContextMenuPolicy(Qt::PreventContextMenu);
    layout()->setSpacing(0);
    layout()->setContentsMargins(2, 2, 2, 2);

    addCommands();
    // The toolbar's own overflow button, shown only when the window is too narrow.
    for (QToolButton* extension : findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        extension->setAccessibleName(QStringLiteral("További gombok"));
}

void MainToolBar::addCommands()
{
    for (const ToolCommand& entry : kToolCommands) {
        const QString hint = utf8Text(entry.hint);
        const QString shown = shownHint(entry.id, hint);
        auto* act = new QAction(toolIcon(entry.image), hint, this);
        act->setObjectName(QLatin1String(entry.name));
        act->setProperty("helpContext", entry.helpTopic);
        // Before the button exists, which takes it over as it is made: set
        // after, each change would be handed on to the button again.
        act->setToolTip(shown);
        actions_[static_cast<std::size_t>(entry.id)] = act;
        addAction(act);
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(act))) {
            button->setObjectName(QLatin1String(entry.name) + QStringLiteral("Button"));
            button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
            button->setCursor(entry.cursor);
            // Reached by Tab; a click leaves the focus on the board.
            button->setFocusPolicy(Qt::TabFocus);
            button->installEventFilter(this);
            nameToolButton(button, entry.spoken ? utf8Text(entry.spoken) : spokenName(hint), shown);
            addShortcut(entry.id, button);
        }
        if (entry.hidden)
            act->setVisible(false);
        if (entry.separatorAfter)
            addToolSeparator();
    }
}

QKeySequence MainToolBar::shortcut(ToolButton button)
{
    const int key = command(button).key;
    return key == 0 ? QKeySequence() : QKeySequence(key);
}

int MainToolBar::helpTopic(ToolButton button)
{
    return command(button).helpTopic;
}

int MainToolBar::focusedHelpTopic() const
{
    for (const ToolCommand& entry : kToolCommands) {
        const QToolButton* button = toolButton(entry.id);
        if (button != nullptr && button == tabbedTo_ && button->hasFocus())
            return entry.helpTopic;
    }
    return 0;
}

bool MainToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // Only a focus the player moved there by Tab counts: the window's first
    // focus may land on a button too, and F1 there stays the main topic.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool tabbed = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        tabbedTo_ = tabbed ? qobject_cast<QToolButton*>(watched) : nullptr;
    } else if (event->type() == QEvent::FocusOut && watched == tabbedTo_) {
        tabbedTo_ = nullptr;
    }
    return QToolBar::eventFilter(watched, event);
}

void MainToolBar::addShortcut(ToolButton which, QToolButton* button)
{
    const QKeySequence key = shortcut(which);
    if (key.isEmpty())
        return;
    auto* keys = new QShortcut(key, this);
    keys->setContext(Qt::WindowShortcut);
    // A held key is one click: P held down must not pause and resume.
    keys->setAutoRepeat(false);
    // click() does nothing on a disabled button, also one disabled with
    // the whole toolbar during the hint.
    connect(keys, &QShortcut::activated, button, [button] {
        if (button->isEnabled())
            button->click();
    });
}

void MainToolBar::setHint(ToolButton which, const QString& hint, const QString& spoken)
{
    const QString shown = shownHint(which, hint);
    QAction* act = action(which);
    act->setToolTip(shown);
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(act)))
        nameToolButton(button, spoken, shown);
}

void MainToolBar::addToolSeparator()
{
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(kSeparatorWidth, kToolButtonHeight);
    addWidget(separator);
}

QIcon MainToolBar::toolIcon(int image)
{
    if (image < 0 || static_cast<std::size_t>(image) >= icons_.size())
        return {};
    QIcon& icon = icons_[static_cast<std::size_t>(image)];
    if (icon.isNull())
        icon = drawnOnFirstUse(QStringLiteral(":/icons/tb%1.svg").arg(image, 2, 10, QLatin1Char('0')));
    return icon;
}

QAction* MainToolBar::action(ToolButton button) const
{
    return actions_[static_cast<std::size_t>(button)];
}

QToolButton* MainToolBar::toolButton(ToolButton button) const
{
    QAction* act = action(button);
    return act ? qobject_cast<QToolButton*>(widgetForAction(act)) : nullptr;
}

void MainToolBar::setPauseButton(int image, const QString& hint)
{
    QAction* pause = action(ToolButton::Pause);
    pause->setIcon(toolIcon(image));
    pause->setText(hint);
    setHint(ToolButton::Pause, hint, spokenName(hint));
}

} // namespace mirelda
