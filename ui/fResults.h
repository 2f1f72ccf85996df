// The results window: the won games, narrowed, sorted and exported.
#pragma once

#include <QDialog>

namespace mirelda {

class GameFlow;

class TfrmResults : public QDialog {
    Q_OBJECT
public:
    // Reads the results file of flow's program folder at every opening and
    // takes the live level from flow's header.
    explicit TfrmResults(const GameFlow& flow, QWidget* parent = nullptr);
    ~TfrmResults() override;
};

} // namespace mirelda
