// StudioWorkflowPlaceholder: see StudioWorkflowPlaceholder.h.
#include "studio/window/StudioWorkflowPlaceholder.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/StudioWorkflowTopBar.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using StringTable::localized;
using Kind = StudioNavSection::Kind;

// Builds a placeholder page as one column: top bar, note and payload text, or a body widget in
// place of the texts. The constructor fixes the top bar's icon and title from the first section;
// after that setSection swaps the payload line and setBody swaps the middle. Both apply the same
// visibility rule, so either order of calls ends in the same picture. Colours are resolved into
// palettes, so they are set again when the appearance changes.
StudioWorkflowPlaceholder::StudioWorkflowPlaceholder(const StudioNavSection& section,
                                                     const StudioPageCallbacks& callbacks, bool showsSidebar,
                                                     bool isFullScreen, QWidget* parent)
    : QWidget(parent), m_section(section)
{
    WorkflowTopBarContent content;
    content.showsSidebar = showsSidebar;
    content.isFullScreen = isFullScreen;
    content.onToggleSidebar = callbacks.onToggleSidebar;
    content.onClose = callbacks.onClose;
    content.icon = symbolName(section);
    content.title = title(section);
    m_close = new QPushButton(localized(QStringLiteral("Close")));
    m_close->setFocusPolicy(Qt::NoFocus);
    // Copied, because the lambda outlives the callbacks reference; an empty callback makes the
    // button do nothing.
    auto close = callbacks.onClose;
    connect(m_close, &QPushButton::clicked, this, [close] {
        if (close) close();
    });
    m_topBar = new StudioWorkflowTopBar(content, nullptr, m_close, this);

    m_note = new QLabel(localized(QStringLiteral("This page isn't available in this version yet.")));
    m_note->setFont(AppTypography::system(13));
    m_note->setAlignment(Qt::AlignCenter);
    m_payload = new QLabel;
    m_payload->setFont(AppTypography::system(12));
    m_payload->setAlignment(Qt::AlignCenter);

    auto* column = m_column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_topBar);
    column->addStretch(1);
    column->addWidget(m_note);
    column->addSpacing(6);
    column->addWidget(m_payload);
    column->addStretch(1);
    // Runs after the labels joined the layout: showing a label that has no parent would open it as
    // a window of its own.
    setSection(section);
    applyColors();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColors(); });
}

QString StudioWorkflowPlaceholder::title(const StudioNavSection& section)
{
    switch (section.kind()) {
    case Kind::staleAssets: return QStringLiteral("Clean Up");
    case Kind::settings: return QStringLiteral("Settings");
    case Kind::sources: return QStringLiteral("Origins");
    case Kind::smartOrganizer: return QStringLiteral("Smart Organizer");
    case Kind::findDuplicates: return QStringLiteral("Duplicate Cleaner");
    case Kind::secretVault: return QStringLiteral("Private Collection");
    case Kind::featureGuide: return QStringLiteral("Feature Guide");
    case Kind::momentStudio: return QStringLiteral("Moment Studio");
    default: return QStringLiteral("Library");
    }
}

QString StudioWorkflowPlaceholder::symbolName(const StudioNavSection& section)
{
    switch (section.kind()) {
    case Kind::staleAssets:
        // An absent tab compares unequal to downloads, so it gets the camera symbol.
        return section.staleTab() == StaleCleanerTab::downloads ? QStringLiteral("arrow.down.circle")
                                                                : QStringLiteral("camera.viewfinder");
    case Kind::settings: return QStringLiteral("gearshape.fill");
    case Kind::sources: return QStringLiteral("globe");
    case Kind::smartOrganizer: return QStringLiteral("folder.badge.gearshape");
    case Kind::findDuplicates: return QStringLiteral("square.2.layers.3d.top.filled");
    case Kind::secretVault: return QStringLiteral("lock.shield");
    case Kind::featureGuide: return QStringLiteral("book.closed.fill");
    case Kind::momentStudio: return QStringLiteral("film.stack");
    default: return QStringLiteral("folder");
    }
}

// The first payload present wins; a source name is returned as it stands, without a lookup in the
// string table.
QString StudioWorkflowPlaceholder::payloadText(const StudioNavSection& section)
{
    if (const auto tab = section.staleTab())
        return localized(*tab == StaleCleanerTab::downloads ? QStringLiteral("Forgotten Downloads")
                                                            : QStringLiteral("Old Screenshots"));
    if (const auto tab = section.settingsTab()) return SettingsTabs::title(*tab);
    if (const auto origin = section.sourceName()) return *origin;
    return {};
}

// The top bar is left alone, so a section of another kind would keep the old icon and title and
// needs a page of its own.
void StudioWorkflowPlaceholder::setSection(const StudioNavSection& section)
{
    m_section = section;
    const QString payload = payloadText(section);
    m_payload->setText(payload);
    m_payload->setVisible(!payload.isEmpty() && !m_body);
    update();
}

void StudioWorkflowPlaceholder::setBody(QWidget* body)
{
    // Without this check, passing the current body again would delete the widget that is about to
    // be inserted.
    if (body == m_body) return;
    delete m_body;
    m_body = body;
    // Index 1 is right below the top bar. The two spacers have stretch 1 each, so a body with
    // stretch 100 takes 100 of 102 parts of the spare height.
    if (m_body) m_column->insertWidget(1, m_body, 100);
    m_note->setVisible(!m_body);
    m_payload->setVisible(!m_body && !payloadText(m_section).isEmpty());
}

QString StudioWorkflowPlaceholder::noteText() const { return m_note->text(); }

void StudioWorkflowPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
}

void StudioWorkflowPlaceholder::applyColors()
{
    // The palette starts as the note's, is stored there with the primary colour, and is then
    // reused with the secondary colour for the payload.
    QPalette palette = m_note->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::primary()));
    m_note->setPalette(palette);
    palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::secondary()));
    m_payload->setPalette(palette);
    update();
}
