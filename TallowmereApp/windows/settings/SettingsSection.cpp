// SettingsSection: header, card of rows, footer.
#include "settings/SettingsSection.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "settings/SettingsRowDivider.h"
#include "settings/SettingsText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The card behind the rows; it adds no inset and does not clip them.
class SettingsCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Only the background is drawn here; the rows are child widgets and paint over it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        using namespace ComponentPainter;
        fillAndStroke(painter, rounded(QRectF(rect()), SettingsSection::cardRadius),
                      color(SystemColors::controlBackground(), 0.45), color(SystemColors::primary(), 0.08), 0.5);
    }
};

} // namespace

// The card and the footer are made in the initialiser list and the header in the body; their order
// on screen comes from the order in which they join the layout.
SettingsSection::SettingsSection(const QString& title, const QString& footer, QWidget* parent)
    : QWidget(parent), m_card(new SettingsCard(this)),
      m_footer(new SettingsText(QString(), AppTypography::system(10), SystemColors::secondary(), 1.0,
                                SettingsText::Lines::wrap, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_header = new QWidget(this);
    m_headerLayout = new QHBoxLayout(m_header);
    m_headerLayout->setContentsMargins(2, 0, 2, 0);
    m_title = new SettingsText(StringTable::localized(title), AppTypography::system(13, QFont::DemiBold),
                               SystemColors::secondary(), 1.0, SettingsText::Lines::oneLine, m_header);
    // Set explicitly in both cases, because updateHeader() later reads this flag to decide whether
    // the header is needed.
    m_title->setHidden(title.isEmpty());
    m_title->setAccessibleName(m_title->fullText());
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_headerLayout->addWidget(m_title, 0, Qt::AlignBottom);
    // At least 8 between title and accessory, which stands at the trailing end.
    m_headerLayout->addSpacing(8);
    // The stretch takes up the free width, so an accessory added after it ends up at the trailing
    // edge.
    m_headerLayout->addStretch(1);
    layout->addWidget(m_header);
    m_card->setObjectName(QStringLiteral("settingsCard"));
    m_rows = new QVBoxLayout(m_card);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    layout->addWidget(m_card);
    m_footer->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_footer);
    setFooter(footer);
    // Run once here so that a section without a title starts with no header row, and so no empty
    // space above the card.
    updateHeader();
}

void SettingsSection::setAccessory(QWidget* accessory)
{
    // Deleted through the event loop, so an accessory can be replaced from within its own click
    // handler.
    if (m_accessory) m_accessory->deleteLater();
    m_accessory = accessory;
    if (accessory) m_headerLayout->addWidget(accessory, 0, Qt::AlignVCenter);
    updateHeader();
}

// The header goes only when both parts are missing. It must be run again after each change of
// accessory, as setAccessory() does.
void SettingsSection::updateHeader() { m_header->setHidden(m_title->isHidden() && !m_accessory); }

void SettingsSection::setFooter(const QString& footer)
{
    m_footer->setFullText(StringTable::localized(footer));
    // An empty footer is hidden so that the layout reserves neither its line nor the spacing of 8
    // above it.
    m_footer->setHidden(footer.isEmpty());
}

QString SettingsSection::footerText() const { return m_footer->isHidden() ? QString() : m_footer->fullText(); }

void SettingsSection::addRow(QWidget* row) { m_rows->addWidget(row); }

// Dividers join the same layout as the rows, so they appear in call order and clearRows() removes
// them too.
void SettingsSection::addDivider() { m_rows->addWidget(new SettingsRowDivider(m_card)); }

void SettingsSection::clearRows()
{
    // takeAt(0) hands over the first item until none is left and returns null, which ends the
    // loop.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once, since deletion waits for the event loop and the old row would
            // otherwise stay visible beside its replacement.
            widget->hide();
            widget->deleteLater();
        }
        // The layout item does not own its widget, so each is disposed of separately.
        delete item;
    }
}
