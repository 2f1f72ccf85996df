// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' writes on a disk that refuses them: leaving the main window
// after the settings could not be written, a start-up whose Default tile set
// cannot be written out, and the results list's CSV export. Each shows one
// "Hiba" box, keeps the old file, and the program can still be left.
#include "tests/support/failing_disk.h"
#include "tests/support/form_controls.h"
#include "tests/support/fmain_fixture.h"
#include "ui/results/csv_export.h"
#include "ui/results/fResults.h"
#include "tests/support/results_fixture.h"
#include "ui/results/results_model.h"
#include "files/settings_file.h"
#include "files/tile_set.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

enum class Leaving { ExitButton, Escape, CloseBox };

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

int boxesTitled(const ModalScript& script, const QString& title)
{
    int n = 0;
    for (const SeenModal& seen : script.seen())
        n += seen.title == title ? 1 : 0;
    return n;
}

// Lifts the size limit, then answers with answer: the box is up, so the
// write it reports is over.
ModalScript::Step liftThen(std::optional<FileSizeLimit>& limit, ModalScript::Step answer)
{
    return inspectThen([&limit](QWidget*) { limit.reset(); }, std::move(answer));
}

// Runs action on the first message box whose text starts with prefix, once
// it is shown; checks at each turn of the event loop for a bounded time,
// and stops waiting when context goes.
void whenBox(QObject* context, const QString& prefix, std::function<void(QMessageBox*)> action, int turns = 1000)
{
    QTimer::singleShot(5, context, [context, prefix, action = std::move(action), turns]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && box->text().startsWith(prefix)) {
            action(box);
            return;
        }
        if (turns > 0)
            whenBox(context, prefix, std::move(action), turns - 1);
    });
}

const QByteArray kOldSettings = "; saj\xE1t\r\n[Jatek]\r\nSkin=Default\r\nTipus=2\r\n[Idegen]\r\nKulcs=1\r\n";
const QByteArray kEditedTile = "BM a picture the player drew";
const QByteArray kOldList = "r\xE9gi lista\r\n";

void addEveryFaultRow()
{
    for (DiskFault fault :
         {DiskFault::FolderInPlace, DiskFault::FileSizeLimit, DiskFault::FullDevice, DiskFault::ReadOnlyFolder})
        QTest::newRow(qPrintable(faultName(fault))) << fault;
}

} // namespace

Q_DECLARE_METATYPE(Leaving)

class TestFailingWritersUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The settings cannot be written when the player leaves: one error box,
    // and the main window closes all the same, by every way out.
    void leavingAfterFailedSettings_data()
    {
        QTest::addColumn<Leaving>("way");
        QTest::addColumn<DiskFault>("fault");
        QTest::addColumn<bool>("inGame");
        for (DiskFault fault :
             {DiskFault::FolderInPlace, DiskFault::FileSizeLimit, DiskFault::FullDevice, DiskFault::ReadOnlyFolder}) {
            const QByteArray name = faultName(fault).toLatin1();
            QTest::addRow("exit button, %s", name.constData()) << Leaving::ExitButton << fault << false;
            QTest::addRow("Esc, %s", name.constData()) << Leaving::Escape << fault << false;
            QTest::addRow("close box, %s", name.constData()) << Leaving::CloseBox << fault << false;
            QTest::addRow("exit button in a game, %s", name.constData()) << Leaving::ExitButton << fault << true;
            QTest::addRow("close box in a game, %s", name.constData()) << Leaving::CloseBox << fault << true;
        }
    }
    void leavingAfterFailedSettings()
    {
        QFETCH(Leaving, way);
        QFETCH(DiskFault, fault);
        QFETCH(bool, inGame);
        StartedApp app;
        QVERIFY(app.ok());
        if (inGame)
            QVERIFY(app.startGame(5, 5, 10, 1));
        const QString ini = app.file(QString::fromLatin1(kSettingsFileName));
        writeBytes(ini, kOldSettings);
        StagedFault staged(fault, ini, app.dir.path());
        MIRELDA_MEET_FAULT(staged);
        QVERIFY(staged.stage());

        std::optional<FileSizeLimit> limit;
        ModalScript script;
        // The exit command offers the save before it writes; the close writes first.
        if (inGame && way != Leaving::CloseBox)
            script.then(clickButton(QStringLiteral("&Nem")));
        script.then(liftThen(limit, clickButton(QStringLiteral("OK"))));
        if (inGame && way == Leaving::CloseBox)
            script.then(clickButton(QStringLiteral("&Nem")));
        if (fault == DiskFault::FileSizeLimit)
            limit.emplace(16);
        switch (way) {
        case Leaving::ExitButton:
            app.main().action(ToolButton::Exit)->trigger();
            break;
        case Leaving::Escape:
            QTest::keyClick(&app.main(), Qt::Key_Escape);
            break;
        case Leaving::CloseBox:
            QVERIFY(app.main().close());
            break;
        }
        limit.reset();

        QVERIFY(script.done());
        QVERIFY(script.unexpected().isEmpty());
        QCOMPARE(script.seen().size(), inGame ? 2 : 1);
        QCOMPARE(boxesTitled(script, QStringLiteral("Hiba")), 1);
        for (const SeenModal& seen : script.seen()) {
            if (seen.title == QLatin1String("Hiba"))
                QVERIFY2(seen.text.contains(QDir::toNativeSeparators(ini)), qPrintable(seen.text));
        }
        QVERIFY(!app.main().isVisible());
        QVERIFY(staged.obstacleStands());
        if (fault != DiskFault::FolderInPlace && fault != DiskFault::FullDevice)
            QCOMPARE(readBytes(ini), kOldSettings);
    }

    // The Default set cannot be written out at start-up: one error box
    // naming the picture, the player's own pictures untouched, and the
    // window starts and can be left as usual.
    void startUpExportFails_data()
    {
        QTest::addColumn<DiskFault>("fault");
        addEveryFaultRow();
    }
    void startUpExportFails()
    {
        QFETCH(DiskFault, fault);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + QLatin1Char('/');
        const QString tiles = folder + QStringLiteral("TileSet/Default/");
        const QString empty = tiles + tileFileName(16);
        writeBytes(tiles + tileFileName(5), kEditedTile);
        StagedFault staged(fault, empty, dir.path());
        MIRELDA_MEET_FAULT(staged);
        QVERIFY(staged.stage());
        const QStringList entries = folderEntries(tiles);

        std::optional<FileSizeLimit> limit;
        ModalScript script;
        script.then(liftThen(limit, clickButton(QStringLiteral("OK"))));
        {
            AppWindows windows(folder);
            windows.main->setNativeFileDialogs(false);
            if (fault == DiskFault::FileSizeLimit)
                limit.emplace(16);
            windows.main->show();
            QVERIFY(waitUntil([&] { return windows.main->startedUp() && script.done(); }));
            limit.reset();

            QVERIFY(script.unexpected().isEmpty());
            QCOMPARE(script.seen().size(), 1);
            QCOMPARE(script.seen().first().title, QStringLiteral("Hiba"));
            QVERIFY2(script.seen().first().text.contains(QDir::toNativeSeparators(empty)),
                     qPrintable(script.seen().first().text));
            QCOMPARE(readBytes(tiles + tileFileName(5)), kEditedTile);
            QVERIFY(staged.obstacleStands());
            // The export stops at the picture it could not write.
            QCOMPARE(folderEntries(tiles), entries);
            QCOMPARE(windows.main->flow().state(), GameState::NoGame);

            ModalScript nothingAsked;
            windows.main->action(ToolButton::Exit)->trigger();
            QVERIFY(nothingAsked.unexpected().isEmpty());
            QVERIFY(!windows.main->isVisible());
            QVERIFY(QFileInfo(folder + QString::fromLatin1(kSettingsFileName)).isFile());
        }
    }

    // The CSV export cannot write its file: after the overwrite question
    // one error box, the old list file untouched, the list still usable.
    // (A folder of that name cannot be chosen in the dialog: it opens it.)
    void csvExportFails_data()
    {
        QTest::addColumn<DiskFault>("fault");
        for (DiskFault fault : {DiskFault::FileSizeLimit, DiskFault::FullDevice, DiskFault::ReadOnlyFolder})
            QTest::newRow(qPrintable(faultName(fault))) << fault;
    }
    void csvExportFails()
    {
        QFETCH(DiskFault, fault);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + QLatin1Char('/');
        const QString csv = folder + QString::fromLatin1(kCsvFileName);
        writeResultsFile(folder, {HandRecord(), HandRecord().name("Masik")});
        writeBytes(csv, kOldList);
        StagedFault staged(fault, csv, dir.path());
        MIRELDA_MEET_FAULT(staged);
        QVERIFY(staged.stage());
        const QStringList entries = folderEntries(folder);

        FlowBed flow(folder);
        flow.flow.header().Szint = 2; // the list shows the live level's games
        TfrmResults win(flow.flow);
        win.show();
        win.resize(1400, 600);
        QCoreApplication::processEvents();

        // The results window is modal itself, so each answer waits for its
        // own window: the dialog, then the boxes told apart by their text.
        QObject answers; // ends the waits that are left when the case ends
        std::optional<FileSizeLimit> limit;
        bool chosen = false;
        int questions = 0;
        QStringList errors;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            chosen = true;
            chooseFile(csv)(dialog);
        });
        whenBox(&answers, QStringLiteral("A fájl létezik! Felülírható?"), [&](QMessageBox* box) {
            ++questions;
            if (fault == DiskFault::FileSizeLimit)
                limit.emplace(16);
            clickButton(QStringLiteral("&Igen"))(box);
        });
        whenBox(&answers, QStringLiteral("A lista mentése nem sikerült."), [&](QMessageBox* box) {
            limit.reset();
            errors << box->windowTitle() + QLatin1Char('|') + box->text();
            clickButton(QStringLiteral("OK"))(box);
        });
        child<QPushButton>(win, "btSave")->click();
        limit.reset();

        QVERIFY(chosen);
        QCOMPARE(questions, 1);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().startsWith(QStringLiteral("Hiba|")));
        QVERIFY2(errors.first().contains(QDir::toNativeSeparators(csv)), qPrintable(errors.first()));
        QVERIFY(staged.obstacleStands());
        if (fault != DiskFault::FullDevice)
            QCOMPARE(readBytes(csv), kOldList);
        QCOMPARE(folderEntries(folder), entries);
        // The list goes on working.
        QVERIFY(win.isVisible());
        QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 2);
    }

    // A folder where the list file should go: the write is refused and the
    // folder stays as it was.
    void csvFileNotWrittenOverFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString csv = dir.filePath(QString::fromLatin1(kCsvFileName));
        StagedFault staged(DiskFault::FolderInPlace, csv, dir.path());
        QVERIFY(staged.stage());
        const FileResult result = writeCsvFile(csv, "fejl\xE9"
                                                    "c\r\n");
        QVERIFY(!result.ok);
        const QStringList parts = result.message.split(QLatin1Char('\r'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), QStringLiteral("A lista mentése nem sikerült."));
        QCOMPARE(parts.at(1), QDir::toNativeSeparators(csv));
        QVERIFY(staged.obstacleStands());
        QCOMPARE(folderEntries(dir.path()), QStringList{QString::fromLatin1(kCsvFileName)});
    }
};

QTEST_MAIN(TestFailingWritersUi)
#include "test_failing_writers.moc"
