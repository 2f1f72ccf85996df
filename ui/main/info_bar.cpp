// SPDX-License-Identifier: GPL-3.0-or-later
// The info bar: three read-only fields in Tahoma bold blue and the gauge of the board's building.
#include "ui/main/info_bar.h"
#include "ui/common/contrast.h"

#include "control/gameflow.h"
#include "ui/common/named_font.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAccessibleWidget>
#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <map>

namespace mirelda {

namespace {

constexpr int kScoreFieldHeight = 33;

// The three fields' face, resolved once for all of them.
QFont infoFont()
{
    QFont font = namedFont(QStringLiteral("Tahoma"), QFont::Bold);
    font.setPixelSize(21);
    return font;
}

// The application's style for the info fields, but a field's frame is drawn
// once for each size and look and kept: a clock tick or a move repaints the
// field's text over the kept frame rather than the style's whole frame again.
class KeptFrameStyle final : public QProxyStyle {
public:
    explicit KeptFrameStyle(QObject* owner) : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
        setParent(owner);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_PanelLineEdit || !panel || !widget) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        painter->drawPixmap(panel->rect.topLeft(), frame(*panel, *widget));
    }

private:
    struct Look {
        QSize size;
        int state = 0;
        int lineWidth = 0;
        int features = 0;
        qint64 palette = 0;
        qreal scale = 0;
        bool operator==(const Look&) const = default;
    };

    struct Kept {
        Look look;
        QPixmap picture;
    };

    // The frame drawn on the window's own colour, as the field's frame is
    // drawn over it; a field's last frame is kept until its look changes.
    const QPixmap& frame(const QStyleOptionFrame& panel, const QWidget& widget) const
    {
        const qreal scale = widget.devicePixelRatioF();
        const Look look{panel.rect.size(),   static_cast<int>(panel.state), panel.lineWidth,
                        int(panel.features), panel.palette.cacheKey(),      scale};
        Kept& kept = kept_[&widget];
        if (kept.look == look && !kept.picture.isNull())
            return kept.picture;
        kept.look = look;
        kept.picture = QPixmap(panel.rect.size() * scale);
        kept.picture.setDevicePixelRatio(scale);
        kept.picture.fill(panel.palette.color(QPalette::Window));
        QPainter painter(&kept.picture);
        QStyleOptionFrame atOrigin = panel;
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &atOrigin, &painter, &widget);
        return kept.picture;
    }

    mutable std::map<const QWidget*, Kept> kept_;
};

// A field of the info bar, hidden until a game shows it. Its line takes the
// field's face, and the field's height is fitted to it, when it is first
// shown: at start-up the bold face would be loaded only to lay out texts
// nobody sees. The field's font is set all along. A field that elides shows
// a text too long for it cut at its end with an ellipsis, the whole text in
// its tooltip and its accessible name; its text itself stays whole.
class InfoField final : public QLineEdit {
public:
    InfoField(QWidget* parent, const QString& spoken, bool fitHeight, bool elide)
        : QLineEdit(parent), spoken_(spoken), fitHeight_(fitHeight), elide_(elide)
    {
        setAccessibleName(spoken_);
        if (elide_)
            connect(this, &QLineEdit::textChanged, this, &InfoField::tellWhole);
    }

    void setVisible(bool visible) override
    {
        if (visible)
            takeFace();
        QLineEdit::setVisible(visible);
    }

    // The room the text has inside the frame and the line's own margins.
    QRect textRoom() const
    {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        // The line keeps two pixels free on each side of its text.
        constexpr int kLineMargin = 2;
        return style()
            ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
            .marginsRemoved(textMargins())
            .adjusted(kLineMargin, 0, -kLineMargin, 0);
    }

    bool elided() const { return elide_ && fontMetrics().horizontalAdvance(text()) > textRoom().width(); }

protected:
    void changeEvent(QEvent* event) override
    {
        // Before the first show the line keeps the face it was made with.
        if (event->type() == QEvent::FontChange && !faceTaken_) {
            QWidget::changeEvent(event);
            return;
        }
        QLineEdit::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            tellWhole();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QLineEdit::resizeEvent(event);
        tellWhole();
    }

