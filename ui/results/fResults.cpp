// SPDX-License-Identifier: GPL-3.0-or-later
// The results window: loads the results file at every opening, narrows, sorts and exports the list.
#include "ui/results/fResults.h"

#include "engine/MrdConst.h"
#include "ui/results/chart_loader.h"
#include "ui/results/csv_export.h"
#include "ui/common/dialog_buttons.h"
#include "control/gameflow.h"
#include "ui/common/help_window.h"
#include "ui/common/message_box.h"
#include "ui/common/scrolled_contents.h"
#include "ui/common/window_place.h"
#include "ui/common/named_font.h"
#include "ui/dialogs/number_field.h"
#include "files/delphi_date.h"
#include "files/results_file.h"
#include "ui/results/results_columns.h"
#include "ui/results/results_grid.h"
#include "ui/results/results_model.h"
#include "ui/common/utf8_text.h"
#include "ui/dialogs/scoring_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <limits>

namespace mirelda {

namespace {

const char* const kLayoutGroup = "frmResults";
const char* const kColumnsKey = "gJatek.Columns";
const char* const kFormVersionKey = "FormVersion";

// Hints are written with CR LF breaks; tooltips break on LF.
QString hint(const char* utf8)
{
    QString text = utf8Text(utf8);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

const char* const kListaHint = "Válaszd ki, hogy melyik\r\ncsoportot szeretnéd látni!";
const char* const kCsakHint = "Ha ez ki van választva, akkor csak\r\naz alapértelmezett pontozással "
                              "lejátszott\r\njátékok lesznek listázva.";
const char* const kGridHint = "Az oszlopok fejlécére kattintva lehet rendezni.\r\nA rendezett oszlop "
                              "világoszölddel van jelölve.";
const char* const kSaveHint = "A lista mentése CSV formátumú\r\nszöveges fájlba.";

QString levelFilterOf(int level)
{
    return QStringLiteral("(Level=%1)").arg(level);
}

// One choice of the list's narrowing: its caption and the condition it sets.
struct ListChoice {
    QString label;
    QString condition;
};

// Every level under its own name, then the whole list; the button ids are the indexes.
const QList<ListChoice>& listChoices()
{
    static const QList<ListChoice> choices = [] {
        QList<ListChoice> list;
        for (int level = kMinSzint; level <= kMaxSzint; ++level)
            list.append({levelNameText(level), levelFilterOf(level)});
        list.append({QStringLiteral("Teljes lista"), QStringLiteral("(1=1)")});
        return list;
    }();
    return choices;
}
// A check box whose caption wraps over as many lines as its width needs.
class WrappingCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        opt.text.clear();
        painter.drawControl(QStyle::CE_CheckBox, opt);
        const QRect textRect = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

void setField(QSpinBox* field, std::int32_t value)
{
    field->setValue(value);
}

// What a screen reader says for a control: its caption (or its label's
// text) and its hint.
void describe(QWidget* control, const QString& name, const QString& description = {})
{
    control->setAccessibleName(name);
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
}

} // namespace

TfrmResults::TfrmResults(const GameFlow& flow, QWidget* parent) : QDialog(parent), flow_(flow)
{
    setObjectName(QStringLiteral("frmResults"));
    setWindowTitle(QStringLiteral("Eredmények"));
    setModal(true);
    setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) &
                   ~Qt::WindowContextHelpButtonHint);
    QFont dialogFont = namedFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    // Client sizes of the 649 x 493 window and its 637 x 410 minimum.
    resize(641, 459);
    const QSize least(629, 376);
    setMinimumSize(least);

    mJatek = new ResultsModel(this);
    mJatek->setObjectName(QStringLiteral("mJatek"));
    dsJatek = new ResultsProxy(mJatek, this);
    dsJatek->setObjectName(QStringLiteral("dsJatek"));

