// The browsing window's root view: the sidebar, the centre column and the
// right drawer side by side with a draggable divider between each pair; the
// centre column stacks the header, the page of the section, the now-playing
// bar and the status bar. Over the panes float the staging shelf and the
// toasts (raised with the selection and the shelf); around everything sit
// the window-wide drop target with its outline, the Escape that ends the
// search field's editing, the notification receivers and the sheets.
//
// Which panes show and how wide they are follows StudioShellRules from the
// model, the window state, the shared player and shelf, and the stored
// widths; every change of those is gathered into one layout pass on the
// next turn of the event loop. Panes slide in and out (fade under reduce
// motion). One per window; GUI thread.
#pragma once

#include "studio/window/StudioShellRules.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class NowPlayingBar;
class QVariantAnimation;
class SidebarResizeDivider;
class StudioContentArea;
class StudioDropHandler;
class StudioHeaderView;
class StudioRightDrawer;
class StudioShelfOverlay;
class StudioStatusBar;
class StudioToastView;
class StudioWindowReceivers;
class StudioWindowSheets;
struct StudioWindowContext;

class SearchWindowView : public QWidget {
    Q_OBJECT
public:
    SearchWindowView(StudioWindowContext& context, QWidget* parent = nullptr);
    ~SearchWindowView() override;

    // The pieces, for the controller and the tests.
    QWidget* sidebarPane() const { return m_sidebarPane; }
    QWidget* sidebar() const { return m_sidebar; }
    QWidget* centreColumn() const { return m_centre; }
    QWidget* headerBlock() const { return m_headerBlock; }
    StudioHeaderView* header() const { return m_header; }
    StudioContentArea* contentArea() const { return m_content; }
    QWidget* bottomBlock() const { return m_bottomBlock; }
    NowPlayingBar* nowPlayingBar() const { return m_nowPlaying; }
    StudioStatusBar* statusBar() const { return m_statusBar; }
    StudioRightDrawer* rightDrawer() const { return m_drawer; }
    SidebarResizeDivider* sidebarDivider() const { return m_sidebarDivider; }
    SidebarResizeDivider* drawerDivider() const { return m_drawerDivider; }
    StudioShelfOverlay* shelfOverlay() const { return m_shelfOverlay; }
    StudioToastView* toastView() const { return m_toast; }
    QWidget* dropOutline() const { return m_outline; }
    StudioWindowReceivers* receivers() const { return m_receivers; }
    StudioWindowSheets* sheets() const { return m_sheets; }
    StudioDropHandler* dropHandler() const { return m_dropHandler; }

    // The widths of the last layout pass (their targets while panes move).
    StudioShellRules::PaneWidths paneWidths() const { return m_widths; }
    // The toasts' distance from the bottom edge the toasts are heading for.
    double toastBottomPadding() const { return m_toastPadding.target; }
    // True while a pane, the now-playing bar or the toasts move.
    bool isAnimating() const;
    // Runs the layout pass now instead of on the next turn.
    void updateNow();

    static constexpr int statusBarHeight = 28;
    static constexpr int headerPadding = 14;
    static constexpr int headerBottomPaddingWithPills = 8;
    static constexpr int dropOutlineRadius = 10;
    static constexpr int dropOutlineWidth = 2;
    static constexpr int toastZ = 70;  // above the shelf overlay (60)

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One animated value: where it is and where it is going.
    struct Motion {
        double value = 0;
        double target = 0;
        QVariantAnimation* animation = nullptr;
    };
    void makeMotion(Motion& motion, double start);
    void moveTo(Motion& motion, double target, double seconds, const QEasingCurve& curve, bool animate);
    void scheduleUpdate();
    void evaluate();
    void layoutPanes();
    void layoutCentre(int width, int height);
    void placeToast();
    void fadePane(QWidget* pane, double opacity, bool fading);
    void restack();
    int headerHeight() const;

    StudioWindowContext& m_context;
    QWidget* m_sidebarPane;
    QWidget* m_sidebar;
    SidebarResizeDivider* m_sidebarDivider;
    QWidget* m_centre;
    QWidget* m_headerBlock;
    StudioHeaderView* m_header;
    StudioContentArea* m_content;
    QWidget* m_bottomBlock;
    NowPlayingBar* m_nowPlaying;
    QWidget* m_statusRow;
    StudioStatusBar* m_statusBar;
    SidebarResizeDivider* m_drawerDivider;
    StudioRightDrawer* m_drawer;
    StudioShelfOverlay* m_shelfOverlay;
    StudioToastView* m_toast;
    QWidget* m_outline;
    StudioWindowReceivers* m_receivers;
    StudioWindowSheets* m_sheets;
    StudioDropHandler* m_dropHandler;

    bool m_updatePending = false;
    bool m_evaluated = false;
    int m_defaultsObserver = -1;
    bool m_showsChrome = true;         // header and bottom block (not on a full page)
    QList<QPointer<QWidget>> m_leavingChrome;  // their fading stills while a full page comes
    bool m_headerPadded = false;       // 8 below the header while a query or pills show
    bool m_reduceMotionMoves = false;  // the current pane motions fade instead of sliding
    StudioShellRules::PaneWidths m_widths;
    double m_shownSidebarWidth = StudioShellRules::defaultSidebarWidth;  // kept while it slides out
    double m_shownDrawerWidth = StudioShellRules::defaultRightDrawerWidth;
    Motion m_sidebarShown;
    Motion m_drawerShown;
    Motion m_nowPlayingShown;
    int m_nowPlayingRoom = 0;  // the height the now-playing bar takes above the status row
    Motion m_toastPadding;
};
