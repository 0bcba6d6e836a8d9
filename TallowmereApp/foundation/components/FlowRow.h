// A wrapping row: children left to right at their preferred sizes, a new
// line whenever the next child would not fit, each line optionally centred.
// Used for runs of tag chips. The line breaking is pure and static so it can
// be checked without widgets; the layout itself keeps no cache and measures
// its items again on every pass (its runs are short). GUI thread.
#pragma once

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

class FlowRow : public QLayout {
    Q_OBJECT
public:
    // One line: the indices of its children in order, its width (children
    // plus the gaps between them) and its height (the tallest child).
    struct Line {
        std::vector<int> items;
        double width = 0;
        double height = 0;
        bool operator==(const Line&) const = default;
    };

    explicit FlowRow(double spacing = 6, bool centered = false, QWidget* parent = nullptr);
    ~FlowRow() override;

    double flowSpacing() const { return m_spacing; }
    bool isCentered() const { return m_centered; }

    // Breaks children of `sizes` into lines for `width`. A child starts a new
    // line only when the line already holds one and the child would make it
    // wider than `width` (a line exactly `width` wide keeps it), so a child
    // wider than `width` sits alone on its line, never shrunk.
    static std::vector<Line> arrange(double width, const std::vector<QSizeF>& sizes, double spacing);
    // The size for a proposed width: that width whenever one is given, else
    // the widest line (everything on one line); the height is the lines'
    // heights plus the gaps between lines. (0, 0) without children and width.
    static QSizeF sizeThatFits(std::optional<double> width, const std::vector<QSizeF>& sizes, double spacing);
    // Top-left corners in `bounds` for each child, lines top-aligned; a
    // centred line starts at (bounds width − line width) / 2, negative when
    // the line is wider than the bounds.
    static std::vector<QPointF> place(const QRectF& bounds, const std::vector<QSizeF>& sizes, double spacing,
                                      bool centered);

    // QLayout.
    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The preferred size of every visible item; hidden items take no room.
    std::vector<QSizeF> itemSizes(std::vector<int>* visibleIndices = nullptr) const;

    double m_spacing;
    bool m_centered;
    QList<QLayoutItem*> m_items;
};
