// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's toolbar: eleven command buttons in their order, with separators between groups.
#include "ui/main/main_toolbar.h"

#include "ui/common/prepared_icon.h"

#include <QAction>
#include <QFrame>
#include <QLayout>
#include <QShortcut>
#include <QToolButton>

#include <array>
#include <utility>

namespace mirelda {

namespace {

constexpr int kToolBarHeight = 42;
constexpr int kToolButtonWidth = 39;
constexpr int kToolButtonHeight = 38;
constexpr int kToolIconSize = 32;
constexpr int kSeparatorWidth = 8;

// The tool button of a command speaks its name and offers its hint.
void nameToolButton(QToolButton* button, const QString& name, const QString& hint)
{
    button->setAccessibleName(name.isEmpty() ? spokenName(hint) : name);
    button->setAccessibleDescription(hint);
}

// The buttons that have a key of their own.
const std::array<std::pair<ToolButton, QKeySequence>, 8> kShortcuts{{
    {ToolButton::New, QKeySequence(Qt::CTRL | Qt::Key_N)},
    {ToolButton::Open, QKeySequence(Qt::CTRL | Qt::Key_O)},
    {ToolButton::Save, QKeySequence(Qt::CTRL | Qt::Key_S)},
    {ToolButton::Pause, QKeySequence(Qt::Key_P)},
    {ToolButton::Hint, QKeySequence(Qt::Key_H)},
    {ToolButton::Stop, QKeySequence(Qt::CTRL | Qt::Key_E)},
    {ToolButton::HighScore, QKeySequence(Qt::CTRL | Qt::Key_R)},
    {ToolButton::Setup, QKeySequence(Qt::CTRL | Qt::Key_T)},
}};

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

    tbNew = addToolButton("tbNew", QStringLiteral("Új játék kezdése"), 0, Qt::PointingHandCursor);
    tbPause = addToolButton("tbPause", QStringLiteral("Játék szüneteltetése..."), kPauseImage, Qt::PointingHandCursor);
    tbStop = addToolButton("tbStop", QStringLiteral("Játék leállítása"), 11, Qt::ArrowCursor);
    // The two hints that are whole sentences get a short name; the sentence
    // stays their description.
    tbHint = addToolButton("tbHint",
                           QStringLiteral("Megmutatja, hogy hová rakhatod a soron következő számot, de "
                                          "büntetőpontot kapsz érte."),
                           1, Qt::PointingHandCursor, QStringLiteral("Lehetséges helyek megmutatása"));
    tbResize = addToolButton("tbResize", QStringLiteral("Ha nem látsz minden mezőt a táblán, akkor itt átméretezheted"),
                             2, Qt::PointingHandCursor, QStringLiteral("Tábla átméretezése"));
    addToolSeparator();
    tbOpen = addToolButton("tbOpen", QStringLiteral("Elmentett játék betöltése"), 3, Qt::PointingHandCursor);
    tbSave = addToolButton("tbSave", QStringLiteral("A játék állásának elmentése"), 4, Qt::PointingHandCursor);
    addToolSeparator();
    tbHighScore =
        addToolButton("tbHighScore", QStringLiteral("Az eddigi játékok eredményei"), 5, Qt::PointingHandCursor);
    tbSetup = addToolButton("tbSetup", QStringLiteral("Beállítások"), 6, Qt::PointingHandCursor);
    addToolSeparator();
    tbExit = addToolButton("tbExit", QStringLiteral("Kilépés a játékból"), 7, Qt::PointingHandCursor);
    addToolSeparator();
    tbHelp = addToolButton("tbHelp", QStringLiteral("A program súgójának megnyitása"), 12, Qt::ArrowCursor);

    // Hidden for good: the window re-lays the board out on every resize.
    tbResize->setVisible(false);
    // The toolbar's own overflow button, shown only when the window is too narrow.
    for (QToolButton* extension : findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        extension->setAccessibleName(QStringLiteral("További gombok"));
    for (QAction* off : {tbPause, tbStop, tbHint, tbSave})
        off->setEnabled(false);
    addShortcuts();
}

QKeySequence MainToolBar::shortcut(ToolButton button) const
{
    for (const auto& [which, key] : kShortcuts)
        if (which == button)
            return key;
    return {};
}

void MainToolBar::addShortcuts()
{
    for (const auto& [which, key] : kShortcuts) {
        QToolButton* button = toolButton(which);
        if (!button)
            continue;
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
        QAction* act = action(which);
        setHint(act, act->toolTip(), button->accessibleName());
    }
}

void MainToolBar::setHint(QAction* act, const QString& hint, const QString& spoken)
{
    QString shown = hint;
    for (const auto& [which, key] : kShortcuts)
        if (action(which) == act)
            shown += QStringLiteral(" (%1)").arg(key.toString(QKeySequence::PortableText));
    act->setToolTip(shown);
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(act)))
        nameToolButton(button, spoken, shown);
}

QAction* MainToolBar::addToolButton(const char* name, const QString& hint, int image, Qt::CursorShape cursor,
                                    const QString& spoken)
{
    auto* act = new QAction(toolIcon(image), hint, this);
    act->setObjectName(QLatin1String(name));
    act->setToolTip(hint);
    addAction(act);
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(act))) {
        button->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
        nameToolButton(button, spoken, hint);
        button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
        button->setCursor(cursor);
        button->setFocusPolicy(Qt::NoFocus);
    }
    return act;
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
    switch (button) {
    case ToolButton::New:
        return tbNew;
    case ToolButton::Pause:
        return tbPause;
    case ToolButton::Stop:
        return tbStop;
    case ToolButton::Hint:
        return tbHint;
    case ToolButton::Resize:
        return tbResize;
    case ToolButton::Open:
        return tbOpen;
    case ToolButton::Save:
        return tbSave;
    case ToolButton::HighScore:
        return tbHighScore;
    case ToolButton::Setup:
        return tbSetup;
    case ToolButton::Exit:
        return tbExit;
    case ToolButton::Help:
        return tbHelp;
    }
    return nullptr;
}

QToolButton* MainToolBar::toolButton(ToolButton button) const
{
    QAction* act = action(button);
    return act ? qobject_cast<QToolButton*>(widgetForAction(act)) : nullptr;
}

void MainToolBar::setPauseButton(int image, const QString& hint)
{
    tbPause->setIcon(toolIcon(image));
    tbPause->setText(hint);
    setHint(tbPause, hint, spokenName(hint));
}

} // namespace mirelda
