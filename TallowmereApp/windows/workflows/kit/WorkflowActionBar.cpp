// The action bar of the workflow kit.
#include "workflows/kit/WorkflowActionBar.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/ElidedLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

WorkflowActionBar::WorkflowActionBar(QWidget* parent) : QWidget(parent) {
    // The hairline takes the top pixel; the row is the 48 below it.
    setFixedHeight(rowHeight + 1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(horizontalPadding, 1, horizontalPadding, 0);
    row->setSpacing(spacing);
    m_leading = new QHBoxLayout;
    m_leading->setSpacing(spacing);
    m_leadingLabel = new ElidedLabel({}, AppTypography::system(12, QFont::Medium, AppTypography::Design::standard, true),
                                     SystemColors::secondary(), 1.0, Qt::ElideRight);
    m_leadingLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_leading->addWidget(m_leadingLabel, 1);
    // Takes the room the text leaves while the text is hidden, so the
    // leading controls stay on the left.
    m_leading->addStretch(0);
    row->addLayout(m_leading, 1);
    row->addSpacing(minimumGap - spacing);
    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(spacing);
    row->addLayout(m_trailing, 0);
}

void WorkflowActionBar::setLeadingText(const QString& text) {
    m_leadingLabel->setText(text);
    m_leadingLabel->setAccessibleName(text);
}

void WorkflowActionBar::addLeadingBeforeText(QWidget* widget) {
    m_leading->insertWidget(0, widget, 0, Qt::AlignVCenter);
}

void WorkflowActionBar::addLeading(QWidget* widget) {
    m_leading->insertWidget(m_leading->count() - 1, widget, 0, Qt::AlignVCenter);
}

void WorkflowActionBar::addTrailing(QWidget* widget) {
    m_trailing->addWidget(widget, 0, Qt::AlignVCenter);
}

void WorkflowActionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
    painter.fillRect(QRectF(0, 0, width(), 0.5), ComponentPainter::color(SystemColors::separator()));
}
