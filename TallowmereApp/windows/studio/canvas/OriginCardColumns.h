// The origin cards of the home's origins band: as many columns of 140 to
// 168 points, 12 apart, as the width holds, rows 16 apart, each row as high
// as its tallest card for the column width, starting at the leading edge.
// A layout, so that the band gives its height for a width and the bands
// below it move in the same pass as a resize. Hidden cards take no room.
// GUI thread.
#pragma once

#include <QLayout>
#include <QList>

class OriginCardColumns : public QLayout {
    Q_OBJECT
public:
    static constexpr double minimumCardWidth = 140;
    static constexpr double maximumCardWidth = 168;
    static constexpr double columnSpacing = 12;
    static constexpr double rowSpacing = 16;

    explicit OriginCardColumns(QWidget* parent = nullptr);
    ~OriginCardColumns() override;

    // The columns and the card width for an area `width` wide (an area
    // narrower than one card still holds one, at its least width).
    static int columns(double width);
    static double cardWidth(double width);

    // QLayout.
    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the shown cards for `rect` (when `apply`) and returns the
    // height they take.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
};
