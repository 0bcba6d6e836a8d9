// SettingsRowLabel: title and optional subtitle of a row.
#include "settings/SettingsRowLabel.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "settings/SettingsText.h"

#include <QVBoxLayout>

// Stacks a title and a subtitle, both of which exist from the start. setSubtitle() fills or hides
// the second line and then rebuilds the accessible name, so the spoken text follows the visible
// one.
SettingsRowLabel::SettingsRowLabel(const QString& title, const std::optional<QString>& subtitle, QWidget* parent)
    : QWidget(parent),
      m_title(new SettingsText(StringTable::localized(title), AppTypography::system(13), SystemColors::primary(), 1.0,
                               SettingsText::Lines::wrap, this)),
      m_subtitle(new SettingsText(QString(), AppTypography::system(11), SystemColors::secondary(), 1.0,
                                  SettingsText::Lines::wrap, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    setSubtitle(subtitle);
}

void SettingsRowLabel::setSubtitle(const std::optional<QString>& subtitle)
{
    // None and an empty string are treated alike: both hide the line, so no blank gap is left.
    const bool shown = subtitle && !subtitle->isEmpty();
    m_subtitle->setFullText(shown ? StringTable::localized(*subtitle) : QString());
    m_subtitle->setHidden(!shown);
    updateAccessibleName();
}

QString SettingsRowLabel::titleText() const { return m_title->fullText(); }
// isHidden() tells what setHidden() last set, not whether the widget is on screen, so the answer
// holds before the window is shown.
QString SettingsRowLabel::subtitleText() const { return m_subtitle->isHidden() ? QString() : m_subtitle->fullText(); }

void SettingsRowLabel::updateAccessibleName()
{
    const QString subtitle = subtitleText();
    // Title "Theme" with subtitle "Follows the system" reads "Theme, Follows the system"; without
    // a subtitle there is no trailing comma.
    setAccessibleName(subtitle.isEmpty() ? titleText() : titleText() + QStringLiteral(", ") + subtitle);
}
