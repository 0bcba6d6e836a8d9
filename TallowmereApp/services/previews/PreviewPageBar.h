// The page bar laid over the bottom of a PDF preview of several pages: a
// capsule with the previous and next buttons around "3 of 12", a thin
// divider and the scissors that open the PDF page tool. It keeps no page of
// its own: the preview picture hands it the page on screen and the count,
// and acts on its requests (a step of −1 or +1 that never leaves 1 to the
// count, or the page tool). GUI thread.
#pragma once

#include <QWidget>

class TactileButton;
class QLabel;

class PreviewPageBar : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPageBar(QWidget* parent = nullptr);

    // "3 of 12".
    static QString pageText(int activePage, int totalPages);
    // "Page 3 of 12 · Shortcuts: [ and ]".
    static QString helpText(int activePage, int totalPages);

    void setPages(int activePage, int totalPages);
    // Whether the scissors are offered (the page tool is there to open).
    void setCutAvailable(bool available);

    TactileButton* previousButton() const { return m_previous; }
    TactileButton* nextButton() const { return m_next; }
    TactileButton* cutButton() const { return m_cut; }
    QString shownText() const;

Q_SIGNALS:
    void stepRequested(int step);
    void cutRequested();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_activePage = 1;
    int m_totalPages = 1;
    TactileButton* m_previous;
    QLabel* m_label;
    TactileButton* m_next;
    QWidget* m_divider;
    TactileButton* m_cut;
};
