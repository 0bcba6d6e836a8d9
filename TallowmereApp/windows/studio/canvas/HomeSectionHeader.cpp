/*
 * Lays out two labels in a row and colours them from the shared system colours, once when built
 * and again on each palette change.
 */
#include "studio/canvas/HomeSectionHeader.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

HomeSectionHeader::HomeSectionHeader(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(title, this)), m_subtitle(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_title->setFont(AppTypography::system(15, QFont::DemiBold));
    m_subtitle->setFont(AppTypography::system(12, QFont::Normal, AppTypography::Design::standard, true));
    // Markup in a title or subtitle is shown as typed and not interpreted.
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle->setTextFormat(Qt::PlainText);
    // Both labels sit on the bottom edge of the row: with these two sizes
    // their baselines meet within a point.
    row->addWidget(m_title, 0, Qt::AlignBottom);
    row->addWidget(m_subtitle, 0, Qt::AlignBottom);
    m_subtitle->hide();
    applyColours();
}

void HomeSectionHeader::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    // A hidden label takes no room in the row, so no gap is left after the title.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QString HomeSectionHeader::title() const { return m_title->text(); }

// isHidden is asked and not isVisible, which would also be false while the window itself is not
// yet on screen.
QString HomeSectionHeader::shownSubtitle() const { return m_subtitle->isHidden() ? QString() : m_subtitle->text(); }

void HomeSectionHeader::changeEvent(QEvent* event)
{
    // The labels carry a colour of their own that no longer follows the parent's palette, so it
    // must be set again. Setting it notifies the labels and not this widget, so this does not call
    // itself.
    if (event->type() == QEvent::PaletteChange) applyColours();
    QWidget::changeEvent(event);
}

void HomeSectionHeader::applyColours()
{
    auto tint = [](QLabel* label, const QColor& colour) {
        // Starts from the label's own palette so that only the text colour changes.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    };
    tint(m_title, ComponentPainter::color(SystemColors::primary()));
    tint(m_subtitle, ComponentPainter::color(SystemColors::secondary()));
}
