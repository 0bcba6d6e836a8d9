// SettingsSection: header, card of rows, footer.
#include "settings/SettingsSection.h"

#include "Platform/StringTable.h"
#include "settings/SettingsRowDivider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Stacks a header, a card and a footer, and hides the header or footer while its text is empty.
// Rows and dividers are plain items of the card's own layout, which has no margins or spacing, so
// each row must bring its own padding.
SettingsSection::SettingsSection(const QString& title, const QString& footer, QWidget* parent)
    : QWidget(parent), m_card(new QWidget(this)), m_footer(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_header = new QWidget(this);
    m_headerLayout = new QHBoxLayout(m_header);
    m_headerLayout->setContentsMargins(2, 0, 2, 0);
    m_title = new QLabel(StringTable::localized(title), m_header);
    m_headerLayout->addWidget(m_title);
    m_headerLayout->addStretch(1);
    m_header->setVisible(!title.isEmpty());
    layout->addWidget(m_header);
    m_card->setObjectName(QStringLiteral("settingsCard"));
    m_rows = new QVBoxLayout(m_card);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    layout->addWidget(m_card);
    m_footer->setWordWrap(true);
    m_footer->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_footer);
    setFooter(footer);
}

void SettingsSection::setAccessory(QWidget* accessory)
{
    m_headerLayout->addWidget(accessory);
    // A section built without a title starts with its header hidden, so an accessory has to bring
    // it back.
    m_header->setVisible(true);
}

void SettingsSection::setFooter(const QString& footer)
{
    m_footer->setText(StringTable::localized(footer));
    m_footer->setVisible(!footer.isEmpty());
}

void SettingsSection::addRow(QWidget* row) { m_rows->addWidget(row); }

void SettingsSection::addDivider() { m_rows->addWidget(new SettingsRowDivider(m_card)); }

void SettingsSection::clearRows()
{
    // Taking item 0 until none is left empties the layout. takeAt hands over the item but not its
    // widget, so both are freed; deleteLater lets a row whose own signal led to the rebuild live
    // until control is back in the event loop.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}
