// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows at start-up: the dialogs built on first use and kept, the tiles drawn only when needed.
#include "tests/support/fmain_fixture.h"
#include "tests/support/files_test_util.h"

#include "files/tile_set.h"
#include "ui/dialogs/fSetup.h"
#include "ui/dialogs/fType.h"
#include "ui/results/fResults.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>
#include <utility>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// Lets one test body run for each dialog; a new value needs a case in both built() and asked().
enum class Dialog { Setup, Results, Type };

// Calls seen each time object receives an event of type.
class FilterByEvent final : public QObject {
public:
    // The callback may capture locals by reference, so the filter has to be declared after them
    // and thus be destroyed first.
    FilterByEvent(QObject* object, QEvent::Type type, std::function<void()> seen) : type_(type), seen_(std::move(seen))
    {
        object->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Runs before the object handles the event, so seen finds the state as it was just ahead
        // of it.
        if (event->type() == type_)
            seen_();
        // The base version returns false, so the event still reaches the object.
        return QObject::eventFilter(object, event);
    }

private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

// Only queries the flag, so it can be asked without causing the dialog to be built.
bool built(const AppWindows& windows, Dialog dialog)
{
    switch (dialog) {
    case Dialog::Setup:
        return windows.setupBuilt();
    case Dialog::Results:
        return windows.resultsBuilt();
    case Dialog::Type:
        return windows.typeBuilt();
    }
    // Reached only by a value outside the enumeration, since each case returns.
    return false;
}

// The dialog as the main window's commands ask for it.
QDialog* asked(const TfrmMain& main, Dialog dialog)
{
    switch (dialog) {
    case Dialog::Setup:
        return main.setupDialog();
    case Dialog::Results:
        return main.resultsDialog();
    case Dialog::Type:
        return main.typeDialog();
    }
    return nullptr;
}

// Searches the whole tree below the main window for all three types, so a second copy of a dialog
// raises the count.
int dialogsOf(const TfrmMain& main)
{
    return static_cast<int>(main.findChildren<TfrmSetup*>().size() + main.findChildren<TfrmResults*>().size() +
                            main.findChildren<TfrmType*>().size());
}

} // namespace

// QTest needs the metatype to carry Dialog in a data column. The macro has to stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(Dialog)

class TestAppWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void noDialogAtStartUp();
    void startUpWorkAfterTheFirstFrame();
    void startUpWorkOfAMinimisedWindow();
    void dialogBuiltOnFirstUseAndKept_data();
    void dialogBuiltOnFirstUseAndKept();
    void commandShowsTheKeptDialog();
    void defaultSetWrittenAsTheBuiltInPictures();
    void secondStartKeepsBuiltInPictures();
};

void TestAppWindows::noDialogAtStartUp()
{
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(!app.windows->setupBuilt());
    QVERIFY(!app.windows->resultsBuilt());
    QVERIFY(!app.windows->typeBuilt());
    // The flags alone would miss a dialog built without being recorded, so the tree is searched as
    // well.
    QCOMPARE(dialogsOf(app.main()), 0);
}

void TestAppWindows::startUpWorkAfterTheFirstFrame()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppWindows windows(dir.path() + QLatin1Char('/'));
    TfrmMain& main = *windows.main;
    // Empty until the first paint, then whether start-up was already complete at that moment; this
    // tells "never painted" apart from "painted too early or too late".
    std::optional<bool> startedAtFirstPaint;
    FilterByEvent watch(&main, QEvent::Paint, [&] {
        // Later paints are ignored, as they may well come after the work is done.
        if (!startedAtFirstPaint)
            startedAtFirstPaint = main.startedUp();
    });
    main.show();
    QVERIFY(waitUntil([&] { return main.startedUp(); }));
    // Has to come before the dereference below, which is undefined on an empty optional.
    QVERIFY(startedAtFirstPaint.has_value());
    QVERIFY(!*startedAtFirstPaint);
    // The work itself was done: the default set is on disk.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("TileSet/Default/Empty.bmp"))));
}

void TestAppWindows::startUpWorkOfAMinimisedWindow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppWindows windows(dir.path() + QLatin1Char('/'));
    // A minimised window may never be painted, so start-up must not wait for a paint alone.
    windows.main->showMinimized();
    QVERIFY(waitUntil([&] { return windows.main->startedUp(); }));
}

