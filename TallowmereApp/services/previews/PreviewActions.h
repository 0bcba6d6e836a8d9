// The action bar under the preview of one result: a wide open button and a
// capsule of icon buttons (the file's primary tool in the full form, Find
// Similar, Show in the file manager, Share and the "More Actions" menu). It
// owns what those open: one sheet at a time (`activeSheet`), the
// confirmation before a file moves into the private collection, and the copy
// of the file to the clipboard.
//
// Two hosts place it under their preview pane: the search panel in the
// compact form with every callback, the browsing window in the full form
// with fewer. A host callback replaces the built-in behaviour; without it the
// bar posts a window-wide notification (PreviewNotifications) or calls its
// own service. The host makes a new bar for every row it shows.
//
// GUI thread. The tool lists are recomputed at every build; they cost one
// test of the file name.
#pragma once

#include "Platform/NotificationCenter.h"
#include "components/ResultRow.h"
#include "previews/PreviewFileActions.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class FileMenuActions;
class QBoxLayout;
class QMenu;
class TactileButton;

class PreviewActions : public QWidget {
    Q_OBJECT
public:
    // The sheet being presented. `export_` is the case whose text is "export".
    enum class ActiveSheet { export_, collection, crop, smartRename, pdfCut, rename, moveToFolder, fileInfo };
    static QString toText(ActiveSheet sheet);
    static std::optional<ActiveSheet> sheetFromText(const QString& text);

    // One file-specific tool; the title ends in "…".
    struct Tool {
        QString title;
        QString symbol;
        ActiveSheet sheet = ActiveSheet::export_;
        QString help;
        bool operator==(const Tool&) const = default;
    };
    static const Tool& cutClip();
    static const Tool& extractPages();
    static const Tool& cropAndSearch();
    static const Tool& smartRename();

    enum class SecondaryBarAction { primaryTool, findSimilar, showInFinder, share, more };
    static QString toText(SecondaryBarAction action);
    static std::optional<SecondaryBarAction> actionFromText(const QString& text);

    // What the host hands over; `open` and `reveal` always, the rest optional.
    struct Callbacks {
        std::function<void()> open;
        std::function<void()> reveal;
        std::function<void()> findSimilar;
        std::function<void()> findMatchingBRoll;
        std::function<void(const QImage&)> searchCroppedImage;
        std::function<void()> onTrash;
        std::function<void()> onPrivacyCloakChanged;
        std::function<void()> copy;
    };
    // The size of the bar's menus (the panel asks for small).
    enum class ControlSize { small, regular };

    PreviewActions(const ResultRow& row, Callbacks callbacks, bool compact, ControlSize controlSize = ControlSize::regular,
                   std::optional<int> currentPage = std::nullopt, QWidget* parent = nullptr);
    ~PreviewActions() override;

    // The tools of a kind of file, primary first.
    static QList<Tool> tools(std::optional<FileKind> kind, const QString& url);
    // The pill's buttons, in order.
    static QList<SecondaryBarAction> secondaryBarActions(std::optional<FileKind> kind, const QString& url, bool compact);

    const ResultRow& row() const { return m_row; }
    const Callbacks& callbacks() const { return m_callbacks; }
    bool compact() const { return m_compact; }
    std::optional<int> currentPage() const { return m_currentPage; }
    // The row's tools are not empty, or it is a screenshot, picture, PDF or video.
    bool hasFileSpecificActions() const;
    // The pill's buttons that show: a primary tool whose sheet nobody
    // provides is left out.
    QList<SecondaryBarAction> shownActions() const;
    bool isStacked() const { return m_stacked; }

    const std::optional<ActiveSheet>& activeSheet() const { return m_activeSheet; }
    // Opens the sheet (when one is registered for it) or clears it.
    void setActiveSheet(std::optional<ActiveSheet> sheet);
    bool showingVaultConfirm() const { return m_showingVaultConfirm; }
    // Asks before the file moves into the private collection.
    void setShowingVaultConfirm(bool showing);
    // The confirmation's answer (the dialog calls it; tests too).
    void answerVaultConfirm(bool move);

    // The pill's actions, as their buttons run them.
    void perform(SecondaryBarAction action);
    void copyFile();
    void findSimilar();
    void findMatchingBRoll();
    void searchCroppedImage(const QImage& image);
    void toggleFileInfo();
    PreviewFileActions& fileActions() { return m_fileActions; }
    FileMenuActions& menuActions() { return *m_menuActions; }

    // A fresh "More Actions" menu for the row.
    QMenu* makeMoreMenu(QWidget* parent);
    // The share menu: the desktop's ways to send a file.
    QMenu* makeShareMenu(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static PreviewFileActions::Services& defaultServices();

Q_SIGNALS:
    void activeSheetChanged();
    void showingVaultConfirmChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void arrange(bool stacked);
    QWidget* makePill();
    TactileButton* makeIconButton(const QString& symbol, const QString& tooltip, const QString& accessibleName);
    int pillWidth() const;
    int openIdealWidth() const;
    void sizeMenu(QMenu* menu) const;

    ResultRow m_row;
    Callbacks m_callbacks;
    bool m_compact;
    ControlSize m_controlSize;
    std::optional<int> m_currentPage;
    std::optional<ActiveSheet> m_activeSheet;
    bool m_showingVaultConfirm = false;
    bool m_stacked = false;
    PreviewFileActions m_fileActions;
    FileMenuActions* m_menuActions;
    TactileButton* m_open = nullptr;
    QString m_openTitle;  // what the open button says, read again when the opener learns more
    ObserverToken m_titlesToken;
    QWidget* m_pill = nullptr;
    QBoxLayout* m_layout = nullptr;
};
