// The PDF preview's page bar.
#include "previews/PreviewPageBar.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "components/TactileButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

// A plain symbol button at 9.5 points, bold; dimmed to 35 % while disabled.
TactileButton* symbolButton(const QString& symbol, QWidget* parent) {
    auto* button = new TactileButton(QSize(16, 18), std::nullopt, {}, parent);
    button->setShape(TactileButton::Shape::rectangle);
    button->setPainter([button, symbol](QPainter& painter, const QRectF& rect, bool) {
        const double opacity = button->isEnabled() ? 1.0 : 0.35;
        ComponentPainter::symbol(painter, symbol, rect, 10.5, ComponentPainter::color(SystemColors::primary(), opacity));
    });
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

PreviewPageBar::PreviewPageBar(QWidget* parent)
    : QWidget(parent), m_previous(symbolButton(QStringLiteral("chevron.left"), this)), m_label(new QLabel(this)),
      m_next(symbolButton(QStringLiteral("chevron.right"), this)), m_divider(new QWidget(this)),
      m_cut(symbolButton(QStringLiteral("scissors"), this)) {
    setObjectName(QStringLiteral("pager"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_previous->setAccessibleName(StringTable::localized(QStringLiteral("Previous Page")));
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_next->setAccessibleName(StringTable::localized(QStringLiteral("Next Page")));
    m_cut->setObjectName(QStringLiteral("cutPages"));
    m_cut->setToolTip(StringTable::localized(QStringLiteral("Extract or Split PDF Pages…")));
    m_cut->setAccessibleName(m_cut->toolTip());
    m_label->setObjectName(QStringLiteral("pageLabel"));
    // Tabular digits keep the bar from jumping as the page changes.
    m_label->setFont(AppTypography::system(11, QFont::DemiBold, AppTypography::Design::monospaced, true));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(QStringLiteral("color:%1").arg(ComponentPainter::color(SystemColors::primary()).name(QColor::HexArgb)));
    m_divider->setFixedSize(1, 11);
    m_divider->setStyleSheet(
        QStringLiteral("background:%1").arg(ComponentPainter::color(SystemColors::primary(), 0.18).name(QColor::HexArgb)));

    auto* row = new QHBoxLayout(this);
    // 9 beside and about 4.5 above and below the capsule, which leaves room
    // for its shadow.
    row->setContentsMargins(11, 5, 11, 8);
    row->setSpacing(6);
    row->addWidget(m_previous, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addWidget(m_next, 0, Qt::AlignVCenter);
    row->addWidget(m_divider, 0, Qt::AlignVCenter);
    row->addWidget(m_cut, 0, Qt::AlignVCenter);

    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        if (m_activePage > 1) Q_EMIT stepRequested(-1);
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_activePage < m_totalPages) Q_EMIT stepRequested(1);
    });
    connect(m_cut, &QAbstractButton::clicked, this, &PreviewPageBar::cutRequested);
    setPages(1, 1);
}

QString PreviewPageBar::pageText(int activePage, int totalPages) {
    return StringTable::formatted(QStringLiteral("%lld of %lld"), {qint64(activePage), qint64(totalPages)});
}

QString PreviewPageBar::helpText(int activePage, int totalPages) {
    return StringTable::formatted(QStringLiteral("Page %lld of %lld · Shortcuts: [ and ]"),
                                  {qint64(activePage), qint64(totalPages)});
}

void PreviewPageBar::setPages(int activePage, int totalPages) {
    m_activePage = activePage;
    m_totalPages = totalPages;
    m_label->setText(pageText(activePage, totalPages));
    m_previous->setEnabled(activePage >= 2);
    m_next->setEnabled(activePage < totalPages);
    setToolTip(helpText(activePage, totalPages));
    m_previous->update();
    m_next->update();
    adjustSize();
}

void PreviewPageBar::setCutAvailable(bool available) {
    m_divider->setVisible(available);
    m_cut->setVisible(available);
    adjustSize();
}

QString PreviewPageBar::shownText() const { return m_label->text(); }

void PreviewPageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(2, 1, -2, -3);  // room for the shadow
    const QPainterPath shape = ComponentPainter::capsule(area);
    ComponentPainter::shadow(painter, shape, QColor::fromRgbF(0, 0, 0, 0.2f), 4, QPointF(0, 1.5));
    // Frosted over the page, so the page's text does not read through the bar.
    VisualEffectBlur::paintFrosted(painter, this, shape, SurfaceMaterial::ultraThin, SurfaceBlending::withinWindow);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.12), 0.5));
    painter.drawPath(shape);
}
