// The sidebar's locations section: the chosen folders with their status,
// icons, tooltips and menus, cloaking, revealing and removing a folder,
// adding folders (the header's "+", the row shown while none is chosen, or
// a folder dropped on the section). Folders the application model reports
// as unavailable are diagnosed off the GUI thread (SidebarLocationsProbe).
// The rows are updated in place; a change of the window's page or of a
// hover never rebuilds them. GUI thread.
#pragma once

#include "studio/sidebar/SidebarLocationsRules.h"
#include "studio/sidebar/SidebarSectionView.h"

#include <QSet>
#include <QStringList>
#include <vector>

class FolderHealth;
class QMenu;
class SidebarDropOutline;
class SidebarItemRow;
class SidebarLocationsProbe;
struct StudioWindowContext;

class SidebarLocationsSection : public SidebarSectionView {
    Q_OBJECT
public:
    explicit SidebarLocationsSection(StudioWindowContext& context, QWidget* parent = nullptr);
    // Over a folder-health service of the caller's (tests); it must outlive the section.
    SidebarLocationsSection(StudioWindowContext& context, FolderHealth& health, QWidget* parent = nullptr);
    ~SidebarLocationsSection() override;

    QWidget* makeHeaderTrailing(QWidget* parent) override;

    // One listed folder as its row shows it.
    struct FolderRow {
        QString path;
        SidebarFolderStatus status = SidebarFolderStatus::ordinary;
        bool cloaked = false;
        SidebarFolderLook look;
        QString tooltip;
        bool operator==(const FolderRow&) const = default;
    };
    const std::vector<FolderRow>& folderRows() const { return m_specs; }
    // The row widgets, in the order of folderRows().
    const std::vector<SidebarItemRow*>& rows() const { return m_rows; }
    // The "Add Folder to Index…" row, shown only while no folder is listed.
    SidebarItemRow* addRow() const { return m_addRow; }
    bool isDropTarget() const { return m_dropTarget; }
    SidebarDropOutline* dropOutline() const { return m_outline; }
    // How many times the rows were made anew (not updated in place).
    int rowBuilds() const { return m_rowBuilds; }
    SidebarLocationsProbe& probe() const { return *m_probe; }

    // The context menu of the row of `path`, built fresh for each showing.
    void fillFolderMenu(QMenu& menu, const QString& path);
    // What a click on the row of `path` does.
    void activateFolder(const QString& path);
    // Cloaks or uncloaks `path` (its state when the menu was built is `wasCloaked`).
    void toggleCloak(const QString& path, bool wasCloaked);
    // Asks for folders to add with the application's folder picker.
    void addFolders();
    // A dropped URL: added as a folder when it names an existing directory
    // (checked on a worker), otherwise ignored without a message.
    void addDroppedFolder(const QUrl& url);

    // Reads the stores again and updates the rows.
    void refresh();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build();
    std::vector<FolderRow> computeRows();
    void applyRow(SidebarItemRow& row, const FolderRow& spec);
    void updateSelection();
    void setDropTarget(bool on);
    const FolderRow* rowFor(const QString& path) const;

    StudioWindowContext& m_context;
    SidebarLocationsProbe* m_probe;
    std::vector<FolderRow> m_specs;
    std::vector<SidebarItemRow*> m_rows;
    SidebarItemRow* m_addRow = nullptr;
    QSet<QString> m_probedUnavailable;
    bool m_dropTarget = false;
    SidebarDropOutline* m_outline = nullptr;
    int m_rowBuilds = 0;
};
