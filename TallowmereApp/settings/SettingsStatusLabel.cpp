// SettingsStatusLabel: a marked status line.
#include "settings/SettingsStatusLabel.h"

#include "Platform/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>

// Shows a one-character mark before a localized text. The constructor and later changes both go
// through setStatus, which sets flag, text and mark together so they cannot disagree; text()
// returns the localized string, not the one passed in.
SettingsStatusLabel::SettingsStatusLabel(const QString& text, bool isGood, QWidget* parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_text(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_icon);
    layout->addWidget(m_text, 1);
    setStatus(text, isGood);
}

void SettingsStatusLabel::setStatus(const QString& text, bool isGood)
{
    m_good = isGood;
    m_text->setText(StringTable::localized(text));
    m_icon->setText(isGood ? QStringLiteral("✓") : QStringLiteral("!"));
}

QString SettingsStatusLabel::text() const { return m_text->text(); }
