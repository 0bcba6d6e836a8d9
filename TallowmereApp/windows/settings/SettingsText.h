// A text of the settings page in one of the look's fonts and colour tokens:
// wrapping over as many lines as it needs, or kept on one line and cut with
// "…" where it does not fit, at the tail (never before its first word) or
// in the middle (paths). It takes its colour from the token at every change of
// appearance, so light and dark both read right. The settings blocks and
// the sidebar use it for every label. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QLabel>

class SettingsText : public QLabel {
    Q_OBJECT
public:
    enum class Lines { wrap, oneLineElideMiddle, oneLine };

    SettingsText(const QString& text, const QFont& font, TokenColor color, double opacity = 1.0,
                 Lines lines = Lines::oneLine, QWidget* parent = nullptr);
    // The whole text (the shown one may be cut in the middle).
    QString fullText() const { return m_text; }
    void setFullText(const QString& text);
    void setColor(TokenColor color, double opacity = 1.0);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void applyColor();
    void applyText();

    QString m_text;
    TokenColor m_color;
    double m_opacity;
    Lines m_lines;
};