    // Focus from Tab or a hidden neighbour (the board at a pause) does not
    // select the text: the field shows no highlight and a screen reader
    // reads it once, not again as a selection.
    void focusInEvent(QFocusEvent* event) override
    {
        const Qt::FocusReason reason = event->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason) {
            QLineEdit::focusInEvent(event);
            return;
        }
        // The line selects all on those reasons; it is told of a plain one.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
    }

    // Copy with nothing selected copies the whole text.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy) && !hasSelectedText()) {
            copyText();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (!elided()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        const QRect room = textRoom();
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(room, static_cast<int>(alignment() | Qt::AlignVCenter),
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }

public:
    // The selection, or the whole text where none is selected.
    void copyText()
    {
        if (hasSelectedText())
            copy();
        else if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(text());
    }

private:
    void takeFace()
    {
        if (faceTaken_)
            return;
        faceTaken_ = true;
        QEvent changed(QEvent::FontChange);
        QLineEdit::changeEvent(&changed);
        if (fitHeight_)
            resize(width(), sizeHint().height());
        tellWhole();
    }

    // The whole text where the field shows it cut.
    void tellWhole()
    {
        if (!elide_)
            return;
        const bool cut = elided();
        setToolTip(cut ? text() : QString());
        setAccessibleName(cut ? spoken_ + QStringLiteral(": ") + text() : spoken_);
    }

    QString spoken_;
    bool fitHeight_;
    bool elide_;
    bool faceTaken_ = false;
};

// What a screen reader reads of an info field. The line edit's own text
// interface tells every character as a text run of no length, which a
// screen reader joins into a line that ends one character short ("0:00:0");
// this one reads the text as the single run it is, and otherwise answers as
// the line does.
class InfoFieldAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit InfoFieldAccessible(InfoField* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.readOnly = true;
        st.selectableText = true;
        return st;
    }

    // The field's one look covers its whole text.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const bool inside = offset >= 0 && offset <= characterCount();
        *startOffset = inside ? 0 : -1;
        *endOffset = inside ? characterCount() : -1;
        return QString();
    }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset < 0 || endOffset < startOffset)
            return QString();
        return field()->text().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return static_cast<int>(field()->text().size()); }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const bool any = selectionIndex == 0 && field()->hasSelectedText();
        *startOffset = any ? field()->selectionStart() : 0;
        *endOffset = any ? field()->selectionEnd() : 0;
    }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0 && startOffset >= 0 && endOffset >= startOffset)
            field()->setSelection(startOffset, endOffset - startOffset);
    }

    // Where the character at offset is drawn on the screen, the text placed
    // in the field's room by its alignment.
    QRect characterRect(int offset) const override
    {
        const QString whole = field()->text();
        if (offset < 0 || offset >= whole.size())
            return QRect();
        const QFontMetrics metrics = field()->fontMetrics();
        const QRect room = field()->textRoom();
        const int width = metrics.horizontalAdvance(whole);
        int left = room.left();
        if (field()->alignment() & Qt::AlignHCenter)
            left += (room.width() - width) / 2;
        else if (field()->alignment() & Qt::AlignRight)
            left = room.right() + 1 - width;
        const QRect character(left + metrics.horizontalAdvance(whole.left(offset)),
                              room.top() + (room.height() - metrics.height()) / 2,
                              metrics.horizontalAdvance(whole.mid(offset, 1)), metrics.height());
        return QRect(field()->mapToGlobal(character.topLeft()), character.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }

    // The field is never scrolled: its whole text, or its cut form, is in view.
    void scrollToSubstring(int, int) override {}

private:
    InfoField* field() const { return static_cast<InfoField*>(widget()); }
};

