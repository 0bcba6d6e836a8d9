// A segmented picker: one segment per title, the chosen one raised on a
// rounded track. A click or the arrow keys choose a segment and report it.
// GUI thread.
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

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF segment(int index) const;
    void choose(int index);

    QStringList m_titles;
    int m_index = 0;
};
