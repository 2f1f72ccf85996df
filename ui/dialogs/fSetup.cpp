// SPDX-License-Identifier: GPL-3.0-or-later
// The setup dialog: a working copy of the settings, applied to the live ones on Apply or OK.
#include "ui/dialogs/fSetup.h"

#include "engine/MrdConst.h"
#include "ui/common/announcer.h"
#include "ui/common/dialog_buttons.h"
#include "control/gameflow.h"
#include "ui/common/fit_text.h"
#include "ui/common/help_window.h"
#include "ui/common/window_place.h"
#include "ui/common/named_font.h"
#include "ui/dialogs/number_field.h"
#include "ui/dialogs/scoring_texts.h"
#include "ui/common/utf8_text.h"
#include "files/tile_set.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace mirelda {

namespace {

// Where a numeric field sits: a page of the dialog or a group box on one.
enum FieldHost { HostMain, HostPontok, HostPenalty, kHostCount };

constexpr int kLabelGap = 3;

// The labels sit at fixed places drawn for MS Sans Serif 8.
QFont dialogFont()
{
    QFont font = namedFont(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

// A label's caption as a screen reader names the field it stands for.
QString spokenCaption(QString caption)
{
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

void nameButton(QAbstractButton* button, const QString& description = QString())
{
    button->setAccessibleName(spokenCaption(button->text()));
    if (!description.isEmpty())
        button->setAccessibleDescription(description);
}

} // namespace

// One numeric field, its label and the setting it shows and sets; the
// setting's key gives its range.
struct TfrmSetup::FieldSpec {
    NumberField* TfrmSetup::*field;
    const char* name;
    FieldHost host;
    const char* labelName;
    const char* caption;
    int labelLeft;
    int labelTop;
    int fieldLeft;
    int fieldTop;
    const SettingKey* key;
    bool green;
    const char* hint; // nullptr: the field has none
    int tag;          // the removal points' k, 0 for the others
};

// One page of the dialog, in the order of its tabs, and what it holds
// besides its fields.
struct TfrmSetup::PageSpec {
    QWidget* TfrmSetup::*page;
    const char* name;
    const char* caption;
    void (TfrmSetup::*build)(); // nullptr: the page holds only fields
};

// One place a field can sit, by FieldHost, and where its fields come in
// the opening's loading order.
struct TfrmSetup::HostSpec {
    FieldHost host;
    QWidget* (*widget)(const TfrmSetup&);
    int loadRank;
};

std::span<const TfrmSetup::PageSpec> TfrmSetup::pageSpecs()
{
    using S = TfrmSetup;
    static constexpr std::array<PageSpec, 3> pages{{
        {&S::tcMain, "tcMain", "Játékmenet", &S::buildMainPage},
        {&S::tcPoints, "tcPoints", "Pontozás", &S::buildPointsPage},
        {&S::tcOther, "tcOther", "Egyéb", &S::buildOtherPage},
    }};
    return pages;
}

// The opening loads the removal points first, then the board, then the penalties.
std::span<const TfrmSetup::HostSpec> TfrmSetup::hostSpecs()
{
    using S = TfrmSetup;
    static constexpr std::array<HostSpec, kHostCount> hosts{{
        {HostMain, &S::hostWidget<&S::tcMain>, 1},
        {HostPontok, &S::hostWidget<&S::gbPontok>, 0},
        {HostPenalty, &S::hostWidget<&S::gbPenalty>, 2},
    }};
    // Every place has its row, at its own index: a field cannot sit nowhere.
    // (A function's address is no constant expression in a sanitized build,
    // so the rows' widgets are checked by the dialog's tests.)
    static_assert(std::all_of(hosts.begin(), hosts.end(), [&](const HostSpec& h) {
        return &h - hosts.data() == static_cast<std::ptrdiff_t>(h.host);
    }));
    return hosts;
}

// In tab order: the board fields, the eight removal points, the penalties.
std::span<const TfrmSetup::FieldSpec> TfrmSetup::fieldSpecs()
{
    using S = TfrmSetup;
    static constexpr std::array<FieldSpec, 17> specs{{
        {&S::eMaxOszlop, "eMaxOszlop", HostMain, "Label1", "Oszlopok (5 - 25):", 200, 36, 312, 32,
         &settingKey("Oszlop"), true, "A játékterületen lévő oszlopok száma (5 - 25)", 0},
        {&S::eMaxSor, "eMaxSor", HostMain, "Label2", "Sorok (5 - 25):", 200, 60, 312, 56, &settingKey("Sor"), false,
         nullptr, 0},
        {&S::eMaxSzamjegy, "eMaxSzamjegy", HostMain, "Label3", "Számrendszer (2 - 16):", 200, 92, 312, 88,
         &settingKey("Szamjegy"), true, "A használni kívánt számrendszer (2 - 16)", 0},
        {&S::eMaxTalon, "eMaxTalon", HostMain, "Label4", "Talon mérete (1 - 5):", 200, 116, 312, 112,
         &settingKey("Talon"), false, "A talonban lévő számjegyek száma (1 - 5)", 0},
        {&S::eLepesIdo, "eLepesIdo", HostMain, "Label5", "Időegység:", 200, 148, 312, 144, &settingKey("IdoEgyseg"),
         true, "Ennyi másodpercenként lesz a büntetőpont levonva. Ha 0, akkor nincs időmérés. (0 - 120)", 0},
        {&S::ePontEl1, "ePontEl1", HostPontok, "Label6", kPontElCaptions[0], 16, 28, 112, 24, &settingKey("PontEl1"),
         true, kPointsHint, 1},
        {&S::ePontEl2, "ePontEl2", HostPontok, "Label7", kPontElCaptions[1], 16, 52, 112, 48, &settingKey("PontEl2"),
         false, kPointsHint, 2},
        {&S::ePontEl3, "ePontEl3", HostPontok, "Label8", kPontElCaptions[2], 16, 76, 112, 72, &settingKey("PontEl3"),
         true, kPointsHint, 3},
        {&S::ePontEl4, "ePontEl4", HostPontok, "Label9", kPontElCaptions[3], 16, 100, 112, 96, &settingKey("PontEl4"),
         false, kPointsHint, 4},
        {&S::ePontEl5, "ePontEl5", HostPontok, "Label10", kPontElCaptions[4], 16, 124, 112, 120, &settingKey("PontEl5"),
         true, kPointsHint, 5},
        {&S::ePontEl6, "ePontEl6", HostPontok, "Label11", kPontElCaptions[5], 16, 148, 112, 144, &settingKey("PontEl6"),
         false, kPointsHint, 6},
        {&S::ePontEl7, "ePontEl7", HostPontok, "Label12", kPontElCaptions[6], 16, 172, 112, 168, &settingKey("PontEl7"),
         true, kPointsHint, 7},
        {&S::ePontEl8, "ePontEl8", HostPontok, "Label13", kPontElCaptions[7], 16, 196, 112, 192, &settingKey("PontEl8"),
         false, kPointsHint, 8},
        {&S::ePontIdo, "ePontIdo", HostPenalty, "Label14", kPontIdoCaption, 16, 28, 112, 24, &settingKey("PontIdo"),
         true, kPontIdoHint, 0},
        {&S::ePontKirak, "ePontKirak", HostPenalty, "Label15", kPontKirakCaption, 16, 52, 112, 48,
         &settingKey("PontKirak"), false, kPontKirakHint, 0},
        {&S::ePontNemKell, "ePontNemKell", HostPenalty, "Label16", kPontNemKellCaption, 16, 76, 112, 72,
         &settingKey("PontNemKell"), true, kPontNemKellHint, 0},
        {&S::eSugoHiba, "eSugoHiba", HostPenalty, "Label17", kSugoHibaCaption, 16, 100, 112, 96,
         &settingKey("SugoHiba"), false, kSugoHibaHint, 0},
    }};
    // Every field sits in a place of the table; that its key holds a number
    // is checked by the dialog's tests, as a function's address is no
    // constant expression in a sanitized build.
    static_assert(
        std::all_of(specs.begin(), specs.end(), [](const FieldSpec& f) { return f.host >= 0 && f.host < kHostCount; }));
    return specs;
}

QList<TfrmSetup::FieldKey> TfrmSetup::numericFields()
{
    QList<FieldKey> fields;
    for (const FieldSpec& entry : fieldSpecs())
        fields.append({utf8Text(entry.name), entry.key});
    return fields;
}

TfrmSetup::TfrmSetup(GameFlow& flow, std::function<void(const QString&)> loadTileSet, QWidget* parent)
    : QDialog(parent), flow_(flow), loadTileSet_(std::move(loadTileSet)), working_(flow.settings())
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Beállítások"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(402, 303);
    setFont(dialogFont());

    pcSetup = new QTabWidget(this);
    pcSetup->setObjectName(QStringLiteral("pcSetup"));
    pcSetup->setGeometry(0, 0, 402, 262);
    buildPages();
    buildButtons();
    buildFields();
    buildTabOrder();
    nameTabs();
    connectHandlers();

    addHelpKey(this, flow_.shippedFolder(), kHelpSetup);
    // The pages turn from any field, as in the desktop's own dialogs: a
    // number field would otherwise take Ctrl+PgUp/PgDown as a step of 10.
    const std::pair<QKeySequence, int> pageKeys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
    };
    for (const auto& [key, step] : pageKeys) {
        auto* turn = new QShortcut(key, this);
        connect(turn, &QShortcut::activated, this, [this, step = step] {
            const int count = pcSetup->count();
            pcSetup->setCurrentIndex((pcSetup->currentIndex() + step + count) % count);
            // The page's tab takes the focus: it says which page is shown, and
            // Tab goes on into that page.
            pcSetup->tabBar()->setFocus(Qt::TabFocusReason);
        });
    }
}

TfrmSetup::~TfrmSetup() = default;

int TfrmSetup::rgLevelIndex() const
{
    return rgLevelButtons_->checkedId();
}

QRadioButton* TfrmSetup::rgLevelItem(int level) const
{
    return qobject_cast<QRadioButton*>(rgLevelButtons_->button(level));
}

void TfrmSetup::buildButtons()
{
    pGombok = new QFrame(this);
    pGombok->setObjectName(QStringLiteral("pGombok"));
    pGombok->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pGombok->setGeometry(0, 262, 402, 41);

    btOK = makeOkButton(pGombok);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setGeometry(142, 8, 75, 25);

    btCancel = makeCancelButton(pGombok, this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(230, 8, 75, 25);

    btApply = new QPushButton(QIcon(QStringLiteral(":/icons/apply.svg")), QStringLiteral("Alkalmaz"), pGombok);
    btApply->setObjectName(QStringLiteral("btApply"));
    btApply->setGeometry(318, 8, 75, 25);
    btApply->setEnabled(false);

    for (QPushButton* button : {btOK, btCancel, btApply})
        nameButton(button);
}

void TfrmSetup::buildPages()
{
    for (const PageSpec& entry : pageSpecs()) {
        auto* page = new QWidget;
        page->setObjectName(utf8Text(entry.name));
        pcSetup->addTab(page, utf8Text(entry.caption));
        this->*entry.page = page;
        if (entry.build != nullptr)
            (this->*entry.build)();
    }
}

void TfrmSetup::buildMainPage()
{
    rgLevel = new QGroupBox(QStringLiteral("Játék erőssége"), tcMain);
    rgLevel->setObjectName(QStringLiteral("rgLevel"));
    rgLevel->setAccessibleName(rgLevel->title());
    rgLevel->setGeometry(16, 32, 169, 145);
    auto* column = new QVBoxLayout(rgLevel);
    column->setContentsMargins(8, 2, 8, 4);
    column->setSpacing(0);
    rgLevelButtons_ = new QButtonGroup(rgLevel);
    rgLevelButtons_->setExclusive(true);
    for (int level = 0; level < static_cast<int>(LevelNames.size()); ++level) {
        const std::string_view name = LevelNames[static_cast<std::size_t>(level)];
        auto* choice = new QRadioButton(utf8Text(name), rgLevel);
        choice->setObjectName(QStringLiteral("rgLevel%1").arg(level));
        nameButton(choice);
        column->addWidget(choice);
        rgLevelButtons_->addButton(choice, level);
    }
    // The choice a run starts with, before the first opening shows the live level.
    rgLevelButtons_->button(0)->setChecked(true);

    Shape3 = new QFrame(tcMain);
    Shape3->setObjectName(QStringLiteral("Shape3"));
    Shape4 = new QFrame(tcMain);
    Shape4->setObjectName(QStringLiteral("Shape4"));
    for (QFrame* line : {Shape3, Shape4}) {
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setLineWidth(1);
    }
    Shape3->setGeometry(200, 81, 169, 1);
    Shape4->setGeometry(200, 137, 169, 1);
}

void TfrmSetup::buildPointsPage()
{
    gbPontok = new QGroupBox(utf8Text(kPontokTitle), tcPoints);
    gbPontok->setObjectName(QStringLiteral("gbPontok"));
    gbPontok->setGeometry(8, 8, 185, 217);

    gbPenalty = new QGroupBox(utf8Text(kPenaltyTitle), tcPoints);
    gbPenalty->setObjectName(QStringLiteral("gbPenalty"));
    gbPenalty->setGeometry(200, 8, 185, 121);

    btDefPoints = new QPushButton(QStringLiteral("Alap pontok"), tcPoints);
    btDefPoints->setObjectName(QStringLiteral("btDefPoints"));
    btDefPoints->setGeometry(310, 200, 75, 25);
    btDefPoints->setToolTip(QStringLiteral("Alapértelmezett pontok betöltése."));
    nameButton(btDefPoints, btDefPoints->toolTip());
    gbPontok->setAccessibleName(gbPontok->title());
    gbPenalty->setAccessibleName(gbPenalty->title());
}

void TfrmSetup::buildOtherPage()
{
    Label18 = new QLabel(QStringLiteral("Stílus:"), tcOther);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->move(24, 36);
    Label18->resize(Label18->sizeHint().expandedTo(QSize(29, 13)));

    cbSkin = new QComboBox(tcOther);
    cbSkin->setObjectName(QStringLiteral("cbSkin"));
    cbSkin->setEditable(false);
    cbSkin->setGeometry(64, 32, 305, 21);
    Label18->setBuddy(cbSkin);
    cbSkin->setAccessibleName(spokenCaption(Label18->text()));
    cbSkin->view()->setAccessibleName(cbSkin->accessibleName());
    speakChoices(cbSkin);
}

QWidget* TfrmSetup::fieldHost(int host) const
{
    return hostSpecs()[static_cast<std::size_t>(host)].widget(*this);
}

void TfrmSetup::buildFields()
{
    for (const FieldSpec& entry : fieldSpecs()) {
        QWidget* host = fieldHost(entry.host);
        auto* label = new QLabel(utf8Text(entry.caption), host);
        label->setObjectName(utf8Text(entry.labelName));
        label->move(entry.labelLeft, entry.labelTop);
        // A label before its field on the same line keeps a gap to it.
        const int room = entry.fieldLeft - entry.labelLeft - kLabelGap;
        fitLabelWidth(*label, entry.fieldLeft > entry.labelLeft ? room : 0);

        auto* field = new NumberField(entry.key->lowest, entry.key->highest, entry.green, host);
        field->setObjectName(utf8Text(entry.name));
        field->setGeometry(entry.fieldLeft, entry.fieldTop, kNumberFieldWidth, kNumberFieldHeight);
        field->setTag(entry.tag);
        label->setBuddy(field);
        if (entry.hint != nullptr) {
            label->setToolTip(utf8Text(entry.hint));
            field->setToolTip(utf8Text(entry.hint));
        }
        field->setSpokenTexts(spokenCaption(label->text()), field->toolTip());
        this->*entry.field = field;
    }
}

void TfrmSetup::nameTabs()
{
    pcSetup->setAccessibleName(windowTitle());
    QTabBar* tabs = pcSetup->tabBar();
    for (int i = 0; i < pcSetup->count(); ++i) {
        const QString name = spokenCaption(pcSetup->tabText(i));
        tabs->setAccessibleTabName(i, name);
        pcSetup->widget(i)->setAccessibleName(name);
    }
    // The arrows a narrow tab row would scroll with speak Hungarian too.
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>()) {
        const bool right = arrow->objectName().contains(QLatin1String("Right"));
        arrow->setAccessibleName(right ? QStringLiteral("Lapozás jobbra") : QStringLiteral("Lapozás balra"));
    }
}

void TfrmSetup::buildTabOrder()
{
    QList<QWidget*> order{btOK, btCancel, btApply, pcSetup};
    for (QAbstractButton* choice : rgLevelButtons_->buttons())
        order.append(choice);
    for (const FieldSpec& entry : fieldSpecs())
        order.append(this->*entry.field);
    order.append(btDefPoints);
    order.append(cbSkin);
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TfrmSetup::connectHandlers()
{
    connect(btOK, &QPushButton::clicked, this, &TfrmSetup::btOKClick);
    connect(btApply, &QPushButton::clicked, this, &TfrmSetup::btApplyClick);
    connect(btDefPoints, &QPushButton::clicked, this, &TfrmSetup::btDefPointsClick);
    // activated is the user's choice only; a selection made from code is silent.
    connect(cbSkin, &QComboBox::activated, this, &TfrmSetup::cbSkinChange);
    connect(rgLevelButtons_, &QButtonGroup::idToggled, this, [this](int level, bool checked) {
        if (checked)
            rgLevelClick(level);
    });
    // One handler for every numeric field: the table names the member each one sets.
    for (const FieldSpec& entry : fieldSpecs())
        connect(this->*entry.field, &QSpinBox::valueChanged, this,
                [this, &entry](int value) { storeChange(entry.key->number(working_), value); });
}

void TfrmSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centreOnDesktop(*this);
    FormActivate();
}

void TfrmSetup::FormActivate()
{
    pcSetup->setCurrentWidget(tcMain);
    rebuildSkinList();
    working_ = flow_.settings();
    selectLevel(working_.header.Szint);
    loadFields();
    btApply->setEnabled(false);
    if (QAbstractButton* chosen = rgLevelButtons_->checkedButton())
        chosen->setFocus(Qt::OtherFocusReason);
}

void TfrmSetup::rebuildSkinList()
{
    const QStringList list = tileSetList(flow_.folders());
    cbSkin->clear();
    cbSkin->addItems(list);
    cbSkin->setCurrentIndex(tileSetSelection(list, flow_.settings().tileSet));
}

void TfrmSetup::selectLevel(int level)
{
    // The readers hold Szint to the levels; a stray value must still not miss a choice.
    const int shown = std::clamp(level, kMinSzint, kMaxSzint);
    rgLevelButtons_->button(shown)->setChecked(true);
}

void TfrmSetup::loadFields()
{
    // By the ranks of the fields' places, each place's fields in table order.
    std::vector<const FieldSpec*> order;
    for (const FieldSpec& entry : fieldSpecs())
        order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(), [](const FieldSpec* a, const FieldSpec* b) {
        return hostSpecs()[static_cast<std::size_t>(a->host)].loadRank <
               hostSpecs()[static_cast<std::size_t>(b->host)].loadRank;
    });
    for (const FieldSpec* entry : order) {
        std::int32_t& target = entry->key->number(working_);
        setField(this->*entry->field, target, target);
    }
}