    // A window narrower than the controls' own places (a small screen, or
    // the least size, which would cut the check box's edge) scrolls its
    // contents; one lower than the least height likewise.
    auto* layout = new QVBoxLayout(scrolledContents(*this, QSize(641, least.height())));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTopPanel();
    buildGrid();
    buildDetailPanel();
    buildButtonPanel();
    layout->addWidget(Panel2);
    layout->addWidget(gJatek, 1);
    layout->addWidget(pDetail);
    layout->addWidget(Panel1);
    setTabOrderChain();

    // The window sees these keys before any of its controls.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, btOK, &QPushButton::click);
    addHelpKey(this, flow_.shippedFolder(), kHelpResults);

    FormCreate();
}

TfrmResults::~TfrmResults() = default;

void TfrmResults::buildTopPanel()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(57);

    rgLista = new QGroupBox(QStringLiteral("Lista szűkítése"), Panel2);
    rgLista->setObjectName(QStringLiteral("rgLista"));
    rgLista->setGeometry(16, 8, 521, 41);
    rgLista->setToolTip(hint(kListaHint));
    describe(rgLista, rgLista->title(), hint(kListaHint));
    auto* row = new QHBoxLayout(rgLista);
    row->setContentsMargins(6, 0, 4, 0);
    row->setSpacing(2);
    rgListaItems = new QButtonGroup(rgLista);
    rgListaItems->setObjectName(QStringLiteral("rgListaItems"));
    int id = 0;
    for (const ListChoice& choice : listChoices()) {
        auto* button = new QRadioButton(choice.label, rgLista);
        button->setToolTip(hint(kListaHint));
        describe(button, button->text(), hint(kListaHint));
        rgListaItems->addButton(button, id++);
        row->addWidget(button);
    }
    // Runs only when the selection really changes, whether by a click or from code.
    connect(rgListaItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            rgListaClick();
    });
    // One choice per level: a box that more levels make too narrow grows to
    // show every caption whole, and the check box keeps its gap beside it.
    if (rgLista->minimumSizeHint().width() > rgLista->width())
        rgLista->resize(rgLista->minimumSizeHint().width(), rgLista->height());

    cbCsak = new WrappingCheckBox(QStringLiteral("Csak alap pontozással"), Panel2);
    cbCsak->setObjectName(QStringLiteral("cbCsak"));
    cbCsak->setGeometry(rgLista->geometry().right() + 8, 16, 89, 33);
    Panel2->setMinimumWidth(cbCsak->geometry().right() + 9);
    cbCsak->setToolTip(hint(kCsakHint));
    describe(cbCsak, cbCsak->text(), hint(kCsakHint));
    connect(cbCsak, &QCheckBox::toggled, this, [this] { cbCsakClick(); });
}

void TfrmResults::buildGrid()
{
    gJatek = new ResultsGrid(this);
    gJatek->setObjectName(QStringLiteral("gJatek"));
    gJatek->setToolTip(hint(kGridHint));
    gJatek->frozenView()->setToolTip(hint(kGridHint));
    // The description also says how to sort without a mouse.
    gJatek->describeParts(QStringLiteral("Eredmények listája"),
                          hint(kGridHint) + QStringLiteral("\nBillentyűzettel a kijelölt cella oszlopa szerint "
                                                           "a %1 rendez.")
                                                .arg(ResultsGrid::sortKey().toString(QKeySequence::NativeText)));
    gJatek->setModel(dsJatek);
    applyDefaultColumns();
    connect(gJatek, &ResultsGrid::titleClicked, this, &TfrmResults::gJatekTitleBtnClick);
    connect(gJatek->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmResults::showCurrentRow);
    connect(dsJatek, &QAbstractItemModel::modelReset, this, &TfrmResults::showCurrentRow);
    connect(dsJatek, &QAbstractItemModel::layoutChanged, this, &TfrmResults::showCurrentRow);
    connect(dsJatek, &QAbstractItemModel::rowsRemoved, this, &TfrmResults::showCurrentRow);
}

