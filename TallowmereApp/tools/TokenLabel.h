// A text label in a font and a colour token: wrapped over several lines, or
// on one line cut at the tail or in the middle. Unlike ElidedLabel its text
// and colour change while it is shown (feedback lines, destinations). The
// colour resolves for the current appearance at each paint. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QLabel>

class TokenLabel : public QLabel {
    Q_OBJECT
public:
    // `elide` Qt::ElideNone wraps the text (word wrap on).
    TokenLabel(const QString& text, const QFont& font, TokenColor color, double opacity = 1.0,
               Qt::TextElideMode elide = Qt::ElideNone, QWidget* parent = nullptr);
    void setColor(const TokenColor& color, double opacity = 1.0);
    const TokenColor& color() const { return m_color; }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TokenColor m_color;
    double m_opacity;
    Qt::TextElideMode m_elide;
};