void TfrmSetup::setField(NumberField* field, std::int32_t& target, std::int32_t value)
{
    field->setValue(value);
    // A value the field held to its range may have left its shown value as it
    // was, so no handler stored it; the working copy still takes the bound.
    if (target != field->value())
        target = field->value();
}

void TfrmSetup::storeChange(std::int32_t& target, int value)
{
    target = value;
    btApply->setEnabled(true);
}

void TfrmSetup::rgLevelClick(int level)
{
    working_.header.Szint = level;
    const std::array<NumberField*, 5> board{eMaxOszlop, eMaxSor, eMaxSzamjegy, eMaxTalon, eLepesIdo};
    if (const std::optional<LevelBoard> preset = levelBoard(level)) {
        const std::array<std::pair<std::int32_t*, std::int32_t>, 5> values{{
            {&working_.header.Oszlop, preset->Oszlop},
            {&working_.header.Sor, preset->Sor},
            {&working_.header.Szamjegy, preset->Szamjegy},
            {&working_.header.Talon, preset->Talon},
            {&working_.header.IdoEgyseg, preset->IdoEgyseg},
        }};
        for (std::size_t i = 0; i < board.size(); ++i) {
            setField(board[i], *values[i].first, values[i].second);
            board[i]->setEnabled(false);
        }
    } else {
        // The values last shown, a preset's included, start the custom settings.
        for (NumberField* field : board)
            field->setEnabled(true);
    }
    btApply->setEnabled(true);
}

