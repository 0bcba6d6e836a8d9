// One chip of the kind filter row: an optional symbol tinted in its kind's
// colour, the title and, when given, the number of hits, on a rounded fill
// while selected; the whole rounded rectangle takes the click. Shows the
// face its row hands it and keeps nothing else. GUI thread.
#pragma once

#include "components/DesignTokens.h"
#include "studio/results/KindFilters.h"

#include <QAbstractButton>

class KindFilterChip : public QAbstractButton {
    Q_OBJECT
public:
    KindFilterChip(TokenColor iconColor, QWidget* parent = nullptr);

    void setFace(const KindChipFace& face);
    const KindChipFace& face() const { return m_face; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    TokenColor m_iconColor;
    KindChipFace m_face;
};
