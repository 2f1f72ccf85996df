// The info bar: three read-only fields in Tahoma bold blue and the gauge of the board's building.
#include "ui/main/info_bar.h"

#include "control/gameflow.h"
#include "ui/common/named_font.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>

namespace mirelda {

namespace {

// Read-only field of the info bar: Tahoma bold blue, centred, no tab stop,
// and copy as its only clipboard command.
QLineEdit* makeInfoField(QWidget* parent, const char* name, const QString& spoken)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setAccessibleName(spoken);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignCenter);
    QFont font = namedFont(QStringLiteral("Tahoma"), QFont::Bold);
    font.setPixelSize(21);
    field->setFont(font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    field->setPalette(palette);
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(field, &QWidget::customContextMenuRequested, field, [field](const QPoint& pos) {
        QMenu menu(field);
        QAction* copy = menu.addAction(QStringLiteral("&Másolás"), field, &QLineEdit::copy);
        copy->setEnabled(field->hasSelectedText());
        menu.exec(field->mapToGlobal(pos));
    });
    field->hide();
    return field;
}

} // namespace

InfoBar::InfoBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pInfo"));
    setAccessibleName(QStringLiteral("Játékinformációk"));

    eIdo = makeInfoField(this, "eIdo", QStringLiteral("Eltelt idő"));
    eIdo->setText(formatTime(0));
    eIdo->setGeometry(0, 0, 217, eIdo->sizeHint().height());
    eNev = makeInfoField(this, "eNev", QStringLiteral("Játékos neve"));
    eNev->setGeometry(216, 0, 265, eNev->sizeHint().height());
    ePontok = makeInfoField(this, "ePontok", QStringLiteral("Pontszám"));
    ePontok->setText(scoreText(0));
    ePontok->setGeometry(480, 0, 201, 33);
    for (QLineEdit* field : {eIdo, eNev, ePontok})
        field->installEventFilter(this);

    gMuvelet = new QProgressBar(this);
    gMuvelet->setObjectName(QStringLiteral("gMuvelet"));
    gMuvelet->setAccessibleName(QStringLiteral("A tábla felépítése"));
    gMuvelet->setGeometry(8, 8, 201, 20);
    gMuvelet->setOrientation(Qt::Horizontal);
    gMuvelet->setTextVisible(true);
    gMuvelet->setFormat(QStringLiteral("%p%"));
    gMuvelet->hide();
}

QString InfoBar::scoreText(std::int32_t score)
{
    // The locale groups the digits; the sign is always a plain "-".
    const qint64 value = score;
    const QString digits = QLocale().toString(value < 0 ? -value : value);
    return (value < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" pont");
}

void InfoBar::showScore(std::int32_t score)
{
    ePontok->setText(scoreText(score));
    ePontok->show();
}

bool InfoBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == eIdo || watched == eNev || watched == ePontok))
        emit fieldPressed();
    return QWidget::eventFilter(watched, event);
}

} // namespace mirelda
