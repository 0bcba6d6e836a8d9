// Presents the panel's sheets and its quick-action menu. While one of the
// controller's sheet targets (rename from contents, move to folder, save to
// a bin, cut a PDF) holds a row, the matching dialog is open on the panel
// window; the dialog closing clears its target, and the target clearing
// closes the dialog. While the quick-action target holds a row, the menu is
// shown above everything in the root view. Each kind's widget comes from a
// factory registered once at start-up (`registerPanelSheets`); a kind with
// no factory shows nothing and clears its target, so the key that set it
// has no lasting effect. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class SearchPanelController;

enum class PanelSheetKind { smartRename, moveToFolder, saveToBin, pdfCut };

class PanelSheetPresenter : public QObject {
    Q_OBJECT
public:
    // Makes the dialog for `row`, parented to `parent` (the panel window). The
    // presenter shows it window-modal and deletes it when it closes.
    using SheetFactory = std::function<QDialog*(SearchPanelController&, const ResultRow& row, QWidget* parent)>;
    // Makes the quick-action menu for `row` as a child of `host` (the root
    // view); `dismiss` clears the target. The presenter places and raises it
    // and deletes it when the target clears.
    using MenuFactory =
        std::function<QWidget*(SearchPanelController&, const ResultRow& row, QWidget* host, std::function<void()> dismiss)>;

    static void setSheetFactory(PanelSheetKind kind, SheetFactory factory);
    static void setMenuFactory(MenuFactory factory);
    static bool hasSheetFactory(PanelSheetKind kind);

    // Watches `controller`'s targets; `host` is the root view the menu goes
    // into and whose window the sheets attach to.
    PanelSheetPresenter(SearchPanelController& controller, QWidget* host);
    ~PanelSheetPresenter() override;

    QDialog* openSheet(PanelSheetKind kind) const;
    QWidget* menu() const { return m_menu; }

    // Keeps the menu centred near the top of the host after a resize.
    void placeMenu();

private:
    void follow(PanelSheetKind kind);
    void followMenu();
    const std::optional<ResultRow>& target(PanelSheetKind kind) const;
    void clearTarget(PanelSheetKind kind);

    SearchPanelController& m_controller;
    QPointer<QWidget> m_host;
    QPointer<QDialog> m_sheets[4];
    QString m_sheetRowIDs[4];
    QPointer<QWidget> m_menu;
    QString m_menuRowID;
};

