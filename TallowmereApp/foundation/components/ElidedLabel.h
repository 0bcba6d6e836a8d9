// A text label in a font and a colour token. On one line it is cut at the
// tail or in the middle when it does not fit, never wrapped, asks for its
// full width and accepts less: the headers and bars of the shared views use
// it for titles, subtitles and paths. With Qt::ElideNone it wraps over as
// many lines as its width needs and takes the height for its width (the
// sheets' messages and feedback lines). Text, colour and alignment may change
// while it is shown; the colour resolves for the current appearance at each
// paint. GUI thread.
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
    void setText(const QString& text);
    void clear() { setText({}); }
    // What shows at the current width.
    QString shownText() const;
    void setColor(const TokenColor& color, double opacity = 1.0);
    const TokenColor& color() const { return m_color; }
    // The colour the text is painted in now (the token and its opacity).
    QColor paintedColor() const;
    Qt::TextElideMode elideMode() const { return m_elide; }
    // Where the text sits in the label (left and vertically centred unless set).
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // Whether a label without elision measures itself as wrapped lines
    // (on by default) or as one line.
    bool wordWrap() const { return m_wrap; }
    void setWordWrap(bool wrap);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    bool wraps() const { return m_elide == Qt::ElideNone; }
    // The size of the laid-out text at `width` (-1: a guessed good width).
    QSize textSize(int width) const;

    QString m_text;
    TokenColor m_color;
    double m_opacity;
    Qt::TextElideMode m_elide;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wrap = false;
};
