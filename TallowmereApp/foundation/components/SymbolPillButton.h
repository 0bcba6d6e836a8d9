// A bordered sheet button that shows a symbol before its title ("Choose
// Other Folder…", "New Collection…"), drawn in the smooth action style of
// the other sheet buttons so the footer reads as one row. GUI thread.
#pragma once

#include "components/TactileButtonStyle.h"

#include <QAbstractButton>

class SymbolPillButton : public QAbstractButton {
    Q_OBJECT
public:
    // `symbolPixels` is the symbol's size; the title uses the pill font.
    SymbolPillButton(const QString& symbol, const QString& title, double symbolPixels, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    const QString& symbol() const { return m_symbol; }
    // Drawn in red: the button removes or deletes something.
    void setDestructive(bool destructive) { m_destructive = destructive; update(); }
    bool isDestructive() const { return m_destructive; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    static constexpr double gap = 4;
    QString m_symbol;
    double m_symbolPixels;
    SmoothActionButtonStyle m_style{false};
    bool m_hovered = false;
    bool m_destructive = false;
};