QSpinBox* TfrmResults::addValueField(QWidget* group, const QString& caption, int labelLeft, int labelTop, bool green,
                                     const QString& hintText)
{
    auto* label = new QLabel(caption, group);
    label->move(labelLeft, labelTop);
    label->adjustSize();
    label->setToolTip(hintText);

    auto* field = new NumberField(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), green, group);
    field->setReadOnly(true);
    field->setGeometry(labelLeft + 96, labelTop - 4, kNumberFieldWidth, kNumberFieldHeight);
    field->setToolTip(hintText);
    field->clear();
    label->setBuddy(field);
    // The label names the field, and the text box inside it as well, which
    // is what a screen reader lands on.
    describe(field, caption, hintText);
    for (QLineEdit* text : field->findChildren<QLineEdit*>())
        describe(text, caption, hintText);
    return field;
}

void TfrmResults::buildDetailPanel()
{
    pDetail = new QFrame(this);
    pDetail->setObjectName(QStringLiteral("pDetail"));
    pDetail->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pDetail->setFixedHeight(165);

    Label1 = new QLabel(QStringLiteral("A pirossal kiemelt játékok nem az alapértelmezett pontszámokkal "
                                       "lettek lejátszva.\nItt lehet a részletes pontozási szabályt "
                                       "megtudni."),
                        pDetail);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 8);
    Label1->adjustSize();
    Label1->resize(std::max(Label1->width(), 380), std::max(Label1->height(), 26));

    gbPontok = new QGroupBox(utf8Text(kPontokTitle), pDetail);
    gbPontok->setObjectName(QStringLiteral("gbPontok"));
    gbPontok->setGeometry(8, 40, 369, 121);
    const QString pointsHint = hint(kPointsHint);
    for (int k = 0; k < 8; ++k) {
        const int left = k < 4 ? 16 : 192;
        const int top = 28 + 24 * (k % 4);
        eP[static_cast<std::size_t>(k)] = addValueField(
            gbPontok, utf8Text(kPontElCaptions[static_cast<std::size_t>(k)]), left, top, k % 2 == 0, pointsHint);
        eP[static_cast<std::size_t>(k)]->setObjectName(QStringLiteral("eP%1").arg(k + 1));
    }

    gbPenalty = new QGroupBox(utf8Text(kPenaltyTitle), pDetail);
    gbPenalty->setObjectName(QStringLiteral("gbPenalty"));
    gbPenalty->setGeometry(384, 40, 185, 121);
    ePontIdo = addValueField(gbPenalty, utf8Text(kPontIdoCaption), 16, 28, true, hint(kPontIdoHint));
    ePontKirak = addValueField(gbPenalty, utf8Text(kPontKirakCaption), 16, 52, false, hint(kPontKirakHint));
    ePontNemKell = addValueField(gbPenalty, utf8Text(kPontNemKellCaption), 16, 76, true, hint(kPontNemKellHint));
    eSugoHiba = addValueField(gbPenalty, utf8Text(kSugoHibaCaption), 16, 100, false, hint(kSugoHibaHint));
    ePontIdo->setObjectName(QStringLiteral("ePontIdo"));
    ePontKirak->setObjectName(QStringLiteral("ePontKirak"));
    ePontNemKell->setObjectName(QStringLiteral("ePontNemKell"));
    eSugoHiba->setObjectName(QStringLiteral("eSugoHiba"));
}

