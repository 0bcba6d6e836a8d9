// The staging shelf floating over the browsing window, above the panes and
// below the toasts. In the browsing sections it is the full shelf (shown
// while files are staged), its bar 38 above the bottom; on a full page it is only a
// small capsule in the bottom trailing corner counting the staged files
// ("2 staged"), which leads back to the library where the full shelf shows.
// The overlay sizes itself to what it shows inside the area the root view
// gives it, so it takes the pointer nowhere else. With "-debugStudioLog YES"
// it logs where its bar is each time that changes ("debug: studio shelf: 2
// staged; bar@x,y wxh", or "hidden"). GUI thread.
#pragma once

#include <QRect>
#include <QWidget>

class StagingShelfView;
class TactileButton;
struct StudioWindowContext;

class StudioShelfOverlay : public QWidget {
    Q_OBJECT
public:
    StudioShelfOverlay(StudioWindowContext& context, QWidget* parent = nullptr);

    // The area the overlay floats in (the root view's rectangle).
    void placeIn(const QRect& area);

    bool isShowingCapsule() const;
    // The height at the bottom of a full page that the capsule takes, from
    // the area's bottom edge to the capsule's top; 0 while no capsule is due.
    // The page ends above it, so the capsule never lies over its controls.
    int reservedPageBottom() const;
    bool isShowingShelf() const;
    // The capsule's text ("1 staged").
    QString capsuleText() const;
    TactileButton* capsule() const { return m_capsule; }
    StagingShelfView* shelfView() const { return m_shelf; }

    static constexpr int shelfBottomPadding = 38;
    static constexpr int capsuleTrailingPadding = 20;
    static constexpr int capsuleBottomPadding = 54;

private:
    void refresh();
    bool wantsCapsule() const;
    QSize capsuleSize() const;

    StudioWindowContext& m_context;
    StagingShelfView* m_shelf;
    TactileButton* m_capsule;
    QRect m_area;
    QString m_logged;  // the last line logged
};
