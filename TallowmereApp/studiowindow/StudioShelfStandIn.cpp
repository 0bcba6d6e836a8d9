// StudioShelfStandIn: see StudioShelfStandIn.h.
#include "studiowindow/StudioShelfStandIn.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "shelf/StagingShelfStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using StringTable::formatted;
using StringTable::localized;

// Draws a rounded panel with the count of staged files and a button for each of the first few. The
// Clear button only tells the store to empty itself; the store's stagedRowsChanged then leads to
// rebuild(), as a change of the shield does, so the buttons are always made from the store's rows.
// A click on a file button passes that row to the host's callback. The store is held by reference
// and must outlive the panel.
StudioShelfStandIn::StudioShelfStandIn(StagingShelfStore& store, std::function<void(const ResultRow&)> onSelectRow,
                                       QWidget* parent)
    : QWidget(parent), m_store(store), m_onSelectRow(std::move(onSelectRow)), m_title(new QLabel),
      m_clear(new QPushButton(localized(QStringLiteral("Clear")))), m_rowsLayout(new QHBoxLayout)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    m_title->setFont(AppTypography::system(12, QFont::DemiBold, AppTypography::Design::standard, true));
    header->addWidget(m_title);
    header->addStretch(1);
    m_clear->setFocusPolicy(Qt::NoFocus);
    header->addWidget(m_clear);
    column->addLayout(header);
    m_rowsLayout->setSpacing(6);
    column->addLayout(m_rowsLayout);
    connect(m_clear, &QPushButton::clicked, this, [this] { m_store.clear(); });
    connect(&m_store, &StagingShelfStore::stagedRowsChanged, this, [this] { rebuild(); });
    rebuild();
}

void StudioShelfStandIn::setPrivacyShieldActive(bool active)
{
    if (m_shieldActive == active) return;
    m_shieldActive = active;
    rebuild();
}

void StudioShelfStandIn::rebuild()
{
    // Deleted later, since a button's own click can lead through the callback to a store change
    // and back here while that button is still emitting.
    for (QPushButton* button : std::as_const(m_rowButtons)) button->deleteLater();
    m_rowButtons.clear();
    const QList<ResultRow>& rows = m_store.stagedRows();
    // Counts all staged rows: with nine staged, the title says 9 above six buttons.
    m_title->setText(formatted(QStringLiteral("Staging Shelf · %lld"), {qint64(rows.size())}));
    for (qsizetype i = 0; i < rows.size() && i < shownRows; ++i) {
        // A copy, because the click handler keeps it after the store's list may have changed.
        const ResultRow row = rows[i];
        auto* button = new QPushButton(m_shieldActive ? localized(QStringLiteral("Hidden File")) : row.name);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(AppTypography::system(11, QFont::Medium));
        // The tooltip would give the path away, so the shield empties it along with the name; a
        // click still passes on the real row.
        button->setToolTip(m_shieldActive ? QString() : row.url);
        button->setMaximumWidth(160);
        connect(button, &QPushButton::clicked, this, [this, row] {
            if (m_onSelectRow) m_onSelectRow(row);
        });
        m_rowsLayout->addWidget(button);
        m_rowButtons.append(button);
    }
    updateGeometry();
    adjustSize();
}

void StudioShelfStandIn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset puts the outline on pixel centres.
    const QPainterPath path = ComponentPainter::rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
    const TokenColor material{Tokens::hex("#2A2A2C", 0.94), Tokens::hex("#F4F4F6", 0.94)};
    ComponentPainter::fillAndStroke(painter, path, ComponentPainter::color(material),
                                    ComponentPainter::color(SystemColors::primary(), 0.12));
    QPalette palette = m_title->palette();
    // setPalette() asks for another repaint, so without this test each paint would cause the next.
    // Checking here also lets the title follow a new appearance.
    if (palette.color(QPalette::WindowText) != ComponentPainter::color(SystemColors::primary())) {
        palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::primary()));
        m_title->setPalette(palette);
    }
}
