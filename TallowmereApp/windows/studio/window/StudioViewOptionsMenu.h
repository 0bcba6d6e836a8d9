// The View Options menu at the end of the browsing window's header: its face
// (lit while the page sorts or groups) and its menu, rebuilt each time it
// opens from the window's state: sort and grouping, grid presentation,
// subtitle details and the Collections drawer on a page, Collections and
// Settings on the home launchpad, then Export (while there are results) and
// the privacy shield. Key hints in the menu are shown only: the window's
// key handler owns those keys, so one press acts once. GUI thread.
#pragma once

#include <QWidget>

class QMenu;
class StudioViewOptionsMenuLabel;
struct StudioWindowContext;

class StudioViewOptionsMenu : public QWidget {
    Q_OBJECT
public:
    StudioViewOptionsMenu(StudioWindowContext& context, QWidget* parent = nullptr);

    StudioViewOptionsMenuLabel* face() const { return m_face; }
    QMenu* menu() const { return m_menu; }
    // Fills the menu for the window's state now (also done as it opens).
    void rebuild();
    // Updates the face and its tooltip.
    void refreshFace();
    // Opens the menu below the face.
    void open();

private:
    void addSectionTitle(QMenu* menu, const QString& title);
    void buildLaunchpad();
    void buildPage();
    void buildExportAndPrivacy();

    StudioWindowContext& m_context;
    StudioViewOptionsMenuLabel* m_face;
    QMenu* m_menu;
};
