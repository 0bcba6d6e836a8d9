// The clip batch's banner.
#include "collections/BatchExportBanner.h"

#include "collections/CollectionExports.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"

#include <QPainter>

using namespace ComponentPainter;

// Paints the state of the running clip batch and offers a Cancel button wired straight to it. No
// progress is cached here: batchChanged merely schedules a repaint, and paintEvent then reads
// status, percent and progress from the exports object. sizeHint, resizeEvent and paintEvent
// repeat the same row height and 12-pixel margins, so a change to one has to be made in the
// others.
BatchExportBanner::BatchExportBanner(CollectionExports& exports, QWidget* parent)
    : QWidget(parent), m_exports(exports) {
    setObjectName(QStringLiteral("batchExportBanner"));
    m_cancel = new SmoothActionButton(StringTable::localized(QStringLiteral("Cancel")), false, this);
    m_cancel->setObjectName(QStringLiteral("batchExportCancel"));
    connect(m_cancel, &QAbstractButton::clicked, &m_exports, &CollectionExports::cancelBatch);
    connect(&m_exports, &CollectionExports::batchChanged, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Top margin, row, gap, bar and bottom margin: a button up to 22 high gives 12 + 22 + 6 + 4 + 12 =
// 56, one 28 high gives 62.
QSize BatchExportBanner::sizeHint() const {
    return QSize(300, 12 + std::max(22, m_cancel->sizeHint().height()) + 6 + 4 + 12);
}

void BatchExportBanner::resizeEvent(QResizeEvent*) {
    const QSize button = m_cancel->sizeHint();
    const int row = std::max(22, button.height());
    m_cancel->setGeometry(width() - 12 - button.width(), 12 + (row - button.height()) / 2, button.width(), button.height());
}

void BatchExportBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), color(SystemColors::controlBackground()));
    const int row = std::max(22, m_cancel->sizeHint().height());
    const QRectF line(12, 12, width() - 24, row);
    symbol(painter, QStringLiteral("gearshape.arrow.triangle.2.circlepath"), QRectF(line.left(), line.top(), 12, row), 12,
           color(SystemColors::accent()));
    QFont mono = AppTypography::system(11, QFont::Normal);
    mono.setFamilies({QStringLiteral("monospace")});
    mono.setStyleHint(QFont::Monospace);
    const QString percent = m_exports.percentText();
    const double percentWidth = textWidth(percent, mono) + 2;
    // The row is laid out from the right: percent ends 8 pixels before the button placed by
    // resizeEvent, and the status gets what is left, down to zero width.
    const double percentRight = m_cancel->geometry().left() - 8;
    text(painter, QRectF(percentRight - percentWidth, line.top(), percentWidth, row), percent, mono,
         color(SystemColors::secondary()), Qt::AlignRight | Qt::AlignVCenter);
    const double statusLeft = line.left() + 12 + 6;
    text(painter, QRectF(statusLeft, line.top(), std::max(0.0, percentRight - percentWidth - 8 - statusLeft), row),
         m_exports.batchExportStatus(), AppTypography::system(11, QFont::Medium), color(SystemColors::primary()));
    const QRectF track(12, line.bottom() + 6, width() - 24, 4);
    painter.fillPath(capsule(track), color(SystemColors::primary(), 0.1));
    QRectF done = track;
    // Clamped so that the bar stays inside its track: at width 300 the track is 276, and a
    // progress of 0.25 fills 69.
    done.setWidth(track.width() * std::clamp(m_exports.batchExportProgress(), 0.0, 1.0));
    if (done.width() > 0) painter.fillPath(capsule(done), color(SystemColors::accent()));
}
