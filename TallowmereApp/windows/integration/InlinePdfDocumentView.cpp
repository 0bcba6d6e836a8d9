// InlinePdfDocumentView: see InlinePdfDocumentView.h.
#include "integration/InlinePdfDocumentView.h"

#include "components/OffGuiThread.h"
#include "extract/libraries/PdfDocument.h"

#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace {
// Shows a PDF as a scrolling column, with file reading and drawing kept in background runs.
// setPath() first fetches only the page sizes, which are enough to lay out the column and set the
// scroll range; requestVisiblePages() then starts one run for each visible page that lacks a
// current picture, and is called again on every scroll and resize. paintEvent() starts nothing and
// draws what m_rendered holds. The background lambdas capture copies and touch no member.
// m_generation marks which document a result belongs to, so late results of an earlier path are
// dropped.
struct PageRender {
    int index = 0;
    QImage image;
};
} // namespace

InlinePdfDocumentView::InlinePdfDocumentView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

void InlinePdfDocumentView::setPath(const QString& path)
{
    // The same path returns before anything is reset, so it neither reads the file again nor emits
    // opened().
    if (path == m_path) return;
    m_path = path;
    ++m_generation;
    m_pageSizes.clear();
    m_rendered.clear();
    m_pending.clear();
    // Moving the bar can call scrollContentsBy() and so requestVisiblePages(). The sizes are
    // already cleared by then, so that call finds no pages; otherwise it would request pages of
    // the new path by the old document's layout.
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
    const quint64 generation = m_generation;
    OffGuiThread::run<std::vector<QSizeF>>(
        this,
        [path] {
            std::vector<QSizeF> sizes;
            PdfDocument document(path);
            if (document.status() != PdfDocument::Status::ok) return sizes;
            // A page whose size cannot be read still gets an entry, which keeps the vector's index
            // equal to the page index.
            for (int index = 0; index < document.pageCount(); ++index)
                sizes.push_back(document.pageSize(index).value_or(QSizeF(612, 792)));
            return sizes;
        },
        [this, generation](std::vector<QSizeF> sizes) {
            if (generation != m_generation) return;
            m_pageSizes = std::move(sizes);
            updateScrollRange();
            viewport()->update();
            // The bar normally still stands at 0 here, so no scroll event would start the first
            // pages.
            requestVisiblePages();
            Q_EMIT opened(pageCount());
        });
}

double InlinePdfDocumentView::pageWidth() const { return std::max(1.0, viewport()->width() - 2 * gap); }

// Adds up the heights from the top, so the cost grows with the index. With a viewport 400 wide,
// pages are 384 wide and a 612 x 792 page is about 496.9 high: page 0 starts at y 8, page 1 at
// about 512.9. A page without a width is laid out as a square, and an index out of range gives an
// empty rectangle.
QRectF InlinePdfDocumentView::pageRect(int index) const
{
    double y = gap;
    const double width = pageWidth();
    for (int at = 0; at < pageCount(); ++at) {
        const QSizeF size = m_pageSizes[size_t(at)];
        const double height = size.width() > 0 ? width * size.height() / size.width() : width;
        if (at == index) return QRectF(gap, y, width, height);
        y += height + gap;
    }
    return {};
}

double InlinePdfDocumentView::columnHeight() const
{
    if (pageCount() == 0) return 0;
    const QRectF last = pageRect(pageCount() - 1);
    return last.bottom() + gap;
}

void InlinePdfDocumentView::updateScrollRange()
{
    // Rounded up so the last gap can be scrolled fully into view: a column of 1017.9 in a viewport
    // 600 high gives a range of 418.
    const int range = std::max(0, int(std::ceil(columnHeight())) - viewport()->height());
    verticalScrollBar()->setRange(0, range);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(24);
}

