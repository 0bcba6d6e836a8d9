// Where a file or folder lies, as a row of clickable folder segments from a
// root down to the item (home as "~"), for the browsing window's status bar.
// A path wider than the bar keeps its item and the folders nearest it and
// shows "…" for the leading folders it leaves out (a click browses the last
// of them).
// A click browses a folder segment in the window (or shows the item in the
// file manager); a segment's menu opens it here, in a terminal or an editor,
// copies its path in five forms or shows it in the file manager. While the
// privacy shield masks paths the bar shows only a notice, with no menu.
//
// Whether each segment's target is an existing folder is asked of the disk
// on a worker when the location is set; the segments show when the answer
// arrives (a newer location outdates an older answer). GUI thread.
#pragma once

#include "files/PathFormatter.h"
#include "searchstate/SearchModel.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QMenu;
class QScrollArea;
class UserDefaults;

struct StudioPathSegment {
    QString title;
    QString icon;
    QString target;
    bool operator==(const StudioPathSegment&) const = default;
};

class StudioPathBar : public QWidget {
    Q_OBJECT
public:
    // `defaults` holds the chosen code editor ("codeEditor").
    explicit StudioPathBar(UserDefaults& defaults, QWidget* parent = nullptr);
    ~StudioPathBar() override;

    // Shows `path`; `redacted` replaces the segments by the shield's notice.
    void setLocation(const QString& path, bool redacted);
    QString location() const { return m_path; }
    bool isRedacted() const { return m_redacted; }
    // Browses a folder inside the window; none: folder clicks reveal too.
    void setOnSelectFolder(std::function<void(const QString& folder)> action) { m_onSelectFolder = std::move(action); }
    // How reveal, terminal and editor reach the desktop (empty members: the live ones).
    void setDesktop(const SearchModel::DesktopHooks& hooks) { m_desktop = hooks; }

    // The segments shown, once the disk has answered; empty while redacted.
    const std::vector<StudioPathSegment>& segments() const { return m_segments; }
    bool isReady() const { return m_ready; }
    int hoveredIndex() const { return m_hovered; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Segment actions, by position.
    void click(int index);
    void openInTallow(int index);
    void openInTerminal(int index);
    void openInEditor(int index);
    void copyPath(int index, PathFormatStyle style);
    void reveal(int index);
    // The segment's context menu (the caller owns it); null while redacted
    // or for a position with no segment.
    QMenu* menuFor(int index, QWidget* parent);

    // The segments of `path`: home as "~" with the folders below it, or the
    // computer's root followed by every component. `isExistingFolder` is the
    // disk's answer for a path.
    static std::vector<StudioPathSegment> segmentsFor(const QString& path, const QString& home,
                                                      const std::function<bool(const QString&)>& isExistingFolder);
    // A path bar's copy: formats `path`, copies it through the safe
    // clipboard under the shield's state, and toasts "Copied <style>".
    static void copyPathText(const QString& path, PathFormatStyle style);
    // The segment's help text.
    static QString segmentHelp(const QString& target);

Q_SIGNALS:
    // The segments of the latest location are shown.
    void segmentsReady();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Probe;
    void rebuild();
    void fitSegments();
    void setHovered(int index);
    bool isFolderAt(int index) const;

    UserDefaults& m_defaults;
    QString m_path;
    bool m_redacted = false;
    bool m_ready = false;
    std::function<void(const QString&)> m_onSelectFolder;
    SearchModel::DesktopHooks m_desktop;
    std::vector<StudioPathSegment> m_segments;
    std::vector<bool> m_isFolder;
    std::uint64_t m_generation = 0;
    int m_hovered = -1;
    QScrollArea* m_scroll;
    QWidget* m_row = nullptr;
    std::vector<QWidget*> m_segmentViews;
    std::vector<QWidget*> m_chevrons;  // before each segment; none before the first
    QWidget* m_more = nullptr;         // "…" for the leading folders left out
    QWidget* m_moreChevron = nullptr;
    int m_fullWidth = 0;               // the whole path's width
};
