// InspectorPdfPager: see InspectorPdfPager.h.
#include "studio/views/inspector/InspectorPdfPager.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "studio/views/inspector/InspectorHeroRules.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr double symbolSize = 9.5;
constexpr double spacing = 6;
constexpr double padX = 9;
constexpr double padY = 4.5;
constexpr double shadowRoom = 6;  // around the capsule, for its shadow

QFont textFont() { return AppTypography::system(11, QFont::DemiBold, AppTypography::Design::monospaced, true); }

// A bold symbol without a frame, faded to 35 % while disabled.
class PagerSymbolButton : public QAbstractButton {
public:
    PagerSymbolButton(const QString& symbol, QWidget* parent) : QAbstractButton(parent), m_symbol(symbol)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(symbol);
    }
    QSize sizeHint() const override { return QSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double opacity = isEnabled() ? (isDown() ? 0.6 : 1.0) : 0.35;
        const QRectF box((width() - symbolSize) / 2.0, (height() - symbolSize) / 2.0, symbolSize, symbolSize);
        ComponentPainter::symbol(painter, m_symbol, box, symbolSize,
                                 ComponentPainter::color(SystemColors::primary(), opacity));
    }

private:
    QString m_symbol;
};

} // namespace

InspectorPdfPager::InspectorPdfPager(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inspectorPdfPager"));
    m_previous = new PagerSymbolButton(QStringLiteral("chevron.left"), this);
    m_previous->setObjectName(QStringLiteral("pagerPrevious"));
    m_next = new PagerSymbolButton(QStringLiteral("chevron.right"), this);
    m_next->setObjectName(QStringLiteral("pagerNext"));
    m_extract = new PagerSymbolButton(QStringLiteral("scissors"), this);
    m_extract->setObjectName(QStringLiteral("pagerExtract"));
    m_extract->setToolTip(StringTable::localized(QStringLiteral("Extract or Split PDF… (⇧⌘X)")));
    connect(m_previous, &QAbstractButton::clicked, this, &InspectorPdfPager::previousPressed);
    connect(m_next, &QAbstractButton::clicked, this, &InspectorPdfPager::nextPressed);
    connect(m_extract, &QAbstractButton::clicked, this, &InspectorPdfPager::extractPressed);
    setPages(1, 1);
}

void InspectorPdfPager::setPages(int activePage, int totalPages)
{
    const bool widthChanges = QString::number(totalPages).size() != QString::number(m_total).size() ||
                              QString::number(activePage).size() != QString::number(m_active).size();
    m_active = activePage;
    m_total = totalPages;
    m_previous->setEnabled(activePage >= 2);
    m_next->setEnabled(activePage < totalPages);
    setToolTip(InspectorHeroRules::pagerTooltip(activePage, totalPages));
    setAccessibleName(pageText());
    if (widthChanges) {
        updateGeometry();
        resize(sizeHint());
    }
    arrange();
    update();
}

QString InspectorPdfPager::pageText() const { return InspectorHeroRules::pageText(m_active, m_total); }

double InspectorPdfPager::textWidth() const { return ComponentPainter::textWidth(pageText(), textFont()); }

QSize InspectorPdfPager::sizeHint() const
{
    // chevron, text, chevron, divider, scissors with 6 between each.
    const double content = 14 + spacing + textWidth() + spacing + 14 + spacing + 1 + spacing + 14;
    const double height = std::max(14.0, double(QFontMetricsF(textFont()).height())) + 2 * padY;
    return QSize(int(std::ceil(content + 2 * padX + 2 * shadowRoom)), int(std::ceil(height + 2 * shadowRoom)));
}

void InspectorPdfPager::resizeEvent(QResizeEvent*) { arrange(); }

void InspectorPdfPager::arrange()
{
    const QRectF capsule = QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
    double x = capsule.left() + padX;
    const int top = int(std::round(capsule.center().y() - 7));
    m_previous->setGeometry(int(std::round(x)), top, 14, 14);
    x += 14 + spacing + textWidth() + spacing;
    m_next->setGeometry(int(std::round(x)), top, 14, 14);
    x += 14 + spacing + 1 + spacing;
    m_extract->setGeometry(int(std::round(x)), top, 14, 14);
}

void InspectorPdfPager::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
    const QPainterPath path = ComponentPainter::capsule(capsule);
    ComponentPainter::shadow(painter, path, QColor(0, 0, 0, 51), 4, QPointF(0, 1.5));
    // The frosted material, approximated by the control surface nearly opaque.
    ComponentPainter::fillAndStroke(painter, path, ComponentPainter::color(SystemColors::controlBackground(), 0.88),
                                    ComponentPainter::color(SystemColors::primary(), 0.12), 0.5);
    const double textLeft = capsule.left() + padX + 14 + spacing;
    ComponentPainter::text(painter, QRectF(textLeft, capsule.top(), textWidth() + 1, capsule.height()), pageText(),
                           textFont(), ComponentPainter::color(SystemColors::primary()), Qt::AlignCenter);
    const double dividerX = textLeft + textWidth() + spacing + 14 + spacing;
    painter.fillRect(QRectF(dividerX, capsule.center().y() - 5.5, 1, 11),
                     ComponentPainter::color(SystemColors::primary(), 0.18));
}
