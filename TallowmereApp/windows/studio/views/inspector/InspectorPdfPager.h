// The page switcher laid over the bottom of the inspector's hero picture:
// previous, "N of M", next, a thin divider and the extract-or-split
// scissors, on a frosted capsule with a faint edge and shadow. It only
// reports presses; the inspector owns the page. GUI thread.
#pragma once

#include <QAbstractButton>
#include <QWidget>

class InspectorPdfPager : public QWidget {
    Q_OBJECT
public:
    explicit InspectorPdfPager(QWidget* parent = nullptr);

    void setPages(int activePage, int totalPages);
    int activePage() const { return m_active; }
    int totalPages() const { return m_total; }
    QString pageText() const;

    QAbstractButton* previousButton() const { return m_previous; }
    QAbstractButton* nextButton() const { return m_next; }
    QAbstractButton* extractButton() const { return m_extract; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void previousPressed();
    void nextPressed();
    void extractPressed();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void arrange();
    double textWidth() const;

    int m_active = 1;
    int m_total = 1;
    QAbstractButton* m_previous = nullptr;
    QAbstractButton* m_next = nullptr;
    QAbstractButton* m_extract = nullptr;
};
