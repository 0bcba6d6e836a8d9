// The "All Tags" line of the sidebar's tags section: a chevron (down while
// open), the title and the number of every known tag. It has no row
// background, so it shows no hover or selection; the whole line takes the
// click. GUI thread.
#pragma once

#include <QAbstractButton>

class SidebarAllTagsButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SidebarAllTagsButton(QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    void setTagCount(long long count);
    long long tagCount() const { return m_count; }
    // "Expanded" / "Collapsed".
    QString accessibilityValue() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_expanded = false;
    long long m_count = 0;
};
