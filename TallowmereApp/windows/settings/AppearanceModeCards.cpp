// AppearanceModeCards: the label and the three cards in one anchored row.
#include "settings/AppearanceModeCards.h"

#include "settings/AppearanceModeCard.h"
#include "settings/SettingsRowLabel.h"

#include <QHBoxLayout>

AppearanceModeCards::AppearanceModeCards(QWidget* parent)
    : SettingsAnchor(SettingsCatalog::entry(QStringLiteral("appearance")), parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(new SettingsRowLabel(entry().title, std::nullopt, this), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    const std::pair<AppearanceMode, const char*> order[] = {
        {AppearanceMode::light, "Light"}, {AppearanceMode::dark, "Dark"}, {AppearanceMode::system, "Auto"}};
    for (std::size_t index = 0; index < m_cards.size(); ++index) {
        const auto [mode, title] = order[index];
        auto* card = new AppearanceModeCard(mode, QString::fromLatin1(title), this);
        card->setObjectName(QStringLiteral("appearanceCard.") + toText(mode));
        connect(card, &QAbstractButton::clicked, this, [this, mode] { Q_EMIT chosen(mode); });
        cards->addWidget(card, 0, Qt::AlignVCenter);
        m_cards[index] = card;
    }
    layout->addLayout(cards);
}

void AppearanceModeCards::setMode(AppearanceMode mode)
{
    for (AppearanceModeCard* card : m_cards) card->setSelected(card->mode() == mode);
}

AppearanceModeCard* AppearanceModeCards::card(AppearanceMode mode) const
{
    for (AppearanceModeCard* card : m_cards)
        if (card->mode() == mode) return card;
    return nullptr;
}
