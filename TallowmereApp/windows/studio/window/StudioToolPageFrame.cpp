// StudioToolPageFrame: see StudioToolPageFrame.h.
#include "studio/window/StudioToolPageFrame.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/StudioWorkflowTopBar.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using StringTable::localized;
using Kind = StudioNavSection::Kind;

StudioToolPageFrame::StudioToolPageFrame(const StudioNavSection& section, const StudioPageCallbacks& callbacks,
                                         bool showsSidebar, bool isFullScreen, QWidget* parent)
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
    auto close = callbacks.onClose;
    connect(m_close, &QPushButton::clicked, this, [close] {
        if (close) close();
    });
    m_topBarContent = content;
    m_topBar = new StudioWorkflowTopBar(content, nullptr, m_close, this);

    auto* column = m_column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_topBar);
    column->addStretch(1);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { update(); });
}

QString StudioToolPageFrame::title(const StudioNavSection& section)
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

QString StudioToolPageFrame::symbolName(const StudioNavSection& section)
{
    switch (section.kind()) {
    case Kind::staleAssets:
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

void StudioToolPageFrame::setSection(const StudioNavSection& section)
{
    m_section = section;
    update();
}

void StudioToolPageFrame::setBody(QWidget* body)
{
    if (body == m_body) return;
    delete m_body;
    m_body = body;
    if (m_body) m_column->insertWidget(1, m_body, 100);
}

void StudioToolPageFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ComponentPainter::color(Tokens::finderCanvas()));
}
