// SPDX-License-Identifier: GPL-3.0-or-later
// The shared file dialog: a name in a missing folder is refused and the dialog stays, F1 opens the caller's
// help topic, and Qt's own texts in it are Hungarian where Qt's translation is installed.
#include "app/app_windows.h"
#include "tests/support/fmain_fixture.h"
#include "tests/support/modal.h"
#include "tests/support/results_fixture.h"
#include "ui/common/file_dialog.h"
#include "ui/common/help_window.h"
#include "ui/results/csv_export.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>

#include <functional>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// As a player types a name, folder part included, and presses Save.
void typeAndAccept(QFileDialog* dialog, const QString& name)
{
    // A name that did not arrive is seen by the caller's check of the saved file.
    typeFileName(dialog, name);
    // The call goes through QDialog because accept() is public there and protected in QFileDialog.
    // It is virtual, so QFileDialog's own handling of the typed name still runs.
    static_cast<QDialog*>(dialog)->accept();
}

// The help window on screen, or null.
QWidget* shownHelp()
{
    // A closed help window can live on hidden, so being in this list is not enough: it must also
    // be visible to count.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("mireldaHelpWindow") && w->isVisible())
            return w;
    }
    return nullptr;
}

// The folder serves both as the place to save in and as the program folder. The tests pass
// folder_, where initTestCase() has put a copy of the help file.
FileDialogSetup csvLikeSetup(const QString& folder)
{
    FileDialogSetup setup;
    setup.title = QStringLiteral("Próba");
    setup.objectName = QStringLiteral("dlgSave");
    setup.folder = folder;
    setup.nameFilter = QStringLiteral("CSV fájlok (*.csv)");
    setup.defaultSuffix = QStringLiteral("CSV");
    setup.confirmOverwrite = false;
    setup.programFolder = folder;
    setup.helpContext = kHelpResults;
    return setup;
}

} // namespace

class TestFileDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void missingFolderRefusedDialogStays();
    void savedGameDialogRefusesMissingFolder();
    void cancelReturnsNothing();
    void f1OpensTopicOfCaller_data();
    void f1OpensTopicOfCaller();
    void qtTranslationLoadedWhereInstalled();
    void qtTranslationAbsentFolderLoadsNothing();

private:
    QTemporaryDir dir_;
    QString folder_;
};

void TestFileDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Qt draws its own dialogs from here on. The tests need that, because they look for child
    // widgets by name and type into them, which a dialog of the platform does not offer.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(dir_.isValid());
    // The closing slash lets the tests build a path by plain joining, such as folder_ +
    // "lista.csv".
    folder_ = dir_.path() + QLatin1Char('/');
    const QString help = QFINDTESTDATA("../../../ui/help/Mirelda.hlp");
    QVERIFY(!help.isEmpty());
    QVERIFY(QFile::copy(help, folder_ + QStringLiteral("Mirelda.hlp")));
}

void TestFileDialog::cleanup()
{
    // This runs after a failed test too. A check that fails while the help is up leaves its
    // function early, and shownHelp() would otherwise still find the window in the next test.
    if (QWidget* help = shownHelp())
        help->close();
}

void TestFileDialog::missingFolderRefusedDialogStays()
{
    QWidget owner;
    owner.show();
    // Both stay null if their handler never runs, which the checks at the end catch. They are only
    // compared after runFileDialog() returns, since the dialog may no longer exist by then.
    QFileDialog* first = nullptr;
    QFileDialog* second = nullptr;
    QString warningCaption;
    QString warningText;
    // Each handler is set before the step that leads to its window, so that it is waiting when the
    // window comes up. The chain is: runFileDialog() opens the dialog, "nincs/lista.csv" brings up
    // the box, the OK click leads back to the dialog, and "lista.csv" ends it.
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        first = dialog;
        // The box comes over the dialog; once answered, the same dialog is
        // back and takes a name in a folder that exists.
        whenModal<QMessageBox>([&](QMessageBox* box) {
            warningCaption = box->windowTitle();
            warningText = box->text();
            whenModal<QFileDialog>([&](QFileDialog* again) {
                second = again;
                typeAndAccept(again, QStringLiteral("lista.csv"));
            });
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == QLatin1String("OK"))
                    button->click();
            }
        });
        typeAndAccept(dialog, QStringLiteral("nincs/lista.csv"));
    });
    const QString chosen = runFileDialog(&owner, csvLikeSetup(folder_));
    QVERIFY(first);
    QCOMPARE(second, first);
    QCOMPARE(warningCaption, QStringLiteral("Figyelmeztetés"));
    // The box shows the CR break as a line break.
    QCOMPARE(
        warningText,
        QStringLiteral("A mappa nem létezik:\n%1").arg(QDir::toNativeSeparators(folder_ + QStringLiteral("nincs"))));
    QCOMPARE(chosen, folder_ + QStringLiteral("lista.csv"));
    QVERIFY(!QFileInfo::exists(folder_ + QStringLiteral("nincs")));
}

