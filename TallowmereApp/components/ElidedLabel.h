// One line of text in a given font and colour token, cut at the tail or in
// the middle when it does not fit, never wrapped. It asks for its full width
// and accepts less. The headers and bars of the shared views use it for
// titles, subtitles and paths. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QFont>
#include <QWidget>

class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, const QFont& font, TokenColor color, double opacity = 1.0,
                Qt::TextElideMode elide = Qt::ElideRight, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    // What shows at the current width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    TokenColor m_color;
    double m_opacity;
    Qt::TextElideMode m_elide;
};