void TfrmSetup::btDefPointsClick()
{
    // Only the fields whose value changes enable Apply; the button adds nothing.
    const std::array<NumberField*, 8> points{ePontEl1, ePontEl2, ePontEl3, ePontEl4,
                                             ePontEl5, ePontEl6, ePontEl7, ePontEl8};
    for (std::size_t k = 0; k < points.size(); ++k)
        setField(points[k], working_.header.PontEl[k], DefaultPoints[k]);
    setField(ePontIdo, working_.header.PontIdo, DefaultPontIdo);
    setField(ePontKirak, working_.header.PontKirak, DefaultPontKirak);
    setField(ePontNemKell, working_.header.PontNemKell, DefaultPontNemKell);
    setField(eSugoHiba, working_.header.SugoHiba, DefaultSugoHiba);
}

void TfrmSetup::cbSkinChange(int index)
{
    if (index < 0)
        return;
    working_.tileSet = index == 0 ? QString::fromLatin1(kDefaultTileSet) : cbSkin->itemText(index);
    btApply->setEnabled(true);
}

void TfrmSetup::btApplyClick()
{
    // Runs whole whether or not anything changed: OK relies on it.
    flow_.settings() = working_;
    if (loadTileSet_)
        loadTileSet_(working_.tileSet);
    flow_.storeSettings();
    btApply->setEnabled(false);
}

void TfrmSetup::btOKClick()
{
    btApplyClick();
    accept();
}

} // namespace mirelda
