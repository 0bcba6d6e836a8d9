// A collection as three columns: every collection (170 pt, the shown one
// marked, each with its stored item count), the collection's files (icon,
// name, size; click, Ctrl/Shift-click, double-click to open, drag out,
// context menu) and, while the preview is on and a file is focused, a
// 300 pt inspector that slides in from the trailing edge (fades in under
// reduce motion). Both lists paint only the entries in view. GUI thread.
#pragma once

#include "collections/CollectionRecords.h"
#include "components/ResultRow.h"
#include "components/FileDragGesture.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class FileMenuActions;
class QMenu;
class QVariantAnimation;
struct StudioWindowContext;

class CollectionBinColumnsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int collectionsWidth = 170;
    static constexpr int inspectorWidth = 300;

    explicit CollectionBinColumnsView(StudioWindowContext& context, QWidget* parent = nullptr);

    // Shows `collection`'s `rows` beside `collections` (the store's list).
    void showCollection(const ProjectCollection& collection, std::vector<ResultRow> rows,
              std::vector<ProjectCollection> collections);
    // Items put at the top of a file's context menu (the host's removal).
    void setMenuExtender(std::function<void(QMenu&, const ResultRow&)> extender);

    // What the columns show, for the canvas and the tests.
    QString filesHeaderTitle() const { return m_collection.name; }
    QString filesHeaderCount() const;
    // Per collection entry: its name and the count it shows.
    std::vector<std::pair<QString, QString>> collectionEntries() const;
    const std::vector<ResultRow>& rows() const { return m_rows; }
    // Whether the inspector is (or is becoming) shown, and its row.
    bool showsInspector() const { return m_inspectorRow.has_value(); }
    std::optional<QString> inspectorRowID() const;
    QWidget* collectionsList() const;
    QWidget* filesList() const;
    QWidget* inspector() const { return m_inspectorHost; }
    // The top-left of entry `index` of either list, in that list's coordinates.
    QPoint collectionEntryCentre(int index) const;
    QPoint fileEntryCentre(int index) const;
    // The context menu of the file at `index`, as a right click makes it.
    QMenu* makeFileMenu(int index);

private:
    void updateInspector();
    void openCollection(int index);
    void pressFile(int index, const QPoint& position, int clickCount, Qt::KeyboardModifiers modifiers);
    void showFileMenu(int index, const QPoint& globalPosition);

    StudioWindowContext& m_context;
    ProjectCollection m_collection;
    std::vector<ResultRow> m_rows;
    std::vector<ProjectCollection> m_collections;
    std::function<void(QMenu&, const ResultRow&)> m_menuExtender;

    class BinColumnHeader* m_collectionsHeader = nullptr;
    class BinColumnHeader* m_filesHeader = nullptr;
    class BinColumnList* m_collectionsList = nullptr;
    class BinColumnList* m_filesList = nullptr;
    QWidget* m_inspectorHost = nullptr;
    QWidget* m_inspectorContent = nullptr;
    std::optional<ResultRow> m_inspectorRow;
    QVariantAnimation* m_inspectorMotion = nullptr;
    FileMenuActions* m_menuActions = nullptr;
    FileDragGesture m_gesture;
    int m_filesPressed = -1;  // the file entry the press in progress started on
};