void TfrmResults::buildButtonPanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(8, 8, 8, 8);

    btSave = new QPushButton(QIcon(QStringLiteral(":/icons/save_list.svg")), QStringLiteral("Mentés"), Panel1);
    btSave->setObjectName(QStringLiteral("btSave"));
    btSave->setFixedSize(75, 25);
    // Enter on a focused button presses it; elsewhere it reaches OK.
    btSave->setAutoDefault(true);
    btSave->setToolTip(hint(kSaveHint));
    describe(btSave, btSave->text(), hint(kSaveHint));
    connect(btSave, &QPushButton::clicked, this, &TfrmResults::btSaveClick);

    btOK = makeOkButton(Panel1);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setFixedSize(75, 25);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);

    row->addWidget(btSave);
    row->addStretch(1);
    row->addWidget(btOK);
}

void TfrmResults::setTabOrderChain()
{
    QList<QWidget*> chain{btOK, btSave, gJatek};
    for (QSpinBox* field : eP)
        chain.push_back(field);
    chain << ePontIdo << ePontKirak << ePontNemKell << eSugoHiba;
    for (QAbstractButton* choice : rgListaItems->buttons())
        chain.push_back(choice);
    chain.push_back(cbCsak);
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QString TfrmResults::layoutStorePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("frmResults.ini"));
}

QString TfrmResults::filterText() const
{
    return levelCondition_ + QLatin1String(" and ") + scoringCondition_;
}

void TfrmResults::FormCreate()
{
    levelCondition_ = QStringLiteral("(1=1)");
    scoringCondition_ = QStringLiteral("(1=1)");
    dsJatek->setFilterText(filterText());
    showCurrentRow();
}

void TfrmResults::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centreOnDesktop(*this);
    // Made at the first opening: the window itself is built at start-up.
    if (!btGrafikon)
        buildChartButton();
    restoreColumns();
    FormActivate();
}

void TfrmResults::done(int result)
{
    saveColumns();
    FormDeactivate();
    QDialog::done(result);
}

