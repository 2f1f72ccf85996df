// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the help viewer and of the topics of the help file it shows.
#include "ui/common/help_window.h"
#include "ui/common/named_font.h"

#include <QtTest>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace mirelda;

namespace {

const QString kWindowName = QStringLiteral("mireldaHelpWindow");

// An empty result stands for a file that cannot be opened as well as for an empty one, which is
// why initTestCase() checks the bytes it gets.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // write() gives -1 on failure, which never equals a size. Empty bytes give 0 == 0, so an empty
    // file is created and reported as a success; unusableFileIsReported() uses that. The file is
    // closed when the local object goes.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every fragment of the document, with the block it stands in.
template <typename Visit>
void forEachFragment(const QTextDocument& document, Visit visit)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            visit(block, it.fragment());
    }
}

QStringList anchorNames(const QTextDocument& document)
{
    // Repeated names are kept, so that helpFileHasEveryTopic() can tell a doubled anchor from a
    // single one.
    QStringList names;
    forEachFragment(document, [&](const QTextBlock&, const QTextFragment& fragment) {
        names += fragment.charFormat().anchorNames();
    });
    return names;
}

QStringList linkTargets(const QTextDocument& document)
{
    QStringList targets;
    forEachFragment(document, [&](const QTextBlock&, const QTextFragment& fragment) {
        const QString href = fragment.charFormat().anchorHref();
        if (!href.isEmpty() && !targets.contains(href))
            targets += href;
    });
    return targets;
}

// A cursor at the first fragment that satisfies the test, or a null cursor.
template <typename Test>
QTextCursor findFragment(QTextDocument* document, Test test)
{
    QTextCursor found;
    forEachFragment(*document, [&](const QTextBlock&, const QTextFragment& fragment) {
        // The walk cannot be stopped, so once a cursor is set the test is skipped for the
        // fragments that follow and the first match stays.
        if (found.isNull() && test(fragment)) {
            found = QTextCursor(document);
            found.setPosition(fragment.position());
        }
    });
    return found;
}

QList<QDialog*> helpWindows()
{
    QList<QDialog*> found;
    // Hidden windows are in this list too, so a help window that was closed but not deleted is
    // counted.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        if (widget->objectName() == kWindowName) {
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                found += dialog;
        }
    }
    return found;
}

QDialog* helpWindow()
{
    const QList<QDialog*> windows = helpWindows();
    // Null for two windows as well as for none, so a test that takes the single window also
    // notices a second one.
    return windows.size() == 1 ? windows.first() : nullptr;
}

QTextBrowser* helpBrowser()
{
    QDialog* help = helpWindow();
    return help != nullptr ? help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")) : nullptr;
}

// Whether the anchor of that name stands at the top of the visible text, or the text is
// scrolled to its end with the anchor in sight.
bool anchorInView(QTextBrowser* browser, const QString& name, QString* why)
{
    const QTextCursor anchor = findFragment(browser->document(), [&](const QTextFragment& fragment) {
        return fragment.charFormat().anchorNames().contains(name);
    });
    if (anchor.isNull()) {
        *why = QStringLiteral("no anchor ") + name;
        return false;
    }
    // The rectangle is measured from the top left of the visible area, so a top of 0 means the
    // anchor stands at its upper edge.
    const QRect rect = browser->cursorRect(anchor);
    const QScrollBar* bar = browser->verticalScrollBar();
    *why = QStringLiteral("anchor %1 at %2, scrolled to %3 of %4")
               .arg(name)
               .arg(rect.top())
               .arg(bar->value())
               .arg(bar->maximum());
    const bool atTop = qAbs(rect.top()) <= 2;
    // Near the end of the page there may be too little text below an anchor to bring it to the
    // top. With the bar at its maximum, an anchor at 150 in a view 300 high passes if its lower
    // edge is within the view; one at -5 fails here and, being more than 2 off, fails the top test
    // too.
    const bool atEnd =
        bar->value() == bar->maximum() && rect.top() >= 0 && rect.bottom() <= browser->viewport()->height();
    return atTop || atEnd;
}

