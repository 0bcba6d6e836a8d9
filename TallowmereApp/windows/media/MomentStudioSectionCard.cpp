#include "media/MomentStudioSectionCard.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/ElidedLabel.h"
#include "components/PlatformFlags.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MomentStudioSectionCard::MomentStudioSectionCard(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new ElidedLabel(title, AppTypography::system(11, QFont::DemiBold), SystemColors::secondary())), m_trailing(new QLabel), m_content(new QVBoxLayout)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    m_trailing->setFont(AppTypography::system(11, QFont::Medium, AppTypography::Design::monospaced, true));
    m_trailing->hide();
    // In a narrow drawer the title gives way (cut with "…") before the scope
    // text, and the card's controls are never pushed out of sight.
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    header->addWidget(m_trailing, 0, Qt::AlignVCenter);
    column->addLayout(header);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    column->addLayout(m_content);
    applyColors();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColors(); });
}

void MomentStudioSectionCard::applyColors()
{
    m_trailing->setStyleSheet(QStringLiteral("color: %1").arg(Tokens::tokenTextSection().current().name(QColor::HexArgb)));
}

void MomentStudioSectionCard::setTrailing(const std::optional<QString>& text)
{
    m_trailing->setText(text.value_or(QString()));
    m_trailing->setVisible(text.has_value());
}

std::optional<QString> MomentStudioSectionCard::trailing() const
{
    if (m_trailing->isHidden()) return std::nullopt;
    return m_trailing->text();
}

QString MomentStudioSectionCard::title() const { return m_title->text(); }
QString MomentStudioSectionCard::shownTitle() const { return m_title->shownText(); }
