// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' dialog answerers close their window when one of their checks fails, so that test fails instead of waiting.
#include "tests/support/modal.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <cstring>

using namespace mirelda::test;

namespace {

const char* const kFailingSwitch = "--failing-answers";

} // namespace

// Run in a child process: each case fails inside the answer of a modal
// window, before the answer closes it. Each must end its test, not wait.
class FailingAnswers : public QObject {
    Q_OBJECT
private slots:
    void checkFailsInWhenModal()
    {
        whenModal<QMessageBox>([](QMessageBox* box) {
            QCOMPARE(box->text(), QStringLiteral("another text"));
            box->accept();
        });
        QMessageBox::question(nullptr, QStringLiteral("Kérdés"), QStringLiteral("Biztos?"));
    }

    void checkFailsInScriptStep()
    {
        ModalScript script;
        script.then([](QWidget* modal) {
            QVERIFY(modal->windowTitle() == QStringLiteral("another title"));
            rejectWindow(modal);
        });
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Párbeszéd"));
        dialog.exec();
    }

    void otherWindowThanAwaited()
    {
        whenModal<QFileDialog>([](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->accept(); }, 200);
        QMessageBox::information(nullptr, QStringLiteral("Hiba"), QStringLiteral("Váratlan"));
    }
};

class TestModalAnswers : public QObject {
    Q_OBJECT
private slots:
    void failedCheckEndsItsTest()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFailingSwitch)});
        QVERIFY(child.waitForStarted());
        // A bound for a hang only: the cases take well under a second.
        const bool finished = child.waitForFinished(120000);
        if (!finished) {
            child.kill();
            child.waitForFinished();
        }
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(finished, qPrintable(QStringLiteral("an answered window kept its test waiting:\n") + output));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 3);
        for (const char* name : {"checkFailsInWhenModal", "checkFailsInScriptStep", "otherWindowThanAwaited"})
            QVERIFY2(output.contains(QStringLiteral("FAIL!  : FailingAnswers::") + QString::fromLatin1(name)),
                     qPrintable(output));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kFailingSwitch) == 0) {
        FailingAnswers failing;
        return QTest::qExec(&failing, 1, argv);
    }
    TestModalAnswers test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_modal_answers.moc"
