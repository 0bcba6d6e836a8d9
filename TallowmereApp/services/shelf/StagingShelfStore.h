// The staging shelf: a short list of files gathered from anywhere in the
// application to hand on together (copy all, share, drag as one bundle),
// oldest first, in memory only for the life of the process. A row is staged
// once: two rows match when their ids are equal or their paths are equal as
// written; a URL matches a row when both standardized paths are equal.
// Nothing is staged whose file is missing, and every stage first drops the
// rows whose files vanished. Whenever the shelf ends up empty the floating
// drop panel is asked to hide (`dropPanelHideRequested`); staging never shows
// it nor a toast: callers that want the panel ask with `requestDropPanel`.
//
// GUI thread only.
#pragma once

#include "components/ResultRow.h"
#include "components/StudioAnimation.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class Pasteboard;
class PrivacyShieldStore;
class PageUndoHistory;
class ToastManager;

class StagingShelfStore : public QObject {
    Q_OBJECT
public:
    struct Services {
        ToastManager* toasts = nullptr;        // null: the shared one
        Pasteboard* pasteboard = nullptr;      // null: the general pasteboard
        PrivacyShieldStore* shield = nullptr;  // null: the shared one
    };

    static StagingShelfStore& shared();
    explicit StagingShelfStore(QObject* parent = nullptr);
    explicit StagingShelfStore(Services services, QObject* parent = nullptr);

    const QList<ResultRow>& stagedRows() const { return m_rows; }
    bool isPresented() const { return !m_rows.isEmpty(); }
    // The motion of the latest animated change (read when it happened).
    const MotionSpec& lastAnimation() const { return m_animation; }

    void stage(const ResultRow& row);
    void stage(const QString& url);
    void unstage(const ResultRow& row);
    void unstage(const QString& url);
    void toggle(const ResultRow& row);
    bool isStaged(const ResultRow& row) const;
    bool isStaged(const QString& url) const;
    void clear();
    // Empties the shelf for the user and says so, "Staging shelf cleared"
    // with Undo, which puts the rows back (those whose files still exist).
    // With the page the shelf is cleared on, the Undo is that page's entry
    // ("Clear Staging Shelf"), the one Ctrl+Z takes too. Nothing happens on
    // an empty shelf.
    void clearOfferingUndo(PageUndoHistory* history = nullptr);
    void validateExistingFiles();
    // Rows of files at or under `from` follow them to `to`.
    void updatePath(const QString& from, const QString& to);
    // Every staged file onto the clipboard, then "Copied 1 file to clipboard
    // (ready to paste)" / "Copied {n} files to clipboard (ready to paste)".
    void copyAllFiles(bool isPrivacyShieldActive);

    // Asks for the floating drop panel, dismissed after `dismissAfter` seconds.
    void requestDropPanel(double dismissAfter);

    // The row of a bare file (kind by extension: image, video, audio, pdf,
    // else doc).
    static ResultRow rowForFile(const QString& url);

Q_SIGNALS:
    // Once per operation that edits the list (once per replaced row of
    // `updatePath`), also when a removal found nothing to remove.
    void stagedRowsChanged();
    void dropPanelHideRequested();
    void dropPanelShowRequested(double dismissAfter);

private:
    void setRows(QList<ResultRow> rows, bool animated);
    void hideDropPanelWhenEmpty();

    Services m_services;
    QList<ResultRow> m_rows;
    MotionSpec m_animation;
};
