// The moment studio's export side as one object the page owns: the export
// action, the frame, clip-file and GIF actions, and what each menu item of
// the more-actions and export menus does to the page state. It also gives the
// state its share-match rule and forwards the exporter's notices to the
// toasts. The widgets (inspector cards, footer, more-actions button) call
// `run`; nothing here draws. GUI thread; one per page, a child of it.
#pragma once

#include "media/MomentStudioMenus.h"

#include <QObject>
#include <functional>

class FilePicker;
class MomentStudioExportAction;
class MomentStudioMediaActions;
class MomentStudioFooter;
class MomentStudioInspector;
class MomentStudioMoreMenu;
class MomentStudioState;
class MomentStudioView;
class Pasteboard;
class PrivacyShieldStore;
class ToastManager;

class MomentStudioExportSide : public QObject {
    Q_OBJECT
public:
    // Null members: the shared services and the desktop's panels.
    struct Services {
        FilePicker* picker = nullptr;
        ToastManager* toasts = nullptr;
        Pasteboard* pasteboard = nullptr;
        const PrivacyShieldStore* shield = nullptr;
        // Shows the share menu for one file (the header's share host); none: nothing.
        std::function<void(const QString& path)> share;
        // Shows files selected in the file manager; none: FileManagerReveal.
        std::function<void(const QString& path)> reveal;
        // Opens a folder through the desktop; none: DesktopOpen on the pool.
        std::function<void(const QString& folder)> openFolder;
    };

    MomentStudioExportSide(MomentStudioState& state, Services services, QObject* parent = nullptr);
    ~MomentStudioExportSide() override;

    // Fills the page's slots (the drawer's export cards, the footer, the more
    // button), gives it its share host and claims the export side's keys
    // (Ctrl+E, Ctrl+Shift+S, Ctrl+Alt+T, Ctrl+Alt+G, and Ctrl+C outside text
    // fields) ahead of the main menu's items. The side is a child of the page.
    static MomentStudioExportSide& attach(MomentStudioView& page, Services services);
    static MomentStudioExportSide& attach(MomentStudioView& page);

    MomentStudioInspector* inspector() const { return m_inspector; }
    MomentStudioFooter* footer() const { return m_footer; }
    MomentStudioMoreMenu* moreMenu() const { return m_more; }

    MomentStudioState& state() { return m_state; }
    MomentStudioExportAction& exportAction() { return *m_export; }
    MomentStudioMediaActions& mediaActions() { return *m_media; }

    // The facts the menus are built from, now.
    MomentStudioMenus::Facts facts() const;
    // Runs one menu item (also what the keys do).
    void run(MomentStudioMenus::Action action);
    // Reveal Export: the last written file selected in the file manager.
    void revealLastExport();

private:
    MomentStudioState& m_state;
    Services m_services;
    MomentStudioExportAction* m_export;
    MomentStudioMediaActions* m_media;
    MomentStudioInspector* m_inspector = nullptr;
    MomentStudioFooter* m_footer = nullptr;
    MomentStudioMoreMenu* m_more = nullptr;
};
