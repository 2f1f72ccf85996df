// SPDX-License-Identifier: GPL-3.0-or-later
// The window the game flow talks to, faked: it records every request and answers modal ones from a script.
#pragma once

#include "control/gameui.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

namespace mirelda::test {

inline QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmation");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Plain:
        return QStringLiteral("Plain");
    }
    return QStringLiteral("?");
}

inline QString buttonName(ToolButton b)
{
    static const char* const names[] = {"New",  "Pause",     "Stop",  "Hint", "Resize", "Open",
                                        "Save", "HighScore", "Setup", "Exit", "Help"};
    // A command added to ToolButton needs its name here as well.
    static_assert(std::size(names) == kToolButtonCount);
    return QString::fromLatin1(names[static_cast<int>(b)]);
}

struct Message {
    MessageKind kind;
    QString text;
    MessageButtons buttons;
};

// Logs every request with its exact text and answers modal ones from a script.
// A modal request with no scripted answer left is listed in unexpected and
// gets the default answer: no type, an empty name or file name, and
// defaultAnswer to a Yes/No question. A test that asks nothing of the window
// scripts nothing and never looks. The display state starts as a freshly
// built window has it: every button on, the info fields shown, the panels
// shown and the pause label hidden.
class RecordingUi final : public GameUi {
public:
    QStringList log;
    QList<Message> messages;
    QStringList unexpected; // modal requests that found no scripted answer

    std::deque<std::optional<int>> typeAnswers;
    std::deque<QString> nameAnswers;
    std::deque<bool> questionAnswers; // Yes/No boxes only; OK boxes need none
    bool defaultAnswer = false;       // to a Yes/No box with no scripted answer left
    std::deque<QString> saveAnswers;
    std::deque<QString> openAnswers;

    // Run at every modal request (its log line given) before it is answered.
    std::function<void(const QString&)> onModal;
    std::function<void()> onProcessEvents;
    std::function<void()> onRelayout;

    std::map<ToolButton, bool> enabled;
    bool toolbarEnabled = true;
    bool talonEnabled = true;
    int pauseImage = kPauseImage;
    QString pauseHint;
    QString nameText;
    QString timeText;
    bool nameVisible = true;
    bool timeVisible = true;
    bool scoreVisible = true;
    bool pauseLabelVisible = false;
    bool panelsVisible = true;
    int resultsShown = 0;
    int setupShown = 0;
    int quits = 0;
    int relayouts = 0;
    QString lastSaveFolder;
    QString lastProposed;
    QString lastOpenFolder;

    RecordingUi()
    {
        for (int b = 0; b < kToolButtonCount; ++b)
            enabled[static_cast<ToolButton>(b)] = true;
    }

    void clearLog()
    {
        log.clear();
        messages.clear();
    }
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& line : log)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }
    int indexOf(const QString& prefix, int from = 0) const
    {
        for (int i = from; i < log.size(); ++i)
            if (log[i].startsWith(prefix))
                return i;
        return -1;
    }

    std::optional<int> chooseGameType(int currentTipus) override
    {
        modal(QStringLiteral("chooseGameType %1").arg(currentTipus));
        if (typeAnswers.empty()) {
            unexpected << QStringLiteral("chooseGameType");
            return std::nullopt;
        }
        const auto answer = typeAnswers.front();
        typeAnswers.pop_front();
        return answer;
    }
    QString promptPlayerName() override
    {
        modal(QStringLiteral("askPlayerName"));
        return take(nameAnswers, QStringLiteral("askPlayerName"));
    }
    bool message(MessageKind kind, const QString& text, MessageButtons buttons) override
    {
        messages.push_back({kind, text, buttons});
        modal(QStringLiteral("message %1 %2 %3")
                  .arg(kindName(kind), buttons == MessageButtons::Ok ? QStringLiteral("Ok") : QStringLiteral("YesNo"),
                       text));
        if (buttons == MessageButtons::Ok)
            return true;
        if (questionAnswers.empty()) {
            unexpected << QStringLiteral("message ") + text;
            return defaultAnswer;
        }
        const bool answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }
    void showResults() override
    {
        ++resultsShown;
        modal(QStringLiteral("showResults"));
    }
    void showSetup() override
    {
        ++setupShown;
        modal(QStringLiteral("showSetup"));
    }
    QString askSaveFileName(const QString& folder, const QString& proposedPath) override
    {
        lastSaveFolder = folder;
        lastProposed = proposedPath;
        modal(QStringLiteral("askSaveFileName"));
        return take(saveAnswers, QStringLiteral("askSaveFileName"));
    }
    QString askOpenFileName(const QString& folder) override
    {
        lastOpenFolder = folder;
        modal(QStringLiteral("askOpenFileName"));
        return take(openAnswers, QStringLiteral("askOpenFileName"));
    }
    void showHelp(int context) override { log << QStringLiteral("showHelp %1").arg(context); }
    void quitProgram() override
    {
        ++quits;
        log << QStringLiteral("quitProgram");
    }

    void setButtonEnabled(ToolButton button, bool on) override
    {
        enabled[button] = on;
        log << QStringLiteral("enable %1 %2").arg(buttonName(button)).arg(on);
    }
    void setToolbarEnabled(bool on) override
    {
        toolbarEnabled = on;
        log << QStringLiteral("toolbar %1").arg(on);
    }
    void setTalonPanelEnabled(bool on) override
    {
        talonEnabled = on;
        log << QStringLiteral("talonPanel %1").arg(on);
    }
    void setPauseButton(int image, const QString& hint) override
    {
        pauseImage = image;
        pauseHint = hint;
        log << QStringLiteral("pauseButton %1 %2").arg(image).arg(hint);
    }
    void setNameText(const QString& name) override
    {
        nameText = name;
        log << QStringLiteral("nameText ") + name;
    }
    void setTimeText(const QString& text) override
    {
        timeText = text;
        log << QStringLiteral("timeText ") + text;
    }
    void setNameFieldVisible(bool on) override
    {
        nameVisible = on;
        log << QStringLiteral("nameField %1").arg(on);
    }
    void setTimeFieldVisible(bool on) override
    {
        timeVisible = on;
        log << QStringLiteral("timeField %1").arg(on);
    }
    void setScoreFieldVisible(bool on) override
    {
        scoreVisible = on;
        log << QStringLiteral("scoreField %1").arg(on);
    }
    void setPauseLabelVisible(bool on) override
    {
        pauseLabelVisible = on;
        log << QStringLiteral("pauseLabel %1").arg(on);
    }
    void setBoardPanelsVisible(bool on) override
    {
        panelsVisible = on;
        log << QStringLiteral("panels %1").arg(on);
    }
    void relayoutBoard() override
    {
        ++relayouts;
        log << QStringLiteral("relayout");
        if (onRelayout)
            onRelayout();
    }
    // The sentences for the screen reader, kept apart from the log.
    QStringList spoken;
    void announce(const QString& sentence) override { spoken << sentence; }

    void processEvents() override
    {
        log << QStringLiteral("processEvents");
        if (onProcessEvents)
            onProcessEvents();
    }

private:
    void modal(const QString& line)
    {
        log << line;
        if (onModal)
            onModal(line);
    }
    QString take(std::deque<QString>& script, const QString& what)
    {
        if (script.empty()) {
            unexpected << what;
            return {};
        }
        QString answer = script.front();
        script.pop_front();
        return answer;
    }
};

} // namespace mirelda::test
