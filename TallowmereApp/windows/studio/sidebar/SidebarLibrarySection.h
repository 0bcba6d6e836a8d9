// The sidebar's library section: Home, Pictures, Documents, Videos, Audio,
// Recent, Origins and, while code folders are chosen, Code; each browses
// there with history and is marked while the window shows it. The kind rows
// count indexed files through the kind-count loader, asked again whenever
// the engine's indexed-file count changes; Home shows the searchable count.
// Pictures offers screen captures and Recent the timeline window and
// clearing the history in their context menus. GUI thread.
#pragma once

#include "studio/sidebar/SidebarKindCountLoader.h"
#include "studio/sidebar/SidebarSectionView.h"
#include "searchstate/StudioNavSection.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class SidebarItemRow;
struct StudioWindowContext;

class SidebarLibrarySection : public SidebarSectionView {
    Q_OBJECT
public:
    explicit SidebarLibrarySection(StudioWindowContext& context, QWidget* parent = nullptr);

    enum class Row { home, pictures, documents, videos, audio, recent, origins, code };
    SidebarItemRow* row(Row which) const;
    const std::vector<SidebarItemRow*>& rows() const { return m_rows; }
    SidebarKindCountLoader& kindCountLoader() const { return *m_loader; }

    // The count a row is given for these engine and kind counts (none: no
    // number); the Home row's comes from `searchable`.
    static std::optional<long long> countFor(Row which, qint64 searchable, const SidebarKindCountLoader::Counts& kinds);
    // Whether the row stands for `shown`.
    static bool isSelected(Row which, const StudioNavSection& shown);

    // A screen capture as the Pictures menu asks for it: a file-name prefix
    // and the capture tool's flags. Nothing is captured on this system yet:
    // by default the request is dropped, as a cancelled capture would be.
    using Capturer = std::function<void(const QString& prefix, const QStringList& flags)>;
    void setCapturer(Capturer capturer) { m_capture = std::move(capturer); }
    // What "Clear Recent History" empties (default: the shared recents).
    void setClearRecents(std::function<void()> clear) { m_clearRecents = std::move(clear); }

    void fillPicturesMenu(QMenu& menu);
    void fillRecentMenu(QMenu& menu);

private:
    void refresh();
    void statusChanged();

    StudioWindowContext& m_context;
    SidebarKindCountLoader* m_loader;
    std::vector<SidebarItemRow*> m_rows;
    qint64 m_lastFiles = -1;
    Capturer m_capture;
    std::function<void()> m_clearRecents;
};
