// The home's plain text buttons: a label at 12 points medium and, when
// given, a small symbol after it, in one colour (the accent for links such
// as "Show All", the secondary colour for quieter ones); a long label is
// cut in the middle to the widest the button may be. No keyboard focus.
// GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QAbstractButton>

class HomeLinkButton : public QAbstractButton {
    Q_OBJECT
public:
    HomeLinkButton(const QString& label, const QString& symbol, const TokenColor& colour, QWidget* parent = nullptr);

    void setLabel(const QString& label, const QString& symbol);
    QString label() const { return m_label; }
    QString symbolName() const { return m_symbol; }
    // The widest the button grows; the label is cut in the middle beyond it.
    void setMaximumLabelWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QString m_symbol;
    TokenColor m_colour;
    int m_maximumWidth = QWIDGETSIZE_MAX;
};