QString shownFragment()
{
    QTextBrowser* browser = helpBrowser();
    // This text can match no expected fragment, so the comparison fails with a readable message
    // and a missing browser is never dereferenced.
    return browser != nullptr ? browser->source().fragment() : QStringLiteral("<no browser>");
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void helpFileIsUtf8Html();
    void helpFileHasEveryTopic_data();
    void helpFileHasEveryTopic();
    void helpFileLinksLeadToAnchors();
    void helpPicturesAreShown();
    void headingsKeepThePagesColours();
    void pageFitsTheWindowsWidth();

    void opensAtTopic_data();
    void opensAtTopic();
    void unknownContextOpensAtTop();
    void secondCallReusesWindow();
    void historyAndContents();
    void contentsLinkIsFollowed();
    void unusableFileIsReported_data();
    void unusableFileIsReported();
    void fileIsReadAfresh();
    void overModalDialog();
    void ownerGoingAwayTakesWindow();
    void withoutOwnerWindowFreesItselfOnClose();
    void artworkComesWithTheHelp();

private:
    // The closing slash is part of the value: helpPicturesAreShown() appends a file name to it
    // directly.
    QString programFolder() const { return m_folder.path() + QLatin1Char('/'); }

    QTemporaryDir m_folder;
    QByteArray m_helpBytes;
};

void HelpTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_folder.isValid());
    const QString source = QFINDTESTDATA("../../../ui/help/Mirelda.hlp");
    QVERIFY2(!source.isEmpty(), "ui/help/Mirelda.hlp not found from the test's source folder");
    m_helpBytes = readFile(source);
    QVERIFY(!m_helpBytes.isEmpty());
    QVERIFY(writeFile(QDir(m_folder.path()).filePath(QStringLiteral("Mirelda.hlp")), m_helpBytes));
}

void HelpTest::cleanup()
{
    // Each test owns its windows; a help window left without one would leak into the next.
    const QList<QDialog*> windows = helpWindows();
    // By now the test's own widgets are gone and have taken their help windows along. What is left
    // without a parent is deleted here, working on a list made beforehand, and a window that still
    // has an owner makes the final comparison fail.
    for (QDialog* help : windows) {
        if (help->parentWidget() == nullptr)
            delete help;
    }
    QCOMPARE(helpWindows().size(), 0);
}

void HelpTest::helpFileIsUtf8Html()
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding runs when the result is turned into a QString, so hasError() is asked only
    // afterwards.
    const QString text = decoder.decode(m_helpBytes);
    QVERIFY2(!decoder.hasError(), "the help file is not valid UTF-8");
    QVERIFY(Qt::mightBeRichText(text));
    // Accents that a wrong encoding would mangle.
    QVERIFY(text.contains(QStringLiteral("Súgó")));
    QVERIFY(text.contains(QStringLiteral("Beállítások")));
    QVERIFY(text.contains(QStringLiteral("Szünet")));
    QVERIFY(text.contains(QStringLiteral("mezőeltüntetésért")));
}

void HelpTest::helpFileHasEveryTopic_data()
{
    // These rows also serve opensAtTopic(). The constants are the anchor names in the page written
    // as numbers; kHelpNewGame, for example, is 40 and kHelpResults 70, as historyAndContents()
    // shows.
    QTest::addColumn<int>("context");
    QTest::newRow("main window") << kHelpMain;
    QTest::newRow("new game") << kHelpNewGame;
    QTest::newRow("pause and stop") << kHelpPause;
    QTest::newRow("open and save") << kHelpOpenSave;
    QTest::newRow("results") << kHelpResults;
    QTest::newRow("setup") << kHelpSetup;
    QTest::newRow("exit") << kHelpExit;
}

void HelpTest::helpFileHasEveryTopic()
{
    QFETCH(int, context);
    QTextDocument document;
    document.setHtml(QString::fromUtf8(m_helpBytes));
    const QStringList names = anchorNames(document);
    QVERIFY2(
        names.count(QString::number(context)) == 1,
        qPrintable(QStringLiteral("anchor %1 found %2 times").arg(context).arg(names.count(QString::number(context)))));
}

