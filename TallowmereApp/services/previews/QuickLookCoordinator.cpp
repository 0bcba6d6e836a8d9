// The preview window's coordinator: state, toggling and the showing order.
#include "previews/QuickLookCoordinator.h"

#include "Platform/NotificationCenter.h"
#include "playback/PreviewPlayback.h"
#include "prefs/CoreNotifications.h"
#include "previews/QuickLookMoment.h"
#include "previews/QuickLookWindow.h"

QuickLookCoordinator& QuickLookCoordinator::shared()
{
    static QuickLookCoordinator* coordinator = [] {
        auto* made = new QuickLookCoordinator([] { return std::unique_ptr<QuickLookPanel>(new QuickLookWindow()); });
        // Showing a file in the preview window pauses the inline player.
        made->pauseInlinePlayback = [] {
            if (PreviewPlayback* playback = PreviewPlayback::sharedIfMade()) playback->pause();
        };
        return made;
    }();
    return *coordinator;
}

QuickLookCoordinator::QuickLookCoordinator(PanelFactory factory, NotificationCenter* center, QObject* parent)
    : QObject(parent), m_factory(std::move(factory)), m_center(center ? center : &NotificationCenter::defaultCenter())
{
}

QuickLookCoordinator::~QuickLookCoordinator() = default;

void QuickLookCoordinator::setCurrent(const std::optional<QString>& url, const std::optional<ResultRow>& row)
{
    m_currentURL = url;
    m_currentRow = row;
}

QuickLookPanel* QuickLookCoordinator::ensurePanel()
{
    if (!m_panel && m_factory) m_panel = m_factory();
    return m_panel.get();
}

void QuickLookCoordinator::toggle(const QString& url, const std::optional<ResultRow>& row)
{
    QuickLookPanel* panel = ensurePanel();
    if (!panel) return;
    if (panel->isVisible() && m_currentURL == url) {
        panel->close();
        return;
    }
    setCurrent(url, row);
    showPanel(row);
}

void QuickLookCoordinator::updateIfVisible(const QString& url, const std::optional<ResultRow>& row)
{
    if (!isVisible()) return;
    setCurrent(url, row);
    showPanel(row);
}

void QuickLookCoordinator::show(const ResultRow& row)
{
    setCurrent(row.url, row);
    showPanel(row);
}

void QuickLookCoordinator::showPanel(const std::optional<ResultRow>& row)
{
    if (!m_currentURL) return;
    // Every other player stops before the preview shows: the inline one first,
    // then the exclusivity pair that every player posts before it starts.
    if (pauseInlinePlayback) pauseInlinePlayback();
    m_center->post(CoreNotifications::pauseFloatingPlayer);
    m_center->post(CoreNotifications::stopAllMediaPlayback);
    const QString url = *m_currentURL;
    Q_EMIT previewURLChanged(url);
    QuickLookPanel* panel = ensurePanel();
    if (!panel) return;
    // Shortly after the file opens, the window moves to the row's page or moment.
    QuickLookMoment::show(row, *panel, this);
    panel->present(url, row);
}

void QuickLookCoordinator::closePanel()
{
    if (m_panel && m_panel->isVisible()) m_panel->close();
}

std::optional<QString> QuickLookCoordinator::previewItem(int) const { return m_currentURL; }
