#include "studio/canvas/HomeStatePanel.h"

#include "components/ComponentPainter.h"

#include <QPainter>
#include <QVBoxLayout>

HomeStatePanel::HomeStatePanel(StatusState state, QWidget* parent)
    : QWidget(parent), m_view(new StatusStateView(std::move(state), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_view);
    setMinimumHeight(160);
    setMaximumHeight(200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void HomeStatePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ComponentPainter::rounded(QRectF(rect()), 12),
                     ComponentPainter::color(SystemColors::primary(), 0.03));
}
