// The home of the main library: the hero band (greeting, status line and
// the access pill), the showcase band of recent, pinned or related files
// (absent while there is nothing at all to show) and the origins band,
// stacked 32 points apart in a column at most 880 points wide that is
// centred on wide windows. The canvas puts it in a vertical scroll view; its
// height follows its width. It keeps no state of its own beyond the
// showcase band's width and expansion. GUI thread.
#pragma once

#include <QWidget>
#include <functional>

class QVBoxLayout;

class HomeHeroBand;
class HomeOriginsBand;
class HomeShowcaseBand;
class OriginsStore;
class PinnedFilesStore;
class PrivacyShieldStore;
struct StudioWindowContext;

class HomeLaunchpadView : public QWidget {
    Q_OBJECT
public:
    // The stores a home reads; null members: the shared ones.
    struct Stores {
        OriginsStore* origins = nullptr;
        PinnedFilesStore* pinned = nullptr;
        PrivacyShieldStore* shield = nullptr;
        // The current time in seconds since 1970; empty: the window model's clock.
        std::function<double()> now;
    };

    explicit HomeLaunchpadView(StudioWindowContext& context, QWidget* parent = nullptr);
    HomeLaunchpadView(StudioWindowContext& context, Stores stores, QWidget* parent = nullptr);

    // The widest the padded column grows.
    static constexpr int maximumColumnWidth = 880;
    // Below this width the column's side margins are 16 instead of 32.
    static constexpr int narrowWidth = 480;

    // Reads everything again (the greeting follows the clock).
    void refresh();

    HomeHeroBand* heroBand() const { return m_hero; }
    HomeShowcaseBand* showcaseBand() const { return m_showcase; }
    HomeOriginsBand* originsBand() const { return m_origins; }
    QWidget* column() const { return m_column; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateShowcaseVisibility();

    StudioWindowContext& m_context;
    QWidget* m_column;
    QVBoxLayout* m_bands = nullptr;
    HomeHeroBand* m_hero;
    HomeShowcaseBand* m_showcase;
    HomeOriginsBand* m_origins;
};
