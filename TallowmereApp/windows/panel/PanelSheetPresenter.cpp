// The panel's sheet and quick-action menu presentation.
#include "panel/PanelSheetPresenter.h"

#include "panel/SearchPanelController.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>

#include <array>

namespace {

// Keeps open dialogs and the menu in step with the controller's targets. Factories live in
// function-local statics shared by every presenter, indexed by the kind's enum value. A target's
// change signal leads to follow or followMenu, which closes what no longer matches and builds a
// widget for the new row. Closing a dialog runs the other way: its finished signal empties the
// slot and then clears the target. Factories must be registered before a target is set, since a
// target with none is cleared at once.
std::array<PanelSheetPresenter::SheetFactory, 4>& sheetFactories() {
    static std::array<PanelSheetPresenter::SheetFactory, 4> factories;
    return factories;
}

PanelSheetPresenter::MenuFactory& menuFactory() {
    static PanelSheetPresenter::MenuFactory factory;
    return factory;
}

constexpr PanelSheetKind allKinds[] = {PanelSheetKind::smartRename, PanelSheetKind::moveToFolder,
                                       PanelSheetKind::saveToBin, PanelSheetKind::pdfCut};

// Gap between the menu and the top of the root view.
constexpr int menuTopInset = 64;

// Returns false so the host still handles its own resize; the watcher is a child of the presenter
// and goes with it.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(PanelSheetPresenter* presenter, QObject* parent) : QObject(parent), m_presenter(presenter) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) m_presenter->placeMenu();
        return false;
    }

private:
    PanelSheetPresenter* m_presenter;
};

} // namespace

void PanelSheetPresenter::setSheetFactory(PanelSheetKind kind, SheetFactory factory) {
    sheetFactories()[static_cast<int>(kind)] = std::move(factory);
}

void PanelSheetPresenter::setMenuFactory(MenuFactory factory) { menuFactory() = std::move(factory); }

bool PanelSheetPresenter::hasSheetFactory(PanelSheetKind kind) {
    return static_cast<bool>(sheetFactories()[static_cast<int>(kind)]);
}

PanelSheetPresenter::PanelSheetPresenter(SearchPanelController& controller, QWidget* host)
    : QObject(host), m_controller(controller), m_host(host) {
    using C = SearchPanelController;
    connect(&controller, &C::smartRenameTargetChanged, this, [this] { follow(PanelSheetKind::smartRename); });
    connect(&controller, &C::moveToFolderTargetChanged, this, [this] { follow(PanelSheetKind::moveToFolder); });
    connect(&controller, &C::saveToBinTargetChanged, this, [this] { follow(PanelSheetKind::saveToBin); });
    connect(&controller, &C::pdfCutTargetChanged, this, [this] { follow(PanelSheetKind::pdfCut); });
    connect(&controller, &C::quickActionTargetChanged, this, &PanelSheetPresenter::followMenu);
    if (host) host->installEventFilter(new ResizeWatcher(this, this));
    // Picks up targets that already held a row before the signals were connected.
    for (PanelSheetKind kind : allKinds) follow(kind);
    followMenu();
}

PanelSheetPresenter::~PanelSheetPresenter() {
    for (auto& sheet : m_sheets)
        if (sheet) {
            // Disconnected first, so a finished signal raised during deletion cannot reach the
            // half-destroyed presenter. The guarded pointer is null if the dialog has already gone
            // with its window.
            sheet->disconnect(this);
            delete sheet.data();
        }
}

QDialog* PanelSheetPresenter::openSheet(PanelSheetKind kind) const { return m_sheets[static_cast<int>(kind)]; }

const std::optional<ResultRow>& PanelSheetPresenter::target(PanelSheetKind kind) const {
    switch (kind) {
    case PanelSheetKind::smartRename: return m_controller.smartRenameTarget();
    case PanelSheetKind::moveToFolder: return m_controller.moveToFolderTarget();
    case PanelSheetKind::saveToBin: return m_controller.saveToBinTarget();
    case PanelSheetKind::pdfCut: return m_controller.pdfCutTarget();
    }
    // Reached only by a value outside the enum.
    return m_controller.smartRenameTarget();
}