void TfrmResults::keyPressEvent(QKeyEvent* event)
{
    // Keys the shortcuts did not take (the window not yet active): Esc is
    // still the OK button, never a plain reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        btOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmResults::FormActivate()
{
    // Read into the memory the last opening's records left.
    ResultsRead read = readResults(flow_.programFolder(), mJatek->takeRoom());
    if (!read.fileExists)
        return;

    sortField_ = QStringLiteral("Pont");
    const int szint = flow_.header().Szint;
    levelCondition_ = levelFilterOf(szint);
    scoringCondition_ = QStringLiteral("(AlapPontok)");
    // Sort and filter are set while the table is still empty, so the rows
    // are filtered and sorted once, as they arrive.
    dsJatek->sort(ResultsModel::ColPont, Qt::DescendingOrder);
    dsJatek->setFilterText(filterText());
    mJatek->open(std::move(read.records), std::move(read.facts));
    gJatek->setMarkedColumn(ResultsModel::ColPont);

    if (QAbstractButton* choice = rgListaItems->button(szint))
        choice->setChecked(true);
    cbCsak->setChecked(true);
    selectFirstRow();
    selectWonGame();
    gJatek->setFocus();

    if (!read.result) {
        // Shown once the window is on screen; the rows read before the error stay.
        const QString message = read.result.message;
        QMetaObject::invokeMethod(
            this, [this, message] { showMessage(this, MessageKind::Error, message, MessageButtons::Ok); },
            Qt::QueuedConnection);
    }
}

void TfrmResults::FormDeactivate()
{
    if (!mJatek->isOpen())
        return;
    mJatek->close();
    gJatek->setMarkedColumn(-1);
    showCurrentRow();
}

void TfrmResults::rgListaClick()
{
    const int choice = rgListaItems->checkedId();
    if (choice >= 0 && choice < listChoices().size())
        levelCondition_ = listChoices()[choice].condition;
    applyFilter();
}

void TfrmResults::cbCsakClick()
{
    scoringCondition_ = cbCsak->isChecked() ? QStringLiteral("(AlapPontok)") : QStringLiteral("(1=1)");
    applyFilter();
}

void TfrmResults::applyFilter()
{
    // On a closed table the conditions are only recorded.
    if (dsJatek->setFilterText(filterText()) && mJatek->isOpen())
        selectFirstRow();
}

void TfrmResults::gJatekTitleBtnClick(int position, int column)
{
    if (!mJatek->isOpen())
        return;
    const Qt::SortOrder order = position == 1 || position == 2 ? Qt::DescendingOrder : Qt::AscendingOrder;
    dsJatek->sort(column, order);
    sortField_ = ResultsModel::fieldName(column);
    gJatek->setMarkedColumn(column);
    selectFirstRow();
}

void TfrmResults::btSaveClick()
{
    // Only a written file moves the list to its first row; a cancel, a "Nem"
    // or a failed write leaves the player's row where it was.
    if (exportResultsCsv(this, flow_.folders(), *mJatek, dsJatek->sortColumn(), dsJatek->sortOrder()) &&
        mJatek->isOpen())
        selectFirstRow();
}

void TfrmResults::buildChartButton()
{
    const char* const chartHint = "A listában most látható játékok pontszámai\r\ngrafikonon, szintenként.";
    btGrafikon = new QPushButton(QStringLiteral("Grafikon"), Panel1);
    btGrafikon->setObjectName(QStringLiteral("btGrafikon"));
    btGrafikon->setFixedSize(75, 25);
    btGrafikon->setAutoDefault(true);
    btGrafikon->setToolTip(hint(chartHint));
    describe(btGrafikon, btGrafikon->text(), hint(chartHint));
    // Right of "Mentés" in the button row; no other control moves.
    if (auto* row = qobject_cast<QHBoxLayout*>(Panel1->layout()))
        row->insertWidget(row->indexOf(btSave) + 1, btGrafikon);
    btGrafikon->show();
    setTabOrder(btSave, btGrafikon);
    connect(btGrafikon, &QPushButton::clicked, this, &TfrmResults::btGrafikonClick);
}

void TfrmResults::btGrafikonClick()
{
    // The rows as the list shows them now, whatever narrows it.
    std::vector<int> rows;
    if (mJatek->isOpen()) {
        rows.reserve(static_cast<std::size_t>(dsJatek->rowCount()));
        for (int r = 0; r < dsJatek->rowCount(); ++r)
            rows.push_back(dsJatek->recordIndex(r));
    }
    const ChartData data = buildChartSeries(mJatek->records(), rows, mJatek->locale());
    ChartWindow chart = makeChartWindow(data, flow_.programFolder(), this);
    if (!chart.window) {
        showMessage(this, MessageKind::Error, chart.error, MessageButtons::Ok);
        return;
    }
    // The chart belongs to the results: F1 there opens their topic.
    addHelpKey(chart.window.get(), flow_.shippedFolder(), kHelpResults);
    chart.window->exec();
}

void TfrmResults::selectFirstRow()
{
    selectRow(0);
}

void TfrmResults::selectRow(int row)
{
    QItemSelectionModel* selection = gJatek->selectionModel();
    if (row < 0 || row >= dsJatek->rowCount()) {
        selection->clear();
        showCurrentRow();
        return;
    }
    const QModelIndex current = dsJatek->index(row, 0);
    selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    gJatek->scrollTo(current);
    showCurrentRow();
}

void TfrmResults::selectWonGame()
{
    const std::optional<ResultRecord>& won = flow_.justWon();
    if (!won)
        return;
    // The won game was appended last: the last record of its moment, score
    // and name is it.
    const QVector<ResultRecord>& records = mJatek->records();
    qsizetype index = records.size() - 1;
    while (index >= 0 &&
           !(records[index].Datum == won->Datum && records[index].Pont == won->Pont && records[index].Nev == won->Nev))
        --index;
    if (index < 0)
        return;
    for (int row = 0; row < dsJatek->rowCount(); ++row)
        if (dsJatek->recordIndex(row) == index) {
            selectRow(row);
            return;
        }
}

void TfrmResults::showCurrentRow()
{
    const QModelIndex current = gJatek->currentIndex();
    const QList<QSpinBox*> penalties{ePontIdo, ePontKirak, ePontNemKell, eSugoHiba};
    if (!current.isValid() || !mJatek->isOpen()) {
        for (QSpinBox* field : eP)
            field->clear();
        for (QSpinBox* field : penalties)
            field->clear();
        return;
    }
    const ResultRecord& r = mJatek->record(dsJatek->mapToSource(current).row());
    for (int k = 0; k < 8; ++k)
        setField(eP[static_cast<std::size_t>(k)], r.Header.PontEl[static_cast<std::size_t>(k)]);
    setField(ePontIdo, r.Header.PontIdo);
    setField(ePontKirak, r.Header.PontKirak);
    setField(ePontNemKell, r.Header.PontNemKell);
    setField(eSugoHiba, r.Header.SugoHiba);
}

void TfrmResults::applyDefaultColumns()
{
    ResultsHeader* header = gJatek->titleHeader();
    for (int c = 0; c < ResultsModel::ColumnCount; ++c) {
        const int at = header->visualIndex(c);
        if (at != c)
            header->moveSection(at, c);
    }
    // Designed widths; the others fit their title (with the sort marker) and
    // the field's usual width.
    const QFontMetrics metrics = header->fontMetrics();
    for (int c = 0; c < ResultsModel::ColumnCount; ++c) {
        const ResultsColumn& column = ResultsModel::columnInfo(c);
        int width = column.width;
        if (width == 0) {
            const int titleWidth = metrics.horizontalAdvance(ResultsModel::title(c)) + 24;
            width = std::max(titleWidth, metrics.horizontalAdvance(QLatin1Char('0')) * column.characters + 8);
        }
        if (c == ResultsModel::ColDatum)
            width = std::max(width, widestDateWidth());
        header->resizeSection(c, width);
    }
    gJatek->syncFrozenColumn();
}

int TfrmResults::widestDateWidth() const
{
    // The designed width cuts the longer month names of the fallback faces:
    // the column is as wide as the widest date of the locale needs, text
    // margins included, so the time of day always shows.
    const QFontMetrics metrics(gJatek->font());
    const QLocale locale;
    const int margins = 2 * (gJatek->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, gJatek) + 1) + 4;
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDateTime when(QDate(2000, month, 28), QTime(23, 58, 58));
        widest = std::max(widest, metrics.horizontalAdvance(listDateText(toDelphiDate(when), locale)));
    }
    return widest + margins;
}