void HelpTest::helpFileLinksLeadToAnchors()
{
    QTextDocument document;
    document.setHtml(QString::fromUtf8(m_helpBytes));
    const QStringList names = anchorNames(document);
    const QStringList targets = linkTargets(document);
    // Keeps the loop from passing on a page without links; seven is the number of topics listed
    // for helpFileHasEveryTopic().
    QVERIFY(targets.size() >= 7);
    for (const QString& target : targets) {
        QVERIFY2(target.startsWith(QLatin1Char('#')), qPrintable(QStringLiteral("link leaves the file: ") + target));
        // mid(1) drops the leading #, so "#60" is looked up as the anchor "60".
        QVERIFY2(names.contains(target.mid(1)), qPrintable(QStringLiteral("link to a missing anchor: ") + target));
    }
    QVERIFY(names.contains(QStringLiteral("tartalom")));
}

// A topic's heading is a named anchor; the colour the window gives links
// must not reach it, so each heading shows as the page itself colours it.
void HelpTest::headingsKeepThePagesColours()
{
    // A plain document gives the colours without the help window's influence; they are kept by
    // anchor name and compared with the fragments the window shows.
    QTextDocument page;
    page.setHtml(QString::fromUtf8(m_helpBytes));
    QHash<QString, QColor> pageColours;
    forEachFragment(page, [&](const QTextBlock&, const QTextFragment& fragment) {
        for (const QString& name : fragment.charFormat().anchorNames())
            pageColours.insert(name, fragment.charFormat().foreground().color());
    });
    QWidget main;
    main.show();
    showHelpTopic(&main, programFolder(), kHelpMain);
    int headings = 0;
    forEachFragment(*helpBrowser()->document(), [&](const QTextBlock&, const QTextFragment& fragment) {
        const QTextCharFormat format = fragment.charFormat();
        // A link may take the window's link colour, so a fragment that is one is left out even if
        // it also has a name.
        if (!format.anchorHref().isEmpty())
            return;
        for (const QString& name : format.anchorNames()) {
            ++headings;
            QVERIFY2(pageColours.contains(name), qPrintable(name));
            QCOMPARE(format.foreground().color(), pageColours.value(name));
        }
    });
    QVERIFY(headings >= 7);
}

// At the window's first size and the program's font the text wraps to the
// window: no table or line of the help needs a sideways scroll.
void HelpTest::pageFitsTheWindowsWidth()
{
    const QFont before = QApplication::font();
    QFont font = namedFont(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    QApplication::setFont(font);
    // The font holds for the whole application, and the guard puts the old one back even when a
    // failed check leaves the function early.
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    QWidget main;
    main.show();
    showHelpTopic(&main, programFolder(), kHelpMain);
    QVERIFY(QTest::qWaitForWindowExposed(helpWindow()));
    QTextBrowser* browser = helpBrowser();
    QVERIFY(browser);
    // The scroll bar takes width from the view. Measuring before it is there would allow a page
    // that no longer fits once it appears.
    QTRY_VERIFY(browser->verticalScrollBar()->isVisible());
    // The document's size lays the whole page out first, which the view
    // otherwise does piece by piece after it is shown.
    const qreal pageWidth = browser->document()->size().width();
    QVERIFY2(
        pageWidth <= browser->viewport()->width(),
        qPrintable(
            QStringLiteral("the page is %1 wide in a view of %2").arg(pageWidth).arg(browser->viewport()->width())));
}

void HelpTest::helpPicturesAreShown()
{
    QWidget main;
    main.show();
    showHelpTopic(&main, programFolder(), kHelpMain);
    QTextDocument* document = helpBrowser()->document();
    QStringList pictures;
    forEachFragment(*document, [&](const QTextBlock&, const QTextFragment& fragment) {
        if (fragment.charFormat().isImageFormat())
            pictures += fragment.charFormat().toImageFormat().name();
    });
    // The ten toolbar buttons (pause and resume share a row) and the program's icon.
    QCOMPARE(pictures.size(), 12);
    for (const QString& picture : pictures) {
        const QVariant data = document->resource(QTextDocument::ImageResource, QUrl(picture));
        const QImage image = data.value<QImage>();
        QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("not drawn: ") + picture));
        // The size is in device-independent units: an image 64 pixels wide with a device pixel
        // ratio of 2 counts as 32 and still passes.
        QVERIFY(image.deviceIndependentSize().width() >= 32);
    }
    // Nothing outside the program's artwork is fetched.
    QVERIFY(helpBrowser()
                ->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("qrc:/icons/none.svg")))
                .value<QImage>()
                .isNull());
    const QUrl localFile = QUrl::fromLocalFile(programFolder() + QStringLiteral("Mirelda.hlp"));
    QVERIFY(helpBrowser()->loadResource(QTextDocument::ImageResource, localFile).value<QImage>().isNull());
}

