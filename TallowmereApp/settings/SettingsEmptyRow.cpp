// SettingsEmptyRow: a placeholder line.
#include "settings/SettingsEmptyRow.h"

#include "Platform/StringTable.h"

#include <QLabel>
#include <QVBoxLayout>

SettingsEmptyRow::SettingsEmptyRow(const QString& text, QWidget* parent) : QWidget(parent), m_label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_label);
    m_label->setWordWrap(true);
    setText(text);
}

void SettingsEmptyRow::setText(const QString& text) { m_label->setText(StringTable::localized(text)); }
QString SettingsEmptyRow::text() const { return m_label->text(); }
