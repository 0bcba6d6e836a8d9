// What the floating staging panel shows: inside an 8-point margin, a rounded
// surface with one chip per staged file (its kind's symbol and its name,
// oldest first; chips that do not fit end in "+n"; names masked while the
// privacy shield is up and masks titles). While a drag of local
// files is over it a 2-point accent border surrounds the surface. Files
// dropped on it are staged through the controller; hovering holds the
// panel's dismissal. Nothing is drawn while the shelf is empty. GUI thread.
#pragma once

#include <QWidget>

class FloatingStagingHUDController;

class FloatingStagingHUDView : public QWidget {
    Q_OBJECT
public:
    explicit FloatingStagingHUDView(FloatingStagingHUDController& controller, QWidget* parent = nullptr);

    bool isTargeted() const { return m_targeted; }
    // The names the chips show, in order.
    QStringList chipNames() const;

    static constexpr int margin = 8;
    static constexpr double cornerRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    FloatingStagingHUDController& m_controller;
    bool m_targeted = false;
};
