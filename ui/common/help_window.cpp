// SPDX-License-Identifier: GPL-3.0-or-later
// The program's help viewer: one window showing Mirelda.hlp, opened at the topic of a context.
#include "ui/common/help_window.h"
#include "ui/common/contrast.h"

#include "ui/common/window_place.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStyle>
#include <QSvgRenderer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <utility>

// The artwork lives in the static UI library; naming its initialiser here pulls the
// compiled resources into every program that opens the help, the main window included.
// Registering them twice is harmless.
static int registerArtwork()
{
    Q_INIT_RESOURCE(resources);
    return 0;
}
[[maybe_unused]] static const int kArtworkRegistered = registerArtwork();

namespace mirelda {
namespace {

const auto kHelpFileName = QStringLiteral("Mirelda.hlp");
const auto kWindowName = QStringLiteral("mireldaHelpWindow");
const auto kContentsAnchor = QStringLiteral("tartalom");
// Far more than any help text needs; a larger file is not ours.
constexpr qint64 kMaxHelpBytes = 4 * 1024 * 1024;

constexpr std::array kKnownContexts{kHelpMain,    kHelpNewGame, kHelpPause, kHelpOpenSave,
                                    kHelpResults, kHelpSetup,   kHelpExit};

bool isKnownContext(int context)
{
    for (const int known : kKnownContexts) {
        if (known == context)
            return true;
    }
    return false;
}

QString errorPage(const QString& message)
{
    return QStringLiteral("<html><body><h2>Mirelda - Súgó</h2><p><b>%1</b></p>"
                          "<p>A program ettől függetlenül tovább működik.</p></body></html>")
        .arg(message.toHtmlEscaped());
}

// Reads a help page as UTF-8 HTML; any failure becomes a page that says what went wrong.
QString readHelpPage(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return errorPage(QStringLiteral("A súgófájl nem található: %1").arg(shown));
    if (!info.isFile())
        return errorPage(QStringLiteral("A súgófájl nem olvasható: %1").arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return errorPage(QStringLiteral("A súgófájl nem olvasható: %1 (%2)").arg(shown, file.errorString()));
    if (file.size() > kMaxHelpBytes)
        return errorPage(QStringLiteral("A súgófájl túl nagy: %1").arg(shown));
    // The size is read again through the cap: the file may grow while it is read.
    const QByteArray bytes = file.read(kMaxHelpBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return errorPage(QStringLiteral("A súgófájl nem olvasható: %1 (%2)").arg(shown, file.errorString()));
    if (bytes.size() > kMaxHelpBytes)
        return errorPage(QStringLiteral("A súgófájl túl nagy: %1").arg(shown));
    if (bytes.isEmpty())
        return errorPage(QStringLiteral("A súgófájl üres: %1").arg(shown));
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

// The program's own artwork named by a qrc: URL, drawn at its size for this screen;
// a null image for anything else.
QImage drawArtwork(const QUrl& name, qreal pixelRatio)
{
    if (name.scheme() != QLatin1String("qrc"))
        return {};
    QSvgRenderer renderer(QLatin1Char(':') + name.path());
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return {};
    QImage image(renderer.defaultSize() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), renderer.defaultSize()));
    return image;
}

// A browser whose pages come through the capped reader. Besides pages it shows only the
// program's toolbar icons; it fetches nothing else.
class HelpBrowser final : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::ImageResource)
            return drawArtwork(name, devicePixelRatioF());
        if (type != QTextDocument::HtmlResource)
            return {};
        if (!name.isLocalFile())
            return errorPage(QStringLiteral("A hivatkozott oldal nem nyitható meg: %1").arg(name.toString()));
        // The page's own colours, made readable on the palette's field.
        keepLinksReadable();
        return readableStyle(readHelpPage(name.toLocalFile()), palette().color(QPalette::Base),
                             palette().color(QPalette::Text));
    }

private:
    // Links take the application palette's link colour, which a dark scheme
    // may leave as the light one's deep blue: the page is told a colour that
    // reads on its field instead. Only anchors that lead somewhere: a topic's
    // heading is a named anchor and keeps the heading's own colour.
    void keepLinksReadable()
    {
        const QColor base = palette().color(QPalette::Base);
        const QColor link = readableOn(QGuiApplication::palette().color(QPalette::Link), base);
        document()->setDefaultStyleSheet(QStringLiteral("a[href] { color: %1; }").arg(link.name()));
    }
};

class HelpWindow final : public QDialog {
public:
    explicit HelpWindow(QWidget* owner) : QDialog(owner)
    {
        setObjectName(kWindowName);
        setWindowTitle(QStringLiteral("Mirelda - Súgó"));
        setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        setSizeGripEnabled(true);
        resize(660, 560);
        buildControls();
        // F1 in the help itself leads to its contents.
        addHelpKey(this, [this] { showContents(); });
    }

    QTextBrowser* browser() const { return browser_; }

