// SPDX-License-Identifier: GPL-3.0-or-later
// The setup dialog: level, board, scoring and tile set, applied to the live settings.
#pragma once

#include "files/settings.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTabWidget;

namespace mirelda {

class GameFlow;
class NumberField;

// Edits a working copy of the live settings; only Apply and OK copy it back,
// load the chosen tile set and write the settings file. Every opening reloads
// the controls from the live settings.
class TfrmSetup : public QDialog {
    Q_OBJECT
public:
    // loadTileSet replaces the main window's tile pictures with the named set.
    TfrmSetup(GameFlow& flow, std::function<void(const QString&)> loadTileSet, QWidget* parent = nullptr);
    ~TfrmSetup() override;

    const GameHeader& workingCopy() const { return working_.header; }
    const QString& workingSkinName() const { return working_.tileSet; }

    // The level chosen in rgLevel (0 = "Egyéni"), and the choice of a level.
    int rgLevelIndex() const;
    QRadioButton* rgLevelItem(int level) const;

    // Every numeric field by its object name, with the settings key it shows.
    struct FieldKey {
        QString name;
        const SettingKey* key;
    };
    static QList<FieldKey> numericFields();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The controls, named as the window was drawn; the tests find them by these names.
    QTabWidget* pcSetup = nullptr;
    QWidget* tcMain = nullptr;
    QWidget* tcPoints = nullptr;
    QWidget* tcOther = nullptr;

    QFrame* pGombok = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btApply = nullptr;

    QGroupBox* rgLevel = nullptr;
    QFrame* Shape3 = nullptr;
    QFrame* Shape4 = nullptr;
    NumberField* eMaxOszlop = nullptr;
    NumberField* eMaxSor = nullptr;
    NumberField* eMaxSzamjegy = nullptr;
    NumberField* eMaxTalon = nullptr;
    NumberField* eLepesIdo = nullptr;

    QGroupBox* gbPontok = nullptr;
    NumberField* ePontEl1 = nullptr;
    NumberField* ePontEl2 = nullptr;
    NumberField* ePontEl3 = nullptr;
    NumberField* ePontEl4 = nullptr;
    NumberField* ePontEl5 = nullptr;
    NumberField* ePontEl6 = nullptr;
    NumberField* ePontEl7 = nullptr;
    NumberField* ePontEl8 = nullptr;
    QGroupBox* gbPenalty = nullptr;
    NumberField* ePontIdo = nullptr;
    NumberField* ePontKirak = nullptr;
    NumberField* ePontNemKell = nullptr;
    NumberField* eSugoHiba = nullptr;
    QPushButton* btDefPoints = nullptr;

    QLabel* Label18 = nullptr;
    QComboBox* cbSkin = nullptr;

    struct FieldSpec;
    struct PageSpec;
    struct HostSpec;
    static std::span<const FieldSpec> fieldSpecs();
    static std::span<const PageSpec> pageSpecs();
    static std::span<const HostSpec> hostSpecs();
    template <auto Member>
    static QWidget* hostWidget(const TfrmSetup& dialog)
    {
        return dialog.*Member;
    }

    void buildPages();
    void buildButtons();
    void buildMainPage();
    void buildPointsPage();
    void buildOtherPage();
    void buildFields();
    void buildTabOrder();
    void nameTabs();
    void connectHandlers();
    QWidget* fieldHost(int host) const;

    void FormActivate();
    void rebuildSkinList();
    void selectLevel(int level);
    void loadFields();
    // Sets a field from code and keeps the working copy equal to what it shows,
    // also when the field already showed the value held to its range.
    void setField(NumberField* field, std::int32_t& target, std::int32_t value);
    void storeChange(std::int32_t& target, int value);

    void rgLevelClick(int level);
    void btDefPointsClick();
    void cbSkinChange(int index);
    void btApplyClick();
    void btOKClick();

    GameFlow& flow_;
    std::function<void(const QString&)> loadTileSet_;
    Settings working_;
    QButtonGroup* rgLevelButtons_ = nullptr;
};

} // namespace mirelda
