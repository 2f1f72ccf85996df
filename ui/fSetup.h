// The setup dialog: level, board, scoring and tile set, applied to the live settings.
#pragma once

#include <QDialog>

#include <functional>

namespace mirelda {

class GameFlow;

class TfrmSetup : public QDialog {
    Q_OBJECT
public:
    // loadTileSet replaces the main window's tile pictures with the named set.
    TfrmSetup(GameFlow& flow, std::function<void(const QString&)> loadTileSet,
              QWidget* parent = nullptr);
    ~TfrmSetup() override;
};

} // namespace mirelda