void HelpTest::opensAtTopic_data()
{
    helpFileHasEveryTopic_data();
}

void HelpTest::opensAtTopic()
{
    QFETCH(int, context);
    QWidget main;
    main.show();
    showHelpTopic(&main, programFolder(), context);

    QDialog* help = helpWindow();
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Mirelda - Súgó"));
    QCOMPARE(help->parentWidget(), &main);
    QCOMPARE(help->windowModality(), Qt::NonModal);
    QTextBrowser* browser = helpBrowser();
    QVERIFY(browser != nullptr);
    // The fragment shows only which topic was asked for; whether the text has really moved there
    // is left to anchorInView().
    QCOMPARE(browser->source().fragment(), QString::number(context));

    QString why;
    QVERIFY2(anchorInView(browser, QString::number(context), &why), qPrintable(why));
    if (context != kHelpMain)
        QVERIFY(browser->verticalScrollBar()->value() > 0);
}

void HelpTest::unknownContextOpensAtTop()
{
    QWidget main;
    main.show();
    // The window is first scrolled down to another topic, so the 0 below proves a jump to the top
    // and not just the starting position.
    showHelpTopic(&main, programFolder(), kHelpExit);
    QVERIFY(helpBrowser()->verticalScrollBar()->value() > 0);
    showHelpTopic(&main, programFolder(), 12345);
    QCOMPARE(helpBrowser()->verticalScrollBar()->value(), 0);
    QVERIFY(!helpBrowser()->source().hasFragment());
    QVERIFY(helpBrowser()->toPlainText().contains(QStringLiteral("Tartalom")));
}

