// The step page title block.
#include "components/StepTitle.h"

#include "components/ComponentPainter.h"

#include <QLabel>
#include <QVBoxLayout>

// Stacks a bold title above a smaller, wrapping subtitle, both shown as plain text so that markup
// in them appears literally.
StepTitle::StepTitle(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(title)), m_subtitle(new QLabel(subtitle)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(AppTypography::system(24, QFont::Bold));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::primary()));
    m_title->setPalette(palette);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setFont(AppTypography::system(13));
    m_subtitle->setWordWrap(true);
    // setPalette took a copy, so changing the local palette again leaves the title's colour alone.
    palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::secondary()));
    m_subtitle->setPalette(palette);
    m_title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_subtitle->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // Adding the labels to the layout makes them children of this widget, which then deletes them.
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    // Given more height than it needs, the block stays at the top.
    column->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