void TestAppWindows::dialogBuiltOnFirstUseAndKept_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::newRow("setup") << Dialog::Setup;
    QTest::newRow("results") << Dialog::Results;
    QTest::newRow("type") << Dialog::Type;
}

void TestAppWindows::dialogBuiltOnFirstUseAndKept()
{
    QFETCH(Dialog, dialog);
    StartedApp app;
    QVERIFY(app.ok());
    QDialog* first = asked(app.main(), dialog);
    QVERIFY(first);
    QVERIFY(built(*app.windows, dialog));
    // Shown over the main window, and the only dialog built so far.
    QCOMPARE(first->parentWidget(), &app.main());
    QCOMPARE(dialogsOf(app.main()), 1);
    // Asking again must return the same object, and the count must stay at 1.
    QCOMPARE(asked(app.main(), dialog), first);
    QCOMPARE(dialogsOf(app.main()), 1);
}

void TestAppWindows::commandShowsTheKeptDialog()
{
    StartedApp app;
    QVERIFY(app.ok());
    QList<QWidget*> shown;
    for (int i = 0; i < 2; ++i) {
        // A new script for each round, so the second opening has to be answered in its own right.
        ModalScript script;
        script.then([&](QWidget* modal) {
            shown << modal;
            rejectWindow(modal);
        });
        app.main().action(ToolButton::HighScore)->trigger();
        QVERIFY(script.done());
    }
    // Guards the indexing that follows.
    QCOMPARE(shown.size(), 2);
    QVERIFY(qobject_cast<TfrmResults*>(shown[0]));
    QCOMPARE(shown[1], shown[0]);
    QCOMPARE(shown[0], app.main().resultsDialog());
    // Showing the results must not build the other two dialogs along the way.
    QVERIFY(!app.windows->setupBuilt());
    QVERIFY(!app.windows->typeBuilt());
}

void TestAppWindows::defaultSetWrittenAsTheBuiltInPictures()
{
    // The first start writes the set before any picture is on screen; the
    // files are those the built-in pictures give.
    StartedApp app;
    QVERIFY(app.ok());
    QTemporaryDir reference;
    QVERIFY(reference.isValid());
    const QString referenceFolder = reference.path() + QLatin1Char('/');
    // Writes the built-in pictures with the export function into a separate folder, to compare
    // file by file.
    QVERIFY(exportDefaultTileSet(referenceFolder, builtinTiles()).ok);
    const QDir written(app.file(QStringLiteral("TileSet/Default")));
    const QDir expected(referenceFolder + QStringLiteral("TileSet/Default"));
    for (int n = 0; n < kTileCount; ++n) {
        const QByteArray bytes = readFile(written.filePath(tileFileName(n)));
        // Two empty readings would count as equal below, so a missing or empty picture is caught
        // here.
        QVERIFY2(!bytes.isEmpty(), qPrintable(tileFileName(n)));
        QVERIFY2(bytes == readFile(expected.filePath(tileFileName(n))), qPrintable(tileFileName(n)));
    }
}

void TestAppWindows::secondStartKeepsBuiltInPictures()
{
    StartedApp first;
    QVERIFY(first.ok());
    const QString folder = first.folder();
    // Destroys the first program's windows before the second start uses the folder. The fixture
    // itself stays in scope, because second still works in its folder.
    first.windows.reset();
    StartedApp second(folder);
    QVERIFY(second.ok());
    const QList<QImage> builtin = builtinTiles();
    QCOMPARE(second.main().tiles().size(), kTileCount);
    for (int n = 0; n < kTileCount; ++n) {
        QCOMPARE(second.main().tiles().at(n), builtin.at(n));
        // Equal pixels are not enough: each picture must also still be known as the built-in one
        // of the same index.
        QCOMPARE(second.main().pictureOfTile(n).builtinIndex(), n);
    }
    // A board takes the empty tile's picture.
    QVERIFY(second.startGame(5, 5, 10, 2));
    QVERIFY(second.boardPanel().hasCells());
}

QTEST_MAIN(TestAppWindows)
#include "test_app_windows.moc"
