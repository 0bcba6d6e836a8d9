// The quick actions bar at the foot of the inspector column: open, reveal,
// find similar, copy (with its menu of copy variants and the subject
// cut-out for pictures), split for PDFs and share, with the three copy
// actions (file, picture, path) the inspector's keys also call. Every action
// works on the row shown when it was clicked. GUI thread.
//
// Copies go through SafeClipboard with the shield state of the click. A
// confirmation says "(transient)" only when the clipboard really carries the
// transient markers (the shield's transient-clipboard switch decides), a
// write the clipboard refused is reported as a failure, and a file name in a
// confirmation never decides how the toast looks. Picture reads and subject
// cut-outs run off the GUI thread; they finish on the row of their click
// even when the inspector has moved on, and of several copies the last
// click owns the clipboard: a copy that finishes after a later copy click is
// dropped without a word.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class InspectorActionButton;
class Pasteboard;
class PDFPreviewState;
class PrivacyShieldStore;
class QMenu;
class SearchModel;
class ToastManager;

class StudioInspectorQuickActions : public QWidget {
    Q_OBJECT
public:
    using ImageReply = std::function<void(const QImage&)>;
    // Each null member means the application's own.
    struct Services {
        ToastManager* toasts = nullptr;
        PrivacyShieldStore* shield = nullptr;  // its transient-clipboard switch
        Pasteboard* pasteboard = nullptr;      // null: the general pasteboard
        PDFPreviewState* pages = nullptr;
        // Off the GUI thread: the picture in the file, null when unreadable.
        std::function<QImage(const QString& path)> readImage;
        // The preview renderer's picture (1600 points at scale 2); replies on
        // the GUI thread. Null: Previews.
        std::function<void(const ResultRow& row, ImageReply reply)> renderPicture;
        // Off the GUI thread; throws CutoutError. Null: ImageSubjectCutout.
        std::function<QImage(const QString& path)> cutout;
        // Shows the file in the file manager. Null: FileManagerReveal.
        std::function<void(const QString& path)> reveal;
        // Off the GUI thread: hands the file to the desktop's mail composer;
        // false when that cannot start. Null: xdg-email.
        std::function<bool(const QString& path)> share;
        // Whether sharing is possible here. None: looked up off the GUI thread.
        std::optional<bool> canShare;
    };

    explicit StudioInspectorQuickActions(SearchModel& search, QWidget* parent = nullptr);
    StudioInspectorQuickActions(SearchModel& search, Services services, QWidget* parent = nullptr);

    void setRow(const ResultRow& row, bool isPrivacyShieldActive);
    // The hero's page (1-based), which the split button opens at.
    void setActivePage(int page);
    const ResultRow& row() const { return m_row; }

    void copyFileAction();
    void copyImageAction();
    void copyPathAction();
    void copySubjectCutout();
    // The split button: remembers the page and asks the window for its PDF sheet.
    void splitAction();
    void revealAction();
    void shareAction();

    // Picture rows (screenshot, image) copy pictures; PDF rows get Split.
    static bool isPictureRow(const ResultRow& row);
    static bool isPDFRow(const ResultRow& row);
    // The open button's title: Opener::openTitle ("Launch", "Open in
    // <editor>", "Open at m:ss" where the player takes the moment, "Open").
    static QString openTitle(const ResultRow& row);
    // The Copy button's menu for the current row.
    QMenu* makeCopyMenu(QWidget* parent);

    // The buttons, row by row, for tests and the inspector's layout checks.
    QList<InspectorActionButton*> firstRow() const;
    QList<InspectorActionButton*> secondRow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Content of the bar is at most this wide, centred.
    static constexpr int maxContentWidth = 440;

Q_SIGNALS:
    // A copy that works in the background has reported, or was dropped.
    void copyFinished();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void rebuild();
    void layoutContent();

    SearchModel& m_search;
    Services m_services;
    ResultRow m_row;
    bool m_shieldActive = false;
    int m_activePage = 1;
    QWidget* m_content = nullptr;
    InspectorActionButton* m_open = nullptr;
    InspectorActionButton* m_reveal = nullptr;
    InspectorActionButton* m_similar = nullptr;
    InspectorActionButton* m_copy = nullptr;
    InspectorActionButton* m_split = nullptr;
    InspectorActionButton* m_share = nullptr;
};
