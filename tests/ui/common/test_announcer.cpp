// SPDX-License-Identifier: GPL-3.0-or-later
// The announcer's voices: each sentence of a turn keeps its own object, and a window shown again repeats nothing.
#include "ui/common/announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

using namespace mirelda;

namespace {

// The voices a reader would find shown, with the name each carries.
QStringList shownSentences(const Announcer& announcer)
{
    QStringList shown;
    for (AnnouncerVoice* voice : announcer.voices())
        if (voice->isVisible())
            shown << QAccessible::queryAccessibleInterface(voice)->text(QAccessible::Name);
    return shown;
}

} // namespace

class TestAnnouncer : public QObject {
    Q_OBJECT

private slots:
    // A winning move says two sentences in one turn; a reader that asks
    // each shown notification for its name afterwards still finds both.
    void sentencesOfOneTurnKeepTheirObjects()
    {
        QWidget window;
        Announcer announcer(&window);
        window.show();
        announcer.say(QStringLiteral("1 szám eltűnt, +5 pont, új pontszám 5. Következő: 1."));
        announcer.say(QStringLiteral("A tábla kiürült, nyertél! Végső pontszám 5, idő 0:00:00."));
        QStringList shown = shownSentences(announcer);
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("1 szám eltűnt, +5 pont, új pontszám 5. Következő: 1."),
                                     QStringLiteral("A tábla kiürült, nyertél! Végső pontszám 5, idő 0:00:00.")}));
        QCOMPARE(announcer.sentence(), QStringLiteral("A tábla kiürült, nyertél! Végső pontszám 5, idő 0:00:00."));
        for (AnnouncerVoice* voice : announcer.voices())
            QCOMPARE(QAccessible::queryAccessibleInterface(voice)->role(), QAccessible::Notification);
    }

    // A dialog's list speaks the player's choice; the next opening of the
    // dialog, whose list is set from code, says nothing of it.
    void staleChoiceNotSpokenAtReopening()
    {
        QDialog dialog;
        auto* list = new QComboBox(&dialog);
        list->addItems({QStringLiteral("Véletlen - 50%"), QStringLiteral("Keret"), QStringLiteral("Sakktábla")});
        (new QVBoxLayout(&dialog))->addWidget(list);
        speakChoices(list);
        Announcer* announcer = dialog.findChild<Announcer*>();
        QVERIFY(announcer);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(shownSentences(*announcer), QStringList{QStringLiteral("Keret")});

        dialog.hide();
        list->setCurrentIndex(0); // the dialog fills its list from code
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(shownSentences(*announcer), QStringList());
        // A choice made now is spoken again.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(shownSentences(*announcer), QStringList{QStringLiteral("Keret")});
    }
};

QTEST_MAIN(TestAnnouncer)
#include "test_announcer.moc"