QAccessibleInterface* infoFieldFactory(const QString&, QObject* object)
{
    if (auto* field = dynamic_cast<InfoField*>(object))
        return new InfoFieldAccessible(field);
    return nullptr;
}

// Read-only field of the info bar: Tahoma bold blue, centred, reached by Tab
// but not by a click, and copy as its only clipboard command.
QLineEdit* makeInfoField(QWidget* parent, QStyle* style, const char* name, const QString& spoken, const QFont& font,
                         bool fitHeight, bool elide = false)
{
    auto* field = new InfoField(parent, spoken, fitHeight, elide);
    field->setObjectName(QLatin1String(name));
    field->setStyle(style);
    // The kept frame covers the whole field in the window's colour, so
    // nothing behind it is painted first.
    field->setAttribute(Qt::WA_OpaquePaintEvent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::TabFocus);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(font);
    QPalette palette = field->palette();
    // Blue, or as near to it as the palette's field lets be read.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, readableOn(Qt::blue, palette.color(group, QPalette::Base)));
    field->setPalette(palette);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(field, &QWidget::customContextMenuRequested, field, [field](const QPoint& pos) {
        QMenu menu(field);
        QAction* copy = menu.addAction(QStringLiteral("&Másolás"), field, &InfoField::copyText);
        copy->setEnabled(!field->text().isEmpty());
        menu.exec(field->mapToGlobal(pos));
    });
    field->hide();
    return field;
}

} // namespace

InfoBar::InfoBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pInfo"));
    setAccessibleName(QStringLiteral("Játékinformációk"));
    // Installed once however often; the application exists by now.
    QAccessible::installFactory(infoFieldFactory);

    // The time and the name fields take the height of their face when they
    // are first shown; the score field's is fixed.
    const QFont font = infoFont();
    auto* const style = new KeptFrameStyle(this);
    eIdo = makeInfoField(this, style, "eIdo", QStringLiteral("Eltelt idő"), font, true);
    eIdo->setText(formatTime(0));
    eIdo->setGeometry(0, 0, 217, kScoreFieldHeight);
    // A long name is cut at its end, not at both.
    eNev = makeInfoField(this, style, "eNev", QStringLiteral("Játékos neve"), font, true, true);
    eNev->setGeometry(216, 0, 265, kScoreFieldHeight);
    ePontok = makeInfoField(this, style, "ePontok", QStringLiteral("Pontszám"), font, false);
    ePontok->setText(scoreText(0));
    ePontok->setGeometry(480, 0, 201, kScoreFieldHeight);
    for (QLineEdit* field : {eIdo, eNev, ePontok})
        field->installEventFilter(this);
    // The clock and the score change without the player touching them: a
    // screen reader is told their new values.
    for (QLineEdit* field : {eIdo, ePontok}) {
        connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
            QAccessibleValueChangeEvent event(field, text);
            QAccessible::updateAccessibility(&event);
        });
    }

    gMuvelet = new QProgressBar(this);
    gMuvelet->setObjectName(QStringLiteral("gMuvelet"));
    gMuvelet->setAccessibleName(QStringLiteral("A tábla felépítése"));
    gMuvelet->setGeometry(8, 8, 201, 20);
    gMuvelet->setOrientation(Qt::Horizontal);
    gMuvelet->setTextVisible(true);
    gMuvelet->setFormat(QStringLiteral("%p%"));
    gMuvelet->hide();
}

QString InfoBar::scoreText(std::int32_t score)
{
    // The locale groups the digits; the sign is always a plain "-".
    const qint64 value = score;
    const QString digits = QLocale().toString(value < 0 ? -value : value);
    return (value < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" pont");
}

void InfoBar::showScore(std::int32_t score)
{
    ePontok->setText(scoreText(score));
    ePontok->show();
}

bool InfoBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == eIdo || watched == eNev || watched == ePontok))
        emit fieldPressed();
    return QWidget::eventFilter(watched, event);
}

} // namespace mirelda
