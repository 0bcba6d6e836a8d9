// SettingsEmptyRow: a placeholder line.
#include "settings/SettingsEmptyRow.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "settings/SettingsText.h"

#include <QVBoxLayout>

// Wraps one text label in an inset layout; the constructor and later changes both go through
// setText(), which localizes the text, and text() reads back what the label holds.
SettingsEmptyRow::SettingsEmptyRow(const QString& text, QWidget* parent)
    : QWidget(parent), m_label(new SettingsText(QString(), AppTypography::system(12), SystemColors::secondary(), 1.0,
                                                SettingsText::Lines::wrap, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_label);
    // The label was created empty so that the first text is localized too.
    setText(text);
}

void SettingsEmptyRow::setText(const QString& text) { m_label->setFullText(StringTable::localized(text)); }
QString SettingsEmptyRow::text() const { return m_label->fullText(); }
