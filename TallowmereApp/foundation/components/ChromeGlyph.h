// One painted symbol or one line of text in the panel's chrome, coloured by a
// token (resolved at paint time, so the appearance can switch under it):
// the header's mode glyph, chip labels, hints and badges. Text is cut to one
// line at the tail or in the middle. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QFont>
#include <QWidget>

class ChromeGlyph : public QWidget {
    Q_OBJECT
public:
    static ChromeGlyph* symbol(const QString& name, double pixels, TokenColor color, QWidget* parent = nullptr);
    static ChromeGlyph* text(const QString& text, const QFont& font, TokenColor color, QWidget* parent = nullptr);

    void setColor(TokenColor color);
    void setElideMode(Qt::TextElideMode mode) { m_elide = mode; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    QString content() const { return m_content; }
    bool isSymbol() const { return m_isSymbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ChromeGlyph(bool isSymbol, QString content, QWidget* parent);
    bool m_isSymbol;
    QString m_content;
    double m_pixels = 13;
    QFont m_font;
    TokenColor m_color;
    Qt::TextElideMode m_elide = Qt::ElideRight;
    Qt::Alignment m_alignment = Qt::AlignVCenter | Qt::AlignLeft;
};