void HelpTest::secondCallReusesWindow()
{
    QWidget main;
    main.show();
    showHelpTopic(&main, programFolder(), kHelpNewGame);
    QPointer<QDialog> first = helpWindow();
    QVERIFY(first);
    // An unusual size marks the window: if it is still 500 by 400 after the next call, that call
    // has not set the size back.
    first->resize(500, 400);
    showHelpTopic(&main, programFolder(), kHelpResults);
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindow(), first.data());
    QCOMPARE(shownFragment(), QStringLiteral("70"));
    QCOMPARE(first->size(), QSize(500, 400));

    // A closed window comes back on the next call, still the same one.
    first->close();
    // With an owner, closing only hides the window. withoutOwnerWindowFreesItselfOnClose() covers
    // the other case, where closing deletes it.
    QVERIFY(first);
    showHelpTopic(&main, programFolder(), kHelpSetup);
    QCOMPARE(helpWindow(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(shownFragment(), QStringLiteral("80"));
}

void HelpTest::historyAndContents()
{
    QWidget main;
    main.show();
    showHelpTopic(&main, programFolder(), kHelpNewGame);
    showHelpTopic(&main, programFolder(), kHelpResults);
    QDialog* help = helpWindow();
    auto* back = help->findChild<QToolButton*>(QStringLiteral("helpBack"));
    auto* forward = help->findChild<QToolButton*>(QStringLiteral("helpForward"));
    auto* contents = help->findChild<QToolButton*>(QStringLiteral("helpContents"));
    QVERIFY(back && forward && contents);
    // Two calls have made a history of 40 and then 70, so there is a step back and none forward.
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());

    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(shownFragment(), QStringLiteral("40"));
    QVERIFY(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(shownFragment(), QStringLiteral("70"));

    QTest::mouseClick(contents, Qt::LeftButton);
    QCOMPARE(shownFragment(), QStringLiteral("tartalom"));
    QString why;
    QVERIFY2(anchorInView(helpBrowser(), QStringLiteral("tartalom"), &why), qPrintable(why));

    showHelpTopic(&main, programFolder(), kHelpExit);
    helpBrowser()->setFocus();
    QTest::keyClick(helpBrowser(), Qt::Key_F1);
    QCOMPARE(shownFragment(), QStringLiteral("tartalom"));
}

void HelpTest::contentsLinkIsFollowed()
{
    QWidget main;
    main.show();
    showHelpTopic(&main, programFolder(), 0);
    QTextBrowser* browser = helpBrowser();
    // The click below needs real coordinates, which a window that is not yet shown and laid out
    // may not give.
    QVERIFY(QTest::qWaitForWindowExposed(helpWindow()));
    const QTextCursor link = findFragment(browser->document(), [](const QTextFragment& fragment) {
        return fragment.charFormat().anchorHref() == QLatin1String("#60");
    });
    QVERIFY(!link.isNull());
    QTextCursor inside = link;
    // The link's first position lies on its left edge. One character further in, the centre of the
    // cursor rectangle is within the link's text and the click hits it.
    inside.movePosition(QTextCursor::NextCharacter);
    const QPoint point = browser->cursorRect(inside).center();
    QVERIFY(browser->viewport()->rect().contains(point));
    // The viewport gets the event, because it is the child widget that receives the mouse in a
    // scroll area, and its coordinates are those of cursorRect().
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(shownFragment(), QStringLiteral("60"));
    QString why;
    QVERIFY2(anchorInView(browser, QStringLiteral("60"), &why), qPrintable(why));
}

void HelpTest::unusableFileIsReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Each message stops before the path, which the test appends in native form. For this row no
    // file is made at all.
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("A súgófájl nem található: ");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("A súgófájl nem olvasható: ");
    QTest::newRow("too large") << QStringLiteral("large") << QStringLiteral("A súgófájl túl nagy: ");
    QTest::newRow("empty") << QStringLiteral("empty") << QStringLiteral("A súgófájl üres: ");
}

void HelpTest::unusableFileIsReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Mirelda.hlp"));
    // A folder of that name exists for a lookup but cannot be opened as a file, which sets this
    // case apart from the missing one.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Mirelda.hlp")));
    if (kind == QLatin1String("large")) {
        QByteArray big = m_helpBytes;
        // The page itself stays as it was and grows by 4194304 blanks, so its size is the only
        // thing wrong with it.
        big.append(QByteArray(4 * 1024 * 1024, ' '));
        QVERIFY(writeFile(path, big));
    }
    if (kind == QLatin1String("empty"))
        QVERIFY(writeFile(path, {}));

    QWidget main;
    main.show();
    showHelpTopic(&main, folder.path() + QLatin1Char('/'), kHelpSetup);
    QDialog* help = helpWindow();
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    const QString text = helpBrowser()->toPlainText();
    QVERIFY2(text.contains(message + QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY(main.isVisible());
}

void HelpTest::fileIsReadAfresh()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Mirelda.hlp"));
    const QString programFolder = folder.path() + QLatin1Char('/');
    QWidget main;
    main.show();

    // One window goes through three states of the same path: missing, written, removed. Text kept
    // from an earlier call would show up at the second or third step.
    showHelpTopic(&main, programFolder, kHelpOpenSave);
    QVERIFY(helpBrowser()->toPlainText().contains(QStringLiteral("nem található")));

    QVERIFY(writeFile(path, m_helpBytes));
    showHelpTopic(&main, programFolder, kHelpOpenSave);
    QVERIFY(!helpBrowser()->toPlainText().contains(QStringLiteral("nem található")));
    QVERIFY(anchorNames(*helpBrowser()->document()).contains(QStringLiteral("60")));
    QCOMPARE(shownFragment(), QStringLiteral("60"));

    QVERIFY(QFile::remove(path));
    showHelpTopic(&main, programFolder, kHelpOpenSave);
    QVERIFY(helpBrowser()->toPlainText().contains(QStringLiteral("nem található")));
}

