// The sidebar's indexing card, shown under the sections while indexing needs
// the user's attention: its icon, texts, progress and button by the engine's
// state. The sidebar asks `shouldShow` whether to place it. GUI thread.
#pragma once

#include <QWidget>

class AppModel;
class SearchModel;
struct StudioNavSection;
struct StudioWindowContext;

class SidebarIndexingCard : public QWidget {
    Q_OBJECT
public:
    explicit SidebarIndexingCard(StudioWindowContext& context, QWidget* parent = nullptr);

    // Whether the sidebar shows the card for this section, window model and
    // application model.
    static bool shouldShow(const StudioNavSection& section, const SearchModel& search, const AppModel& model);

private:
    StudioWindowContext& m_context;
};
