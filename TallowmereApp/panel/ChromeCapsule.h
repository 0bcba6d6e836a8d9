// A container of the panel's chrome that paints a filled and inner-stroked
// shape (a capsule, or a rounded rectangle of a given radius) behind the
// widgets of its row, and optionally acts as a plain button: the whole shape
// takes the click. Chips, pills, offers, the row highlights of the command
// lists and the small icon buttons are made of it. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QBoxLayout>
#include <QWidget>
#include <optional>

class ChromeCapsule : public QWidget {
    Q_OBJECT
public:
    // `radius` none: a capsule; otherwise a rounded rectangle.
    explicit ChromeCapsule(std::optional<double> radius = std::nullopt, QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }
    void setPadding(int left, int top, int right, int bottom);
    void setLook(std::optional<TokenColor> fill, std::optional<TokenColor> border, double borderWidth = 0.5);
    // A clickable capsule shows the pointing hand and emits clicked() on a
    // release inside it.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    // An icon button: a symbol centred in a fixed square, clear shape.
    static ChromeCapsule* iconButton(const QString& symbol, double pixels, TokenColor color, QSize frame,
                                     const QString& label, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QHBoxLayout* m_row;
    std::optional<double> m_radius;
    std::optional<TokenColor> m_fill;
    std::optional<TokenColor> m_border;
    double m_borderWidth = 0.5;
    bool m_clickable = false;
    bool m_pressed = false;
};
