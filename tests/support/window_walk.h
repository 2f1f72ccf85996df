// SPDX-License-Identifier: GPL-3.0-or-later
// Running a check over a window on each page of its page controls, and over a dialog shown for it.
#pragma once

#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <functional>

namespace mirelda::test {

// Runs check on window once per page of each page control it holds (once
// when it holds none), stopping at the first failure; page 0 is shown after.
inline void onEveryPage(QWidget& window, const std::function<void(QWidget&)>& check)
{
    const QList<QTabWidget*> controls = window.findChildren<QTabWidget*>();
    if (controls.isEmpty()) {
        check(window);
        return;
    }
    for (QTabWidget* pages : controls) {
        for (int i = 0; i < pages->count() && !QTest::currentTestFailed(); ++i) {
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            check(window);
        }
        pages->setCurrentIndex(0);
    }
}

// Shows a window the program shows modally, runs check on every page, and
// hides it again whatever the check found.
inline void checkShown(QWidget& window, const std::function<void(QWidget&)>& check)
{
    window.show();
    if (QTest::qWaitForWindowExposed(&window)) {
        QCoreApplication::processEvents();
        onEveryPage(window, check);
    } else {
        QTest::qFail("the window was never shown", __FILE__, __LINE__);
    }
    window.hide();
}

} // namespace mirelda::test