void PanelSheetPresenter::clearTarget(PanelSheetKind kind) {
    switch (kind) {
    case PanelSheetKind::smartRename: m_controller.setSmartRenameTarget(std::nullopt); break;
    case PanelSheetKind::moveToFolder: m_controller.setMoveToFolderTarget(std::nullopt); break;
    case PanelSheetKind::saveToBin: m_controller.setSaveToBinTarget(std::nullopt); break;
    case PanelSheetKind::pdfCut: m_controller.setPdfCutTarget(std::nullopt); break;
    }
}

void PanelSheetPresenter::follow(PanelSheetKind kind) {
    const int index = static_cast<int>(kind);
    const std::optional<ResultRow>& row = target(kind);
    QPointer<QDialog>& sheet = m_sheets[index];
    // The same row keeps its open sheet; another row or none closes it.
    if (sheet && row && m_sheetRowIDs[index] == row->id) return;
    if (sheet) {
        QDialog* old = sheet;
        sheet = nullptr;
        // The slot is emptied and the handler cut before close, because the old dialog's finished
        // signal would otherwise clear the target that now holds the new row. Deletion waits for
        // the event loop, as this may run inside the dialog's own code.
        old->disconnect(this);
        old->close();
        old->deleteLater();
    }
    m_sheetRowIDs[index].clear();
    if (!row) return;
    const SheetFactory& factory = sheetFactories()[index];
    QDialog* made = factory && m_host ? factory(m_controller, *row, m_host->window()) : nullptr;
    if (!made) {
        // Without a factory, a host or a dialog, the target is cleared; a nested follow then finds
        // no row and stops.
        clearTarget(kind);
        return;
    }
    // Slot and row ID are recorded before the dialog opens, so a repeated signal for the same row
    // returns early.
    sheet = made;
    m_sheetRowIDs[index] = row->id;
    made->setWindowModality(Qt::WindowModal);
    connect(made, &QDialog::finished, this, [this, kind, made] {
        QPointer<QDialog>& current = m_sheets[static_cast<int>(kind)];
        // Ignores a dialog that no longer occupies the slot. The slot is emptied before the target
        // is cleared, so the follow this sets off has no sheet to close twice.
        if (current != made) return;
        current = nullptr;
        m_sheetRowIDs[static_cast<int>(kind)].clear();
        made->deleteLater();
        clearTarget(kind);
    });
    made->open();
}

void PanelSheetPresenter::followMenu() {
    const std::optional<ResultRow>& row = m_controller.quickActionTarget();
    if (m_menu && row && m_menuRowID == row->id) return;
    if (m_menu) {
        QWidget* old = m_menu;
        m_menu = nullptr;
        // Hidden at once because deleteLater leaves the widget alive until the event loop runs.
        old->hide();
        old->deleteLater();
    }
    m_menuRowID.clear();
    if (!row) return;
    const MenuFactory& factory = menuFactory();
    // Dismissing only clears the target; the change signal brings control back here to remove the
    // menu.
    QWidget* made = factory && m_host
                        ? factory(m_controller, *row, m_host, [this] { m_controller.setQuickActionTarget(std::nullopt); })
                        : nullptr;
    if (!made) {
        m_controller.setQuickActionTarget(std::nullopt);
        return;
    }
    m_menu = made;
    m_menuRowID = row->id;
    // Placed before it is shown, so it does not first appear elsewhere.
    placeMenu();
    made->show();
    made->raise();
    made->setFocus(Qt::OtherFocusReason);
}

void PanelSheetPresenter::placeMenu() {
    if (!m_menu || !m_host) return;
    const QSize size = m_menu->sizeHint().boundedTo(m_host->size());
    // A 300 by 200 menu in a 600 by 400 host lands at 150, 64. In a host 240 high it moves up to
    // 40 to stay inside, and one taller than the host is cut to its height.
    m_menu->setGeometry((m_host->width() - size.width()) / 2, std::min(menuTopInset, std::max(0, m_host->height() - size.height())),
                        size.width(), size.height());
    m_menu->raise();
}