void InlinePdfDocumentView::requestVisiblePages()
{
    const double ratio = devicePixelRatioF();
    const int widthPixels = int(std::lround(pageWidth() * ratio));
    if (widthPixels != m_renderedWidth) {
        // Another width: pages are drawn again, the old ones shown stretched
        // until then.
        m_renderedWidth = widthPixels;
        // Runs for the old width are still under way, but their pages must be requestable again at
        // the new one.
        m_pending.clear();
    }
    const double top = verticalScrollBar()->value();
    const QRectF shown(0, top, viewport()->width(), viewport()->height());
    QList<int> visible;
    for (int index = 0; index < pageCount(); ++index) {
        const QRectF page = pageRect(index);
        if (page.top() > shown.bottom()) break;
        if (page.intersects(shown)) visible << index;
    }
    // Keep the pages in view and drop the farthest others.
    if (m_rendered.size() > keptPages) {
        QList<int> kept = m_rendered.keys();
        // Farthest from the first visible page comes first: with page 10 in front, page 2
        // (distance 8) goes before page 13 (distance 3). Visible pages are skipped below, so more
        // than keptPages can remain when that many are in view.
        std::sort(kept.begin(), kept.end(), [&](int a, int b) {
            const int centre = visible.isEmpty() ? 0 : visible.first();
            return std::abs(a - centre) > std::abs(b - centre);
        });
        for (int index : kept) {
            if (m_rendered.size() <= keptPages) break;
            if (!visible.contains(index)) m_rendered.remove(index);
        }
    }
    for (int index : visible) {
        const auto found = m_rendered.constFind(index);
        const bool current = found != m_rendered.constEnd() && found->width() == widthPixels;
        // Scrolling calls this method many times while a page is being drawn; m_pending keeps
        // those calls from starting the same page again.
        if (current || m_pending.contains(index)) continue;
        m_pending.insert(index);
        const QSizeF size = m_pageSizes[size_t(index)];
        // render() is given the longer side, so a portrait page needs its height worked out: 576
        // pixels wide at 612 x 792 gives 745. A landscape page passes the width itself.
        const double longer = size.width() >= size.height() || size.width() <= 0
                                  ? widthPixels
                                  : widthPixels * size.height() / size.width();
        const quint64 generation = m_generation;
        const QString path = m_path;
        OffGuiThread::run<PageRender>(
            this,
            [path, index, side = int(std::lround(longer))] {
                // Each run opens its own document, so no PdfDocument is shared between threads.
                PdfDocument document(path);
                return PageRender{index, document.render(index, side)};
            },
            [this, generation, widthPixels](PageRender render) {
                // This must come before the removal below, as m_pending may by now hold the same
                // index for another document.
                if (generation != m_generation) return;
                m_pending.remove(render.index);
                // An empty picture is not stored, so the page keeps its present look and is tried
                // again at the next scroll or resize.
                if (render.image.isNull() || widthPixels != m_renderedWidth) return;
                m_rendered.insert(render.index, render.image);
                viewport()->update();
            });
    }
}

void InlinePdfDocumentView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double top = verticalScrollBar()->value();
    painter.translate(0, -top);
    const QRectF shown(0, top, viewport()->width(), viewport()->height());
    for (int index = 0; index < pageCount(); ++index) {
        const QRectF page = pageRect(index);
        if (page.top() > shown.bottom()) break;
        if (!page.intersects(shown)) continue;
        // The page break: a soft shadow under each page and a hairline
        // around it, so a white page shows on a white card.
        for (int ring = 3; ring >= 1; --ring)
            painter.fillRect(page.translated(0, 1).adjusted(-ring, -ring + 1, ring, ring), QColor(0, 0, 0, 10));
        const auto found = m_rendered.constFind(index);
        if (found != m_rendered.constEnd()) painter.drawImage(page, *found);
        else painter.fillRect(page, Qt::white);
        // Width 0 is a cosmetic pen, one device pixel wide at any scale.
        painter.setPen(QPen(QColor(0, 0, 0, 46), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(page.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}

void InlinePdfDocumentView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The range comes first, since it can clamp the scroll position from which the visible pages
    // are worked out.
    updateScrollRange();
    requestVisiblePages();
}

void InlinePdfDocumentView::scrollContentsBy(int, int)
{
    viewport()->update();
    requestVisiblePages();
}