void HelpTest::overModalDialog()
{
    QWidget main;
    main.show();
    showHelpTopic(&main, programFolder(), kHelpMain);
    QPointer<QDialog> help = helpWindow();
    QVERIFY(help);

    QDialog dialog(&main);
    bool wasModalOnTop = false;
    bool wasOverDialog = false;
    QString fragment;
    // exec() blocks, so the steps run from a timer that fires inside its event loop. The states
    // are stored before the help is closed, because afterwards it is no longer the active modal
    // window. reject() then lets exec() return.
    QTimer::singleShot(0, &dialog, [&] {
        // The owner is the modal dialog now: the existing window must move to it and become modal
        // itself, since a modal dialog blocks input to windows outside it.
        showHelpTopic(&dialog, programFolder(), kHelpSetup);
        wasModalOnTop = help && QApplication::activeModalWidget() == help.data() && help->isVisible();
        wasOverDialog = help && help->parentWidget() == &dialog;
        fragment = shownFragment();
        if (help)
            help->close();
        dialog.reject();
    });
    dialog.exec();
    QVERIFY(wasModalOnTop);
    QVERIFY(wasOverDialog);
    QCOMPARE(fragment, QStringLiteral("80"));

    // Back in the main window the same window is an ordinary one again.
    showHelpTopic(&main, programFolder(), kHelpMain);
    QVERIFY(help);
    QCOMPARE(helpWindow(), help.data());
    QCOMPARE(help->windowModality(), Qt::NonModal);
    QCOMPARE(help->parentWidget(), &main);
    QVERIFY(help->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void HelpTest::ownerGoingAwayTakesWindow()
{
    auto owner = std::make_unique<QWidget>();
    owner->show();
    showHelpTopic(owner.get(), programFolder(), kHelpResults);
    QPointer<QDialog> help = helpWindow();
    QVERIFY(help);
    // A child goes with its parent. The next call must notice that and make a new window for the
    // new owner instead of using the deleted one.
    owner.reset();
    QVERIFY(help.isNull());
    QCOMPARE(helpWindows().size(), 0);

    QWidget next;
    next.show();
    showHelpTopic(&next, programFolder(), kHelpExit);
    QVERIFY(helpWindow() != nullptr);
    QCOMPARE(shownFragment(), QStringLiteral("90"));
}

void HelpTest::withoutOwnerWindowFreesItselfOnClose()
{
    QVERIFY(QApplication::activeWindow() == nullptr);
    showHelpTopic(nullptr, programFolder(), kHelpMain);
    QPointer<QDialog> help = helpWindow();
    QVERIFY(help);
    QCOMPARE(help->parentWidget(), nullptr);
    QCOMPARE(shownFragment(), QStringLiteral("10"));
    help->close();
    // A window that frees itself through deleteLater() is deleted by a posted event. This call
    // delivers such events at once, since the test does not return to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(help.isNull());
}

// A path starting with :/ names a file compiled into the program, which is found only once its
// resource is registered.
void HelpTest::artworkComesWithTheHelp()
{
    // No resource initialisation in this test: opening the help is enough.
    QVERIFY(QFile::exists(QStringLiteral(":/icons/tb00.svg")));
    QVERIFY(QFile::exists(QStringLiteral(":/icons/mirelda.svg")));
}

QTEST_MAIN(HelpTest)
#include "test_help.moc"
