// The full presentation's PDF surface of the inline download preview: the
// whole document as one continuous scrolling column of pages, each scaled to
// the view's width, with a gap between pages and nothing behind them. Pages
// are drawn by Poppler on the global thread pool only when they come into
// view, and a few of them are kept (the rest are drawn again when they come
// back). A file that cannot be opened shows an empty view. GUI thread.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSizeF>
#include <vector>

class InlinePdfDocumentView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Rendered pages kept in memory at once.
    static constexpr int keptPages = 8;
    // Points between pages and around them.
    static constexpr double gap = 8;

    explicit InlinePdfDocumentView(QWidget* parent = nullptr);

    // Opens `path`; the same path again keeps what is shown.
    void setPath(const QString& path);
    const QString& path() const { return m_path; }
    // Pages of the open document (0 before it opened or when it cannot be).
    int pageCount() const { return int(m_pageSizes.size()); }
    // Where page `index` lies in the column (points, before scrolling).
    QRectF pageRect(int index) const;
    // Pages drawn so far and still kept.
    int renderedPages() const { return int(m_rendered.size()); }

Q_SIGNALS:
    // The document opened (or failed to: 0 pages).
    void opened(int pages);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pageWidth() const;
    double columnHeight() const;
    void updateScrollRange();
    void requestVisiblePages();

    QString m_path;
    quint64 m_generation = 0;
    std::vector<QSizeF> m_pageSizes;
    // Page index → picture, and the width in pixels it was drawn for.
    QHash<int, QImage> m_rendered;
    QSet<int> m_pending;
    int m_renderedWidth = 0;
};
