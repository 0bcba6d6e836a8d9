// The card that offers the file-care action a query asks for: the intent's
// symbol on an accent tile, its title and detail on one line each, and the
// "Run ↩" hint at the trailing edge. The whole card is one button.
// GUI thread.
#pragma once

#include "panel/PanelChromeState.h"

#include <QWidget>

class ActionHeroCard : public QWidget {
    Q_OBJECT
public:
    explicit ActionHeroCard(PanelChromeState::Intent intent, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {780, 46}; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PanelChromeState::Intent m_intent;
};
