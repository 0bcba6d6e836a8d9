/*
 * Lays out a titled card whose header runs on one line or two, depending on the room. The
 * constructor stacks a header layout over a content layout that callers fill. setTrailing and
 * resizeEvent both end in placeTrailing, which measures the two texts and turns the header's
 * direction when the answer changes. The trailing label's hidden flag is also the record of
 * whether there is a trailing text at all.
 */
#include "media/MomentStudioSectionCard.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/LayoutPass.h"
#include "components/ElidedLabel.h"
#include "components/PlatformFlags.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

MomentStudioSectionCard::MomentStudioSectionCard(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new ElidedLabel(title, AppTypography::system(11, QFont::DemiBold), SystemColors::secondary())), m_trailing(new QLabel),
      m_header(new QBoxLayout(QBoxLayout::LeftToRight)), m_content(new QVBoxLayout)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(6);
    m_trailing->setFont(AppTypography::system(11, QFont::Medium, AppTypography::Design::monospaced, true));
    m_trailing->hide();
    // The stretch gives the title the spare width, which pushes the trailing text to the right
    // edge.
    m_header->addWidget(m_title, 1);
    m_header->addWidget(m_trailing, 0);
    column->addLayout(m_header);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    column->addLayout(m_content);
    applyColors();
    // The style sheet holds the colour as fixed text, so it must be written again when the
    // appearance changes.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColors(); });
}

void MomentStudioSectionCard::applyColors()
{
    m_trailing->setStyleSheet(QStringLiteral("color: %1").arg(Tokens::tokenTextSection().current().name(QColor::HexArgb)));
}

void MomentStudioSectionCard::setTrailing(const std::optional<QString>& text)
{
    m_trailing->setText(text.value_or(QString()));
    // An empty but present string still counts as a trailing text; only nullopt hides the label.
    m_trailing->setVisible(text.has_value());
    placeTrailing();
}

bool MomentStudioSectionCard::isTrailingBelow() const { return m_header->direction() == QBoxLayout::TopToBottom; }

void MomentStudioSectionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTrailing();
}

// Side by side while both texts fit whole; otherwise the trailing text goes
// under the title, so the title is never cut for the scope's sake.
void MomentStudioSectionCard::placeTrailing()
{
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    // For a card 224 wide the room is 200: texts of 120 and 70 need 196 with the gap and fit,
    // while 120 and 80 need 206 and go on two lines. isHidden, unlike isVisible, also gives the
    // right answer before the window is shown.
    const bool fits = m_trailing->isHidden()
                      || m_title->sizeHint().width() + m_header->spacing() + m_trailing->sizeHint().width() <= room;
    const QBoxLayout::Direction direction = fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Stopping here keeps a resize that changes nothing from asking for another layout pass.
    if (m_header->direction() == direction) return;
    m_header->setDirection(direction);
    m_header->setAlignment(m_trailing, fits ? Qt::Alignment() : Qt::AlignLeft);
    LayoutPass::redo(this);
}

std::optional<QString> MomentStudioSectionCard::trailing() const
{
    if (m_trailing->isHidden()) return std::nullopt;
    return m_trailing->text();
}

QString MomentStudioSectionCard::title() const { return m_title->text(); }
QString MomentStudioSectionCard::shownTitle() const { return m_title->shownText(); }
