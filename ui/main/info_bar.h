// SPDX-License-Identifier: GPL-3.0-or-later
// pInfo: the info bar with the time, name and score fields and the progress gauge.
#pragma once

#include <QWidget>

#include <cstdint>

class QLineEdit;
class QProgressBar;

namespace mirelda {

class InfoBar final : public QWidget {
    Q_OBJECT
public:
    explicit InfoBar(QWidget* parent);

    // The score field's text: locale digit grouping and " pont".
    static QString scoreText(std::int32_t score);
    // The score field shows score and becomes visible.
    void showScore(std::int32_t score);

    QLineEdit* eIdo = nullptr;
    QLineEdit* eNev = nullptr;
    QLineEdit* ePontok = nullptr;
    QProgressBar* gMuvelet = nullptr;

signals:
    // A mouse press on one of the three fields.
    void fieldPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace mirelda
