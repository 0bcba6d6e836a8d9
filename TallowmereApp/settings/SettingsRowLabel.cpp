// SettingsRowLabel: title and optional subtitle of a row.
#include "settings/SettingsRowLabel.h"

#include "Platform/StringTable.h"

#include <QLabel>
#include <QVBoxLayout>

// Stacks a title over a word-wrapping subtitle, both localized. The subtitle label exists from the
// start and is merely hidden when there is nothing to show, so setSubtitle can fill or clear it
// later without touching the layout.
SettingsRowLabel::SettingsRowLabel(const QString& title, const std::optional<QString>& subtitle, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(StringTable::localized(title), this)), m_subtitle(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_subtitle->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    setSubtitle(subtitle);
}

void SettingsRowLabel::setSubtitle(const std::optional<QString>& subtitle)
{
    m_subtitle->setText(subtitle ? StringTable::localized(*subtitle) : QString());
    // An empty subtitle hides the label just as an absent one does, since a hidden widget takes no
    // space in the layout.
    m_subtitle->setVisible(subtitle && !subtitle->isEmpty());
}

QString SettingsRowLabel::titleText() const { return m_title->text(); }
QString SettingsRowLabel::subtitleText() const { return m_subtitle->isVisible() ? m_subtitle->text() : QString(); }
