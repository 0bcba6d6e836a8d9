// The staging-shelf row of the companion panel: how many files are staged,
// a button that shows the floating shelf and one that clears it. The count
// follows the shared shelf while the row lives; the panel decides whether
// the row is there at all (only while the shelf holds something). Main
// thread.
#pragma once

#include <QWidget>
#include <functional>

class TactileButton;

class MenuBarStagingShelfRow : public QWidget {
    Q_OBJECT
public:
    MenuBarStagingShelfRow(std::function<void()> onShow, std::function<void()> onClear, QWidget* parent = nullptr);

    // "%lld files staged" filled with `count`, one form for every count.
    static QString countText(qint64 count);
    QString shownCountText() const;

    TactileButton* viewButton() const { return m_view; }
    TactileButton* clearButton() const { return m_clear; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void placeChildren();

    std::function<void()> m_onShow;
    std::function<void()> m_onClear;
    TactileButton* m_clear = nullptr;
    TactileButton* m_view = nullptr;
};
