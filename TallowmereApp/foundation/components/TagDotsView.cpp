// TagDotsView: see TagDotsView.h.
#include "components/TagDotsView.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/FinderTagColor.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"

#include <algorithm>

TagDotsView::TagDotsView(const QStringList& tags, double dotSize, int maxDots)
    : m_dotSize(dotSize), m_maxDots(std::max(0, maxDots))
{
    m_fileTags.reserve(tags.size());
    for (const QString& name : tags) m_fileTags.append(FileTag{name, colorIndexFor(name)});
}

TagDotsView::TagDotsView(QList<FileTag> fileTags, double dotSize, int maxDots)
    : m_fileTags(std::move(fileTags)), m_dotSize(dotSize), m_maxDots(std::max(0, maxDots))
{
}

int TagDotsView::colorIndexFor(const QString& name)
{
    const std::optional<int> standard = FinderTag::standardColorIndex(name);
    return FinderTag::clampColorIndex(standard ? *standard : FinderTagRegistry::shared().colorIndex(name));
}

int TagDotsView::dotNumber(const FileTag& tag)
{
    if (tag.colorIndex > 0) return tag.colorIndex;
    if (const std::optional<int> standard = FinderTag::standardColorIndex(tag.name)) return *standard;
    return FinderTagRegistry::shared().colorIndex(tag.name);
}

int TagDotsView::shownDots() const
{
    return std::min(int(m_fileTags.size()), m_maxDots);
}

double TagDotsView::width(int count, double dotSize, int maxDots)
{
    const int shown = std::min(count, std::max(0, maxDots));
    return shown <= 0 ? 0 : shown * dotSize + (shown - 1) * spacing;
}

QSizeF TagDotsView::size() const
{
    const double across = width(int(m_fileTags.size()), m_dotSize, m_maxDots);
    return across > 0 ? QSizeF(across, m_dotSize) : QSizeF();
}

QString TagDotsView::toolTip() const
{
    QStringList names;
    names.reserve(m_fileTags.size());
    for (const FileTag& tag : m_fileTags) names.append(tag.name);
    return names.join(QStringLiteral(", "));
}

double TagDotsView::paint(QPainter& painter, QPointF leftCentre) const
{
    const int shown = shownDots();
    if (shown <= 0) return 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < shown; ++i) {
        const FileTag& tag = m_fileTags[i];
        const QRectF box(leftCentre.x() + i * (m_dotSize + spacing), leftCentre.y() - m_dotSize / 2, m_dotSize,
                         m_dotSize);
        const int number = dotNumber(tag);
        if (number >= 1 && number <= 7) {
            // The edge is centred on the circle's outline.
            painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.15), 0.5));
            painter.setBrush(finderTagColor(tag.name, number));
            painter.drawEllipse(box);
        } else {
            // A ring drawn inside the dot's bounds.
            painter.setPen(QPen(ComponentPainter::color(SystemColors::tertiary()), 1.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    painter.restore();
    return width(int(m_fileTags.size()), m_dotSize, m_maxDots);
}
