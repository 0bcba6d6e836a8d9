// A comparison card of the duplicate cleaner.
#include "workflows/duplicates/DuplicateComparisonCard.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "workflows/duplicates/DuplicateMediaKind.h"
#include "workflows/duplicates/DuplicatePalette.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"
#include "workflows/kit/WorkflowRowActionButton.h"

#include <QPainter>
#include <algorithm>

using ComponentPainter::color;
using StringTable::localized;

DuplicateComparisonCard::DuplicateComparisonCard(Content content, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)) {
    setMinimumSize(200, 240);
    setAccessibleName(m_content.item.name());
    if (!m_content.isKept && m_content.onKeep) {
        m_keep = new WorkflowRowActionButton({localized(QStringLiteral("Keep This Copy")), QStringLiteral("checkmark"),
                                              localized(QStringLiteral("Keep only this copy")), m_content.onKeep},
                                             this);
    }
}

void DuplicateComparisonCard::setPreview(const QImage& picture) {
    m_preview = picture;
    update();
}

void DuplicateComparisonCard::setPreviewHeight(std::optional<double> height) {
    m_previewHeight = height;
    update();
}

DuplicateComparisonCard::TwoUp DuplicateComparisonCard::twoUp(double width, double height, bool isVisual) {
    TwoUp out;
    out.sideMargin = width < 500 ? 14 : 20;
    out.gap = width < 500 ? 10 : 16;
    const double content = std::min(900.0, width - 2 * out.sideMargin);
    out.cardWidth = std::max((content - out.gap) / 2, 160.0);
    out.compact = out.cardWidth < 235;
    out.previewHeight = isVisual ? std::clamp(height - (width < 520 ? 310 : 284), 150.0, 360.0) : 112;
    return out;
}

void DuplicateComparisonCard::setMissing(bool missing) {
    if (missing == m_missing) return;
    m_missing = missing;
    update();
}

void DuplicateComparisonCard::resizeEvent(QResizeEvent*) {
    if (m_keep) m_keep->move((width() - m_keep->width()) / 2, height() - m_keep->height() - 14);
}

void DuplicateComparisonCard::mousePressEvent(QMouseEvent*) {
    if (m_content.onFocus) m_content.onFocus();
}

void DuplicateComparisonCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    const TokenColor& edge = m_content.isKept ? DuplicatePalette::keepAccent() : SystemColors::red();
    ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(bounds, 12), color(Tokens::finderCardBackground()),
                                    color(edge, m_content.isFocused ? 0.9 : 0.45), m_content.isFocused ? 2 : 1);
    // The role badge.
    const QString badge = localized(m_content.isKept ? QStringLiteral("Keeping") : QStringLiteral("Moving to Trash"));
    const QFont badgeFont = AppTypography::system(11, QFont::DemiBold);
    const double badgeWidth = ComponentPainter::textWidth(badge, badgeFont) + 20;
    const QRectF badgeRect(bounds.left() + 12, bounds.top() + 12, badgeWidth, 20);
    painter.fillPath(ComponentPainter::capsule(badgeRect), color(edge, 0.16));
    ComponentPainter::text(painter, badgeRect, badge, badgeFont, color(edge), Qt::AlignCenter);
    // The file's symbol in the preview area.
    const QRectF preview(bounds.left() + 12, badgeRect.bottom() + 10, bounds.width() - 24,
                         m_previewHeight ? *m_previewHeight : std::max(60.0, bounds.height() - 190));
    painter.fillPath(ComponentPainter::rounded(preview, 8), color(SystemColors::primary(), 0.04));
    const DuplicateMediaKind kind = DuplicateMediaKinds::classify(m_content.item.path);
    if (m_missing) {
        ComponentPainter::symbol(painter, QStringLiteral("exclamationmark.triangle"),
                                 preview.adjusted(0, 0, 0, -24), 28, color(SystemColors::secondary()));
        ComponentPainter::text(painter, QRectF(preview.left(), preview.center().y() + 8, preview.width(), 18),
                               localized(QStringLiteral("File no longer exists")), AppTypography::system(11),
                               color(SystemColors::secondary()), Qt::AlignCenter);
    } else if (!m_preview.isNull()) {
        // Aspect-fit in the preview area, never enlarged past twice its size.
        const QSizeF natural = QSizeF(m_preview.size()) / m_preview.devicePixelRatio();
        QSizeF shown = natural.scaled(preview.size() - QSizeF(8, 8), Qt::KeepAspectRatio);
        if (shown.width() > natural.width() * 2) shown = natural * 2;
        const QRectF target(preview.center().x() - shown.width() / 2, preview.center().y() - shown.height() / 2,
                            shown.width(), shown.height());
        painter.save();
        painter.setClipPath(ComponentPainter::rounded(preview, 8));
        if (DuplicatePreviewLoader::mayHaveTransparency(m_content.item.path))
            DuplicateAlphaCheckerboard::paint(painter, target, 8);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_preview);
        painter.restore();
    } else {
        const QString symbol = kind == DuplicateMediaKind::image   ? QStringLiteral("photo")
                               : kind == DuplicateMediaKind::video ? QStringLiteral("film")
                                                                   : QStringLiteral("doc");
        ComponentPainter::symbol(painter, symbol, preview, 40, color(Tokens::tokenIconMono()));
    }
    // Facts.
    double y = preview.bottom() + 10;
    const double left = bounds.left() + 14;
    const double textWidth = bounds.width() - 28;
    ComponentPainter::text(painter, QRectF(left, y, textWidth, 18), m_content.item.name(),
                           AppTypography::system(13, QFont::DemiBold), color(SystemColors::primary()),
                           Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideMiddle);
    y += 20;
    ComponentPainter::text(painter, QRectF(left, y, textWidth, 16), m_content.folderLabel, AppTypography::system(11),
                           color(SystemColors::secondary()), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideMiddle);
    y += 18;
    QStringList facts{m_content.item.formattedSize(), Formatters::abbreviatedDate(m_content.item.modified)};
    if (m_content.dimensions) facts << *m_content.dimensions;
    ComponentPainter::text(painter, QRectF(left, y, textWidth, 16), facts.join(QStringLiteral(" · ")),
                           AppTypography::metadata(), color(SystemColors::secondary()));
    y += 18;
    if (m_content.tag)
        ComponentPainter::text(painter, QRectF(left, y, textWidth, 16), *m_content.tag,
                               AppTypography::system(11, QFont::Medium), color(SystemColors::accent()));
}
