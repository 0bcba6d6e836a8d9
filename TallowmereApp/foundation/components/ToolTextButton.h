// A plain, borderless text button of the sheets ("Title Case", "Use
// Default"): its title in a font and a colour token, the pointing hand over
// it, dimmed while disabled. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QAbstractButton>

class ToolTextButton : public QAbstractButton {
    Q_OBJECT
public:
    ToolTextButton(const QString& title, const QFont& font, TokenColor color, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TokenColor m_color;
};
