// What the floating staging panel shows: the staging shelf's bar
// (StagingShelfView over the controller's shelf, with the shield's state and
// no click action), centred inside an 8-point margin. While a drag of local
// files is over it a 2-point accent border with corner radius 14 surrounds
// the bar. Files dropped on it are staged through the controller; hovering
// holds the panel's dismissal. Nothing is drawn while the shelf is empty.
// GUI thread.
#pragma once

#include <QWidget>

class FloatingStagingHUDController;
class StagingShelfView;

class FloatingStagingHUDView : public QWidget {
    Q_OBJECT
public:
    explicit FloatingStagingHUDView(FloatingStagingHUDController& controller, QWidget* parent = nullptr);

    bool isTargeted() const { return m_targeted; }
    // The titles the chips show, in order.
    QStringList chipNames() const;
    StagingShelfView* shelfView() const { return m_shelf; }
    // Where the bar stands in this view.
    QRect barGeometry() const;

    static constexpr int margin = 8;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);
    void placeShelf();

    FloatingStagingHUDController& m_controller;
    StagingShelfView* m_shelf;
    bool m_targeted = false;
};
