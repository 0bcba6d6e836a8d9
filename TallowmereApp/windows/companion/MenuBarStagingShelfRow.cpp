// MenuBarStagingShelfRow: the painted count and two text buttons.
#include "companion/MenuBarStagingShelfRow.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "shelf/StagingShelfStore.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

constexpr double shelfHorizontalPadding = 8;
constexpr double shelfVerticalPadding = 4.5;
constexpr double shelfSpacing = 6;

QFont countFont() { return AppTypography::system(11, QFont::Medium); }
QFont shelfClearFont() { return AppTypography::system(10.5); }
QFont viewFont() { return AppTypography::system(10.5, QFont::DemiBold); }

double shelfLineHeight() {
    return std::max(QFontMetricsF(countFont()).height(), QFontMetricsF(viewFont()).height());
}

// A plain text button: the title alone, no plate.
TactileButton* textButton(const QString& title, QFont font, const TokenColor& color, QWidget* parent) {
    const QSize size(int(std::ceil(ComponentPainter::textWidth(title, font))) + 1,
                     int(std::ceil(QFontMetricsF(font).height())));
    auto* button = new TactileButton(size, std::nullopt, [title, font, &color](QPainter& painter, const QRectF& rect, bool hovered) {
        ComponentPainter::text(painter, rect, title, font, ComponentPainter::color(color, hovered ? 0.75 : 1.0),
                               Qt::AlignCenter);
    }, parent);
    button->setShape(TactileButton::Shape::rectangle);
    return button;
}

} // namespace

MenuBarStagingShelfRow::MenuBarStagingShelfRow(std::function<void()> onShow, std::function<void()> onClear,
                                               QWidget* parent)
    : QWidget(parent), m_onShow(std::move(onShow)), m_onClear(std::move(onClear)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_clear = textButton(StringTable::localized(QStringLiteral("Clear")), shelfClearFont(), SystemColors::secondary(), this);
    m_clear->setObjectName(QStringLiteral("clear"));
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (m_onClear) m_onClear();
    });
    m_view = textButton(StringTable::localized(QStringLiteral("View")), viewFont(), SystemColors::accent(), this);
    m_view->setObjectName(QStringLiteral("view"));
    connect(m_view, &QAbstractButton::clicked, this, [this] {
        if (m_onShow) m_onShow();
    });
    connect(&StagingShelfStore::shared(), &StagingShelfStore::stagedRowsChanged, this, qOverload<>(&QWidget::update));
    setFixedHeight(int(std::ceil(2 * shelfVerticalPadding + shelfLineHeight())));
}

QString MenuBarStagingShelfRow::countText(qint64 count) {
    return StringTable::formatted(QStringLiteral("%lld files staged"), {count});
}

QString MenuBarStagingShelfRow::shownCountText() const {
    return countText(StagingShelfStore::shared().stagedRows().size());
}

QSize MenuBarStagingShelfRow::sizeHint() const {
    return {322, int(std::ceil(2 * shelfVerticalPadding + shelfLineHeight()))};
}

QSize MenuBarStagingShelfRow::minimumSizeHint() const {
    return {int(2 * shelfHorizontalPadding + 11 + 3 * shelfSpacing + 60) + m_clear->width() + m_view->width(), sizeHint().height()};
}

void MenuBarStagingShelfRow::placeChildren() {
    const double middle = height() / 2.0;
    double right = width() - shelfHorizontalPadding - m_view->width();
    m_view->move(int(std::round(right)), int(std::round(middle - m_view->height() / 2.0)));
    right -= shelfSpacing + m_clear->width();
    m_clear->move(int(std::round(right)), int(std::round(middle - m_clear->height() / 2.0)));
}

void MenuBarStagingShelfRow::resizeEvent(QResizeEvent*) {
    placeChildren();
}

void MenuBarStagingShelfRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ComponentPainter::rounded(QRectF(rect()), 6), ComponentPainter::color(SystemColors::primary(), 0.04));
    const QRectF line(shelfHorizontalPadding, shelfVerticalPadding, width() - 2 * shelfHorizontalPadding, height() - 2 * shelfVerticalPadding);
    ComponentPainter::symbol(painter, QStringLiteral("tray.fill"), QRectF(line.left(), line.top(), 11, line.height()), 11,
                             ComponentPainter::color(SystemColors::accent()));
    const double textLeft = line.left() + 11 + shelfSpacing;
    const double textRight = m_clear->x() - shelfSpacing;
    ComponentPainter::text(painter, QRectF(textLeft, line.top(), std::max(0.0, textRight - textLeft), line.height()),
                           shownCountText(), countFont(), ComponentPainter::color(SystemColors::primary()));
}
