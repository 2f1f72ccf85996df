// SPDX-License-Identifier: GPL-3.0-or-later
// The results window: the won games, narrowed, sorted and exported.
#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace mirelda {

class GameFlow;
class ResultsGrid;
class ResultsModel;
class ResultsProxy;

class TfrmResults : public QDialog {
    Q_OBJECT
public:
    // Reads the results file of flow's program folder at every opening and
    // takes the live level from flow's header.
    explicit TfrmResults(const GameFlow& flow, QWidget* parent = nullptr);
    ~TfrmResults() override;

    // The per-user store of the grid's column layout: an INI file in the
    // application's configuration folder.
    static QString layoutStorePath();
    static constexpr int kFormVersion = 1;

    // The three texts kept from one opening to the next.
    const QString& sortField() const { return sortField_; }
    const QString& levelCondition() const { return levelCondition_; }
    const QString& scoringCondition() const { return scoringCondition_; }
    QString filterText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The controls, named as the window was drawn; the tests find them by these names.
    QWidget* Panel2 = nullptr;
    QGroupBox* rgLista = nullptr;
    QButtonGroup* rgListaItems = nullptr; // ids: the levels, then the whole list
    QCheckBox* cbCsak = nullptr;
    ResultsGrid* gJatek = nullptr;
    QFrame* pDetail = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* gbPontok = nullptr;
    QGroupBox* gbPenalty = nullptr;
    std::array<QSpinBox*, 8> eP{}; // P1..P8
    QSpinBox* ePontIdo = nullptr;
    QSpinBox* ePontKirak = nullptr;
    QSpinBox* ePontNemKell = nullptr;
    QSpinBox* eSugoHiba = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* btSave = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btGrafikon = nullptr; // beside btSave, made at the first opening: the chart of the listed games

    ResultsModel* mJatek = nullptr;
    ResultsProxy* dsJatek = nullptr; // what the grid shows: mJatek filtered and sorted

    void buildTopPanel();
    void buildGrid();
    void buildDetailPanel();
    void buildButtonPanel();
    QSpinBox* addValueField(QWidget* group, const QString& caption, int labelLeft, int labelTop, bool green,
                            const QString& hint);
    void setTabOrderChain();

    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void rgListaClick();
    void cbCsakClick();
    void gJatekTitleBtnClick(int position, int column);
    void btSaveClick();
    void buildChartButton();
    void btGrafikonClick();

    void applyFilter();
    void selectFirstRow();
    // Makes the listed row current, or none when row is outside the list.
    void selectRow(int row);
    // After a win, the won game's row, where the list holds it.
    void selectWonGame();
    void showCurrentRow();
    void applyDefaultColumns();
    int widestDateWidth() const;
    void restoreColumns();
    void saveColumns();

    const GameFlow& flow_;
    QString sortField_;
    QString levelCondition_;
    QString scoringCondition_;
};

} // namespace mirelda
