// The items of the cleaner's active tab, painted from its model: the list
// (a column header that sorts the downloads, section headers, rows with a
// checkbox in their leftmost 34 points), the grid of cards with their
// thumbnails (finder or studio style, fit or fill) and the narrow list of
// the columns layout. Only the rows and cards in view are drawn; the layout
// is recomputed when the model changes, never per drawn row. Clicks go to
// the model's click rules, double clicks to Quick Look, a right click to the
// row's menu, a drag carries the row's file. GUI thread.
#pragma once

#include "workflows/stale/StaleCleanerModel.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>
#include <QImage>
#include <QPointer>
#include <memory>

class ThumbnailLoad;

class StaleCleanerItemsView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Style { list, grid, columnList };
    StaleCleanerItemsView(StaleCleanerModel& model, Style style, QWidget* parent = nullptr);
    ~StaleCleanerItemsView() override;

    Style style() const { return m_style; }
    // Grid settings: card side (64…240), studio cards, fill instead of fit.
    void setGridSettings(double side, bool studio, bool fill);
    double cardSide() const { return m_side; }

    static constexpr int checkboxWidth = 34;
    static constexpr int headerHeight = 30;
    // The least room the list's Name column keeps; the other columns go
    // (Last Opened, Type, Added; Date for screenshots) before it gets less.
    static constexpr int minimumNameWidth = 140;
    // The list's columns as drawn now, and the width the Name column has.
    QStringList columnTitles() const;
    int nameColumnWidth() const;
    static constexpr int rowHeight = 32;
    static constexpr int sectionHeight = 34;
    // Columns of the grid for a width and a card side; the card's height.
    static int gridColumns(double width, double side);
    static double cardHeight(double side) { return 0.72 * std::max(side, 88.0); }

    // One laid-out line of the list: a section header or an item row.
    struct Line {
        int y = 0;
        int height = 0;
        int section = -1;      // a section header when row < 0
        int row = -1;          // the row in the visible list
    };
    const std::vector<Line>& lines() const { return m_lines; }
    // The row under a point of the viewport, or -1.
    int rowAt(const QPoint& point) const;
    // The rectangle of a row in viewport coordinates.
    QRect rowRect(int row) const;
    void scrollToRow(int row);
    // The menu of a row as it would open (tests).
    QStringList menuTexts(int row);

Q_SIGNALS:
    void surfaceClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void relayout();
    bool isDownloads() const { return m_model.activeTab() == StaleCleanerTab::downloads; }
    int itemCount() const;
    QString pathOf(int row) const;
    std::int64_t sizeOf(int row) const;
    bool isSelected(int row) const;
    bool isFocused(int row) const;
    int contentTop() const { return m_style == Style::list ? headerHeight : 0; }
    void paintHeader(QPainter& painter);
    void paintListRow(QPainter& painter, int row, const QRect& rect);
    void paintCard(QPainter& painter, int row, const QRect& rect);
    void paintSection(QPainter& painter, int section, const QRect& rect);
    void clickHeader(const QPoint& point);
    void clickRow(int row, Qt::KeyboardModifiers modifiers, bool onCheckbox);
    void toggleRow(int row);
    void quickLook(int row);
    QImage thumbnail(const QString& path);
    // The thumbnail as the page shows it: blurred while the shield asks.
    QImage shownThumbnail(const QString& path);
    // A card's picture while it has no thumbnail, 48 × 48.
    QPixmap placeholder(const QString& path, qreal ratio);
    // The drag image of a row's file: its thumbnail or icon in 44 × 44.
    QPixmap dragImage(int row);
    void fillMenu(class QMenu& menu, int row);
    struct HeaderColumn {
        QString title;
        std::optional<DownloadSortColumn> column;
        int width;
        bool trailing;
    };
    std::vector<HeaderColumn> headerColumns() const;

    StaleCleanerModel& m_model;
    Style m_style;
    double m_side = 240;
    bool m_studio = false;
    bool m_fill = false;
    std::vector<Line> m_lines;
    int m_contentHeight = 0;
    int m_columns = 1;
    QPoint m_pressPoint;
    int m_pressRow = -1;
    bool m_dragStarted = false;
    QHash<QString, std::shared_ptr<ThumbnailLoad>> m_loads;
    // Blurred copies of thumbnails, by the thumbnail's cache key.
    QHash<qint64, QImage> m_blurred;
    // Thumbnails scaled to their card, by picture and pixel size.
    QHash<QString, QPixmap> m_scaled;
    QHash<QString, QPixmap> m_placeholders;
};
