#include "fileinfo/DrawerCard.h"

#include "Platform/StringTable.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/SymbolIcons.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

DrawerCard::DrawerCard(const QString& title, const QString& icon, QWidget* parent) : QFrame(parent), m_title(title)
{
    setAttribute(Qt::WA_StyledBackground, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(5);
    titleRow->setContentsMargins(0, 0, 0, 2);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(SymbolIcons::pixmap(icon, 10.5, Tokens::tokenIconMono().current(), devicePixelRatioF()));
    titleRow->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* titleLabel = new QLabel(StringTable::localized(title), this);
    // Sizes are the look's points, which the shared typography makes pixels.
    titleLabel->setFont(AppTypography::system(11, QFont::DemiBold));
    titleRow->addWidget(titleLabel, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    m_rows = new QVBoxLayout;
    m_rows->setSpacing(5);
    m_rows->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rows);
}

QLabel* DrawerCard::addSpecRow(const QString& label, const QString& value)
{
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* name = new QLabel(label, row);  // labels are shown as given
    name->setFont(AppTypography::system(11));
    name->setFixedWidth(labelWidth);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    name->setForegroundRole(QPalette::PlaceholderText);
    auto* shown = new QLabel(value, row);
    const QFont valueFont = AppTypography::system(11, QFont::Medium, AppTypography::Design::monospaced, true);
    shown->setFont(valueFont);
    // Values come from the file (a PDF's title, a camera's name): never markup.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);  // a long label takes a second line in its fixed column
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setMaximumHeight(QFontMetrics(valueFont).lineSpacing() * 2 + 2);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(name, 0, Qt::AlignTop);
    line->addWidget(shown, 1, Qt::AlignTop);
    m_rows->addWidget(row);
    return shown;
}

void DrawerCard::addRow(QWidget* row)
{
    row->setParent(this);
    m_rows->addWidget(row);
}

void DrawerCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    shape.addRoundedRect(box, 10, 10);
    painter.fillPath(shape, Studio::controlSurface().current());
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.08);
    painter.setPen(QPen(edge, 0.5));
    painter.drawPath(shape);
}