void TfrmResults::restoreColumns()
{
    QSettings store(layoutStorePath(), QSettings::IniFormat);
    store.beginGroup(QLatin1String(kLayoutGroup));
    const QByteArray state = store.value(QLatin1String(kColumnsKey)).toByteArray();
    if (store.value(QLatin1String(kFormVersionKey)).toInt() != kFormVersion || state.isEmpty())
        return;

    ResultsHeader* header = gJatek->titleHeader();
    const QByteArray before = header->saveState();
    bool sound =
        header->restoreState(state) && header->count() == ResultsModel::ColumnCount && header->visualIndex(0) == 0;
    for (int c = 0; sound && c < header->count(); ++c)
        sound = !header->isSectionHidden(c) && header->sectionSize(c) > 0;
    if (!sound)
        header->restoreState(before);
    // A stored layout never changes how the titles behave.
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    gJatek->syncFrozenColumn();
}

void TfrmResults::saveColumns()
{
    const QString path = layoutStorePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings store(path, QSettings::IniFormat);
    store.beginGroup(QLatin1String(kLayoutGroup));
    store.setValue(QLatin1String(kFormVersionKey), kFormVersion);
    store.setValue(QLatin1String(kColumnsKey), gJatek->titleHeader()->saveState());
    store.endGroup();
    store.sync();
}

} // namespace mirelda
