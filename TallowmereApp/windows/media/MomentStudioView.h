// The moment studio page of the browsing window: the top bar ("Moment
// Studio", the clip count and run time, Add Media…, Share, the more-actions
// slot and the settings toggle), the work area (the empty state, or the clip
// rail, the player stage and the timeline deck) with its drop ring, the
// "Moment Settings" drawer (the Trim Range card above the export side's
// cards), and the footer band for the export side's controls. It shows a
// state that outlives it when it is given one (the application keeps the
// studio's work while it runs, across visits and rebuilds of the page), or
// one of its own; it owns the key commands while it is shown, thumbnails and
// staging. On screen it pauses the other players and stages the rows it was
// opened with; off screen it removes its keys, stops the exporter and drops
// the player. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "appcore/StudioPageCallbacks.h"

#include <QPointer>
#include <QUrl>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MomentStudioDeck;
class MomentStudioEmptyCanvas;
class MomentStudioKeyMonitor;
class MomentStudioPlayerStage;
class MomentStudioRail;
class MomentStudioStaging;
class MomentStudioState;
class MomentStudioThumbnails;
class MomentStudioTrimCard;
class QHBoxLayout;
class QMenu;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class StudioWorkflowTopBar;
class TactileButton;
class UserDefaults;
class WorkflowInspectorDrawer;

class MomentStudioView : public QWidget {
    Q_OBJECT
public:
    // `defaults` holds the drawer width; null: the application's.
    MomentStudioView(std::vector<ResultRow> initialRows, StudioPageCallbacks callbacks, bool showsSidebar,
                     bool isFullScreen, UserDefaults* defaults = nullptr, QWidget* parent = nullptr);
    // Over a state kept by its owner: the staged clips, trims, caption and
    // settings are there again when a new page is built over it.
    MomentStudioView(StudioPageCallbacks callbacks, std::shared_ptr<MomentStudioState> state, bool showsSidebar,
                     bool isFullScreen, UserDefaults* defaults = nullptr, QWidget* parent = nullptr);
    ~MomentStudioView() override;

    MomentStudioState& state() { return *m_state; }
    MomentStudioKeyMonitor& keyMonitor() { return *m_keys; }
    MomentStudioStaging& staging() { return *m_staging; }
    MomentStudioThumbnails& thumbnails() { return *m_thumbnails; }

    // ---- Slots the export side fills ----
    // Cards under the Trim Range card in the drawer (the page owns it; null removes).
    void setInspectorCards(QWidget* cards);
    // The footer band's content (44 px high, 16 px side padding; shown with clips staged).
    void setFooterContent(QWidget* footer);
    // The more-actions control between Share and the settings toggle.
    void setMoreActionsButton(QWidget* button);

    // ---- Operations ----
    // The open dialog for video and audio files (tests replace the dialog).
    void openMediaPicker();
    using OpenPanel = std::function<std::optional<QList<QUrl>>(QWidget* parent)>;
    void setOpenPanel(OpenPanel panel) { m_openPanel = std::move(panel); }
    // Files dropped on the work area.
    void handleDroppedURLs(const QList<QUrl>& urls);
    // Rows another screen sent to the studio: staged at once into an empty
    // stage; over staged clips the user is asked first (replace, add, or keep).
    void offerRows(const std::vector<ResultRow>& rows);
    // The share menu for one file next to the Share button (or the window's top right).
    QMenu* shareURL(const QString& path);

    // ---- What is on screen (tests, pictures) ----
    StudioWorkflowTopBar* topBar() const { return m_topBar; }
    TactileButton* addMediaButton() const { return m_addMedia; }
    TactileButton* shareButton() const { return m_share; }
    TactileButton* inspectorToggle() const { return m_toggle; }
    QString shareTitle() const;
    QString shareHelp() const;
    MomentStudioEmptyCanvas* emptyCanvas() const { return m_empty; }
    MomentStudioRail* rail() const { return m_rail; }
    MomentStudioPlayerStage* playerStage() const { return m_stage; }
    MomentStudioDeck* deck() const { return m_deck; }
    MomentStudioTrimCard* trimCard() const { return m_trimCard; }
    WorkflowInspectorDrawer* drawer() const { return m_drawer; }
    QWidget* footer() const { return m_footerBand; }
    bool showsWorkspace() const;
    bool showsDrawer() const;
    bool showsFooter() const;
    // The drawer's slide (or fade, under reduce motion) while it runs; for tests.
    QVariantAnimation* drawerSlideOut() const { return m_drawerLeaving; }
    QVariantAnimation* drawerSlideIn() const { return m_drawerArriving; }

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    class DropRing;
    void buildTopBar(bool showsSidebar, bool isFullScreen);
    void syncStructure();
    void syncHeader();
    void presentTimelineSheet();
    void toggleInspector();
    bool drawerLeaves() const;

    std::shared_ptr<MomentStudioState> m_state;
    StudioPageCallbacks m_callbacks;
    UserDefaults& m_defaults;
    MomentStudioKeyMonitor* m_keys;
    MomentStudioStaging* m_staging;
    MomentStudioThumbnails* m_thumbnails;
    OpenPanel m_openPanel;
    bool m_onScreen = false;

    QVBoxLayout* m_column = nullptr;
    StudioWorkflowTopBar* m_topBar = nullptr;
    QWidget* m_trailing = nullptr;
    TactileButton* m_addMedia = nullptr;
    TactileButton* m_share = nullptr;
    QHBoxLayout* m_moreSlot = nullptr;
    TactileButton* m_toggle = nullptr;
    QStackedLayout* m_work = nullptr;
    MomentStudioEmptyCanvas* m_empty = nullptr;
    QWidget* m_workspace = nullptr;
    DropRing* m_ring = nullptr;
    QScrollArea* m_workScroll = nullptr;
    MomentStudioRail* m_rail = nullptr;
    MomentStudioPlayerStage* m_stage = nullptr;
    MomentStudioDeck* m_deck = nullptr;
    WorkflowInspectorDrawer* m_drawer = nullptr;
    QVBoxLayout* m_drawerColumn = nullptr;
    MomentStudioTrimCard* m_trimCard = nullptr;
    QPointer<QWidget> m_inspectorCards;
    QWidget* m_footerBand = nullptr;
    QWidget* m_footerDivider = nullptr;
    QHBoxLayout* m_footerRow = nullptr;
    QPointer<QWidget> m_footerContent;
    QPointer<QObject> m_footerLeaving;  // the footer's fade-out while it runs
    QPointer<QVariantAnimation> m_drawerLeaving;   // the drawer's slide (or fade) out while it runs
    QPointer<QVariantAnimation> m_drawerArriving;  // its slide in, likewise
    QPointer<QWidget> m_sheet;
};
