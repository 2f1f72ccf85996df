// SPDX-License-Identifier: GPL-3.0-or-later
// Modal windows in widget tests: answered in order from a timer, waited for one at a time, and bounded waits.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace mirelda::test {

// What a test saw of one modal window.
struct SeenModal {
    QString className;
    QString title;
    QString text; // a message box's text or an input box's label; "\r" shown as "\n"
};

inline SeenModal describeModal(QWidget* modal)
{
    SeenModal seen;
    if (!modal)
        return seen;
    seen.className = QString::fromLatin1(modal->metaObject()->className());
    seen.title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        seen.text = box->text();
    else if (auto* input = qobject_cast<QInputDialog*>(modal))
        seen.text = input->labelText();
    return seen;
}

// Closes a modal window the way its Esc key would.
inline void rejectWindow(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else if (modal)
        modal->close();
}

// Rejects the window when the answer that had it left it open because one of
// its checks failed: a failed QVERIFY returns from the answer before its own
// accept(), and the window would otherwise keep the test waiting until the
// time-out. An answer that leaves its window open on purpose, for a later
// wait to answer, keeps it while its test still passes.
class CloseOnFailure {
public:
    explicit CloseOnFailure(QWidget* modal) : modal_(modal) {}
    CloseOnFailure(const CloseOnFailure&) = delete;
    CloseOnFailure& operator=(const CloseOnFailure&) = delete;
    ~CloseOnFailure()
    {
        if (modal_ && modal_->isVisible() && QTest::currentTestFailed())
            rejectWindow(modal_);
    }

private:
    QPointer<QWidget> modal_;
};

// Answers the modal windows that open while a test runs, one step per
// window, in the order they appear. A step runs from the event loop (never
// inside the timer), so it may itself open further windows, which the next
// steps answer. A window that appears when no step is left is refused and
// listed in unexpected(), so a test can fail but never hang. Keep one
// script alive at a time: each refuses what it has no step for.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit ModalScript(QObject* parent = nullptr) : QObject(parent)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
    }

    ModalScript& then(Step step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }

    int pending() const { return static_cast<int>(steps_.size()) + (queued_ ? 1 : 0); }
    bool done() const { return steps_.isEmpty() && !queued_ && active_.isEmpty(); }
    const QList<SeenModal>& seen() const { return seen_; }
    const QList<SeenModal>& unexpected() const { return unexpected_; }
    QStringList seenTexts() const
    {
        QStringList texts;
        for (const SeenModal& s : seen_)
            texts << s.text;
        return texts;
    }

private:
    void tick()
    {
        if (queued_)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        // A window a running step is answering is that step's business.
        if (!modal || active_.contains(modal))
            return;
        if (steps_.isEmpty()) {
            unexpected_ << describeModal(modal);
            rejectWindow(modal);
            return;
        }
        Step step = steps_.takeFirst();
        seen_ << describeModal(modal);
        queued_ = true;
        QPointer<QWidget> target(modal);
        QMetaObject::invokeMethod(
            this,
            [this, step = std::move(step), target] {
                queued_ = false;
                if (!target)
                    return;
                // Steps nest like the windows they answer.
                active_.push_back(target);
                {
                    const CloseOnFailure guard(target);
                    step(target);
                }
                active_.removeLast();
            },
            Qt::QueuedConnection);
    }

    QTimer timer_;
    QList<Step> steps_;
    QList<SeenModal> seen_;
    QList<SeenModal> unexpected_;
    QList<QPointer<QWidget>> active_;
    bool queued_ = false;
};

inline QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Clicks the button whose text, mnemonics left out, is text.
inline ModalScript::Step clickButton(const QString& text)
{
    return [text](QWidget* modal) {
        const auto buttons = modal->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons) {
            if (withoutMnemonic(button->text()) == withoutMnemonic(text)) {
                button->click();
                return;
            }
        }
        rejectWindow(modal);
    };
}

inline ModalScript::Step acceptInput(const QString& text)
{
    return [text](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        if (!input) {
            rejectWindow(modal);
            return;
        }
        input->setTextValue(text);
        input->accept();
    };
}

inline ModalScript::Step rejectModal()
{
    return [](QWidget* modal) { rejectWindow(modal); };
}

// Types name into a file dialog's name box as a player's keys arrive: the box
// focused, the proposed name replaced. Whether the window was activated, and
// so the box focused, before an answer runs depends on how busy the machine
// is, and selectFile() leaves a focused box as it is; typing does the same
// every time. True when the box then holds name.
inline bool typeFileName(QFileDialog* dialog, const QString& name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return false;
    QApplication::setActiveWindow(dialog);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, name);
    return edit->text() == name;
}

// Types path into a file dialog and accepts it as its OK button would.
inline ModalScript::Step chooseFile(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            rejectWindow(modal);
            return;
        }
        dialog->selectFile(path);
        // selectFile leaves a focused name field as it is; type the name there.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(path).fileName());
        // QFileDialog keeps its accept() protected; QDialog's is the same call.
        static_cast<QDialog*>(dialog)->accept();
    };
}

// Runs inspect on the window, then answer.
inline ModalScript::Step inspectThen(std::function<void(QWidget*)> inspect, ModalScript::Step answer)
{
    return [inspect = std::move(inspect), answer = std::move(answer)](QWidget* modal) {
        inspect(modal);
        answer(modal);
    };
}

// Lets events run until condition holds or timeoutMs passed; true when it held.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The test function and data row running now, to tell when a test has ended.
inline QString runningTest()
{
    return QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('/') +
           QString::fromLatin1(QTest::currentDataTag());
}

template <class W>
struct ModalWait {
    std::function<void(W*)> action;
    QString test; // the test that waits
    QDeadlineTimer deadline;
};

// One look for the window at the next turn of the event loop, and the next
// look scheduled when it is not there yet.
template <class W>
void lookForModal(std::shared_ptr<ModalWait<W>> wait)
{
    QTimer::singleShot(5, qApp, [wait = std::move(wait)]() mutable {
        const char* const what = W::staticMetaObject.className();
        if (runningTest() != wait->test) {
            QTest::qFail(qPrintable(QStringLiteral("whenModal: %1 ended before its %2 appeared")
                                        .arg(wait->test, QString::fromLatin1(what))),
                         __FILE__, __LINE__);
            return;
        }
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            const CloseOnFailure guard(w);
            wait->action(w);
            return;
        }
        if (wait->deadline.hasExpired()) {
            QTest::qFail(
                qPrintable(QStringLiteral("whenModal: the expected %1 never appeared").arg(QString::fromLatin1(what))),
                __FILE__, __LINE__);
            // Whatever window came instead would keep the test waiting.
            rejectWindow(QApplication::activeModalWidget());
            return;
        }
        lookForModal<W>(std::move(wait));
    });
}

// Runs action on the first modal widget of type W once it is shown. The
// test fails when none is shown within timeoutMs, or when the test that
// asked for it ends first; the action, which may hold that test's locals,
// then never runs.
template <class W>
void whenModal(std::function<void(W*)> action, int timeoutMs = 10000)
{
    lookForModal<W>(
        std::make_shared<ModalWait<W>>(ModalWait<W>{std::move(action), runningTest(), QDeadlineTimer(timeoutMs)}));
}

} // namespace mirelda::test