    // Moves the window under owner with the given modality; both can only change while hidden.
    void placeUnder(QWidget* owner, Qt::WindowModality modality)
    {
        // A window without an owner has nobody to free it, so it frees itself when closed.
        setAttribute(Qt::WA_DeleteOnClose, owner == nullptr);
        const bool reparent = parentWidget() != owner;
        if (!reparent && windowModality() == modality)
            return;
        const QSize keptSize = size();
        hide();
        if (reparent)
            setParent(owner, windowFlags());
        setWindowModality(modality);
        resize(keptSize);
    }

    // Reads the file afresh, since it may have been put in place or changed since the last
    // opening, and shows the topic of context (the top of the file for an unknown one).
    void openTopic(const QString& path, int context)
    {
        pageUrl_ = QUrl::fromLocalFile(path);
        QUrl target = pageUrl_;
        if (isKnownContext(context))
            target.setFragment(QString::number(context));
        if (browser_->source().adjusted(QUrl::RemoveFragment) == pageUrl_)
            browser_->reload();
        browser_->setSource(target, QTextDocument::HtmlResource);
        if (!target.hasFragment())
            browser_->verticalScrollBar()->setValue(0);
    }

private:
    void buildControls()
    {
        browser_ = new HelpBrowser(this);
        browser_->setObjectName(QStringLiteral("helpBrowser"));
        browser_->setAccessibleName(QStringLiteral("Súgó szövege"));
        browser_->setOpenLinks(true);
        browser_->setOpenExternalLinks(false);

        auto* back = makeButton(QStringLiteral("Vissza"), QStyle::SP_ArrowBack, QStringLiteral("helpBack"));
        auto* forward = makeButton(QStringLiteral("Előre"), QStyle::SP_ArrowForward, QStringLiteral("helpForward"));
        auto* contents = makeButton(QStringLiteral("Tartalom"), QStyle::SP_DirHomeIcon, QStringLiteral("helpContents"));
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
        connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
        connect(contents, &QToolButton::clicked, this, [this] { showContents(); });

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(back);
        buttons->addWidget(forward);
        buttons->addWidget(contents);
        buttons->addStretch(1);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addLayout(buttons);
        layout->addWidget(browser_, 1);
    }

    QToolButton* makeButton(const QString& text, QStyle::StandardPixmap icon, const QString& name)
    {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setText(text);
        // Named also for a screen reader; the buttons carry no hint.
        button->setAccessibleName(text);
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    }

    void showContents()
    {
        if (pageUrl_.isEmpty())
            return;
        QUrl target = pageUrl_;
        target.setFragment(kContentsAnchor);
        browser_->setSource(target, QTextDocument::HtmlResource);
    }

    HelpBrowser* browser_ = nullptr;
    QUrl pageUrl_;
};

// The one help window, wherever it stands in the window tree: nothing outside the tree
// keeps a pointer to it, so it can never be left dangling by an owner that goes away.
HelpWindow* findHelpWindow()
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        if (widget->objectName() == kWindowName) {
            if (auto* help = dynamic_cast<HelpWindow*>(widget))
                return help;
        }
    }
    return nullptr;
}

bool isInside(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

} // namespace

void showHelpTopic(QWidget* parent, const QString& programFolder, int context)
{
    HelpWindow* help = findHelpWindow();
    QWidget* const modal = QApplication::activeModalWidget();

    // Over a running modal dialog the help must be modal itself, or the dialog would
    // block it; otherwise it stays beside the caller's window.
    QWidget* owner = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    if (modal != nullptr && !isInside(modal, help)) {
        owner = modal;
        modality = Qt::ApplicationModal;
    } else if (modal != nullptr) {
        owner = help->parentWidget();
        modality = help->windowModality();
    } else {
        owner = parent != nullptr ? parent->window() : QApplication::activeWindow();
    }
    if (help != nullptr && owner != nullptr && isInside(owner, help))
        owner = help->parentWidget();

    if (help == nullptr)
        help = new HelpWindow(owner);
    help->placeUnder(owner, modality);
    fitToScreen(*help);
    help->show();
    help->openTopic(QDir(programFolder).filePath(kHelpFileName), context);
    help->raise();
    help->activateWindow();
}

} // namespace mirelda

namespace mirelda {
namespace {

// Watches for F1 pressed in one window. It looks at the key as the
// application hands it to the control with the focus, since a control may
// keep every key it is given (the name box of Qt's file dialog does).
class HelpKey final : public QObject {
public:
    HelpKey(QWidget* window, std::function<void()> open) : QObject(window), window_(window), open_(std::move(open))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            !watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_)
            return false;
        event->accept();
        open_();
        return true;
    }

private:
    QWidget* window_; // the owner: this filter goes with it
    std::function<void()> open_;
};

} // namespace

void addHelpKey(QWidget* window, std::function<void()> open)
{
    new HelpKey(window, std::move(open));
}

void addHelpKey(QWidget* window, const QString& programFolder, int context)
{
    addHelpKey(window, [window, programFolder, context] { showHelpTopic(window, programFolder, context); });
}

} // namespace mirelda
