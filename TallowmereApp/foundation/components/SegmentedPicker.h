// A segmented picker: one segment per title, the chosen one raised on a
// rounded track. A click or the arrow keys choose a segment and report it.
// Segments share the width equally while every title fits its share; when one
// would be cut, the width is shared in proportion to the titles' room, so a
// long title takes what a short one leaves over. GUI thread.
#pragma once

#include <QStringList>
#include <QWidget>

class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedPicker(const QStringList& titles, QWidget* parent = nullptr);
    int currentIndex() const { return m_index; }
    // Without a signal.
    void setCurrentIndex(int index);
    const QStringList& titles() const { return m_titles; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where segment `index` lies, in the picker's coordinates (tests, pictures).
    QRectF segmentRect(int index) const;
    // The width a title needs for its segment: its text in the chosen
    // weight and the clear margin either side.
    double titleRoom(int index) const;

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int index);

    QStringList m_titles;
    int m_index = 0;
};