void TestFileDialog::savedGameDialogRefusesMissingFolder()
{
    // The main window's saved-game dialog goes through the same loop.
    StartedApp app;
    QVERIFY(app.ok());
    // The handlers below wait for a QFileDialog widget and fill in its name box, so the program
    // must not use the platform's dialog.
    app.main().setNativeFileDialogs(false);
    QFileDialog* first = nullptr;
    QFileDialog* second = nullptr;
    QString warningText;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        first = dialog;
        whenModal<QMessageBox>([&](QMessageBox* box) {
            warningText = box->text();
            whenModal<QFileDialog>([&](QFileDialog* again) {
                second = again;
                typeAndAccept(again, QStringLiteral("allas.mrd"));
            });
            box->accept();
        });
        typeAndAccept(dialog, QStringLiteral("nincs/allas.mrd"));
    });
    const QString chosen = app.main().requests().askSaveFileName(app.folder(), QString());
    QVERIFY(first);
    QCOMPARE(second, first);
    QCOMPARE(warningText, QStringLiteral("A mappa nem létezik:\n%1")
                              .arg(QDir::toNativeSeparators(app.folder() + QStringLiteral("nincs"))));
    QCOMPARE(chosen, app.folder() + QStringLiteral("allas.mrd"));
}

void TestFileDialog::cancelReturnsNothing()
{
    // A file dialog may move the process's working folder, which would change what relative paths
    // mean afterwards, so the test compares it before and after.
    const QString before = QDir::currentPath();
    whenModal<QFileDialog>([](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    QCOMPARE(runFileDialog(nullptr, csvLikeSetup(folder_)), QString());
    QCOMPARE(QDir::currentPath(), before);
}

void TestFileDialog::f1OpensTopicOfCaller_data()
{
    // The first column picks which dialog f1OpensTopicOfCaller() opens, the second is the topic
    // number expected as the fragment of the help page's address. Saving and opening share one
    // topic.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("context");
    QTest::newRow("save a game") << "save" << kHelpOpenSave;
    QTest::newRow("open a game") << "open" << kHelpOpenSave;
    QTest::newRow("CSV export") << "csv" << kHelpResults;
}

void TestFileDialog::f1OpensTopicOfCaller()
{
    QFETCH(QString, dialog);
    QFETCH(int, context);
    StartedApp app;
    QVERIFY(app.ok());
    QVERIFY(QFile::copy(folder_ + QStringLiteral("Mirelda.hlp"), app.file(QStringLiteral("Mirelda.hlp"))));
    app.main().setNativeFileDialogs(false);

    QString fragment;
    bool helpShown = false;
    bool dialogStillOpen = false;
    whenModal<QFileDialog>([&](QFileDialog* shown) {
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        // As for a player: the dialog is the active window, the key goes to its name box.
        QApplication::setActiveWindow(shown);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QTest::keyClick(edit, Qt::Key_F1);
        // keyClick() delivers the key before it returns, so the help is looked for at once. This
        // relies on the help being opened without a nested event loop, which would hold control
        // until the help was closed.
        if (QWidget* help = shownHelp()) {
            helpShown = true;
            if (auto* browser = help->findChild<QTextBrowser*>())
                fragment = browser->source().fragment();
            help->close();
        }
        // Read after the help is closed and before reject(), so it tells whether the dialog
        // outlived F1 and the help.
        dialogStillOpen = shown->isVisible();
        static_cast<QDialog*>(shown)->reject();
    });
    QString chosen;
    if (dialog == QLatin1String("save"))
        chosen = app.main().requests().askSaveFileName(app.folder(), app.folder() + QStringLiteral("x.mrd"));
    else if (dialog == QLatin1String("open"))
        chosen = app.main().requests().askOpenFileName(app.folder());
    else
        chosen = askCsvFileName(&app.main(), app.folder());
    // The handler collects these values and they are checked here, since a failed QVERIFY inside
    // the lambda would leave only the lambda and not the test.
    QVERIFY(helpShown);
    QCOMPARE(fragment, QString::number(context));
    QVERIFY(dialogStillOpen);
    QCOMPARE(chosen, QString());
}

void TestFileDialog::qtTranslationLoadedWhereInstalled()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QVERIFY2(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("qtbase_hu.qm"))),
             "Qt's Hungarian translation is missing: scripts/setup.sh installs it");
    QTranslator translator;
    QVERIFY(loadQtTranslation(translator, folder));
    // The translator has to be in place before the dialog is built, because the dialog takes its
    // texts while it is set up.
    QVERIFY(QCoreApplication::installTranslator(&translator));

    // What the player sees in a file dialog.
    QFileDialog dialog(nullptr, QStringLiteral("Próba"), folder_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    QVERIFY(cancel);
    // The texts are copied out while the translator is installed: removing it tells open widgets
    // that the language changed, and they fetch their texts again.
    const QString cancelText = cancel->text();
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn);
    const QString lookInText = lookIn->text();
    dialog.hide();
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(cancelText, QStringLiteral("Mégse"));
    QVERIFY2(!lookInText.contains(QLatin1String("Look in")), qPrintable(lookInText));
}

void TestFileDialog::qtTranslationAbsentFolderLoadsNothing()
{
    // The folder exists but holds no translation file. The function must answer false and leave
    // the translator without entries.
    QTemporaryDir empty;
    QTranslator translator;
    QVERIFY(!loadQtTranslation(translator, empty.path()));
    QVERIFY(translator.isEmpty());
}

QTEST_MAIN(TestFileDialog)
#include "test_file_dialog.moc"
