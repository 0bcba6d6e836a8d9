// The engine-status row at the foot of the companion panel: a coloured dot,
// the status line, the power source or "Index Now" while indexing waits for
// mains power, the pause switch, and a progress bar while there is
// measurable progress. Follows the application model (status, settings,
// model download) and redraws on each of its changes. The power source is
// the power policy's latest reading, which the policy takes off the main
// thread; showing the row asks it for a fresh one. Main thread.
#pragma once

#include "appcore/IndexStatus.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class AppModel;
class CompanionProgressBar;
class TactileButton;

class MenuBarEngineStatusRow : public QWidget {
    Q_OBJECT
public:
    MenuBarEngineStatusRow(AppModel& model, std::function<void(bool paused)> onPauseChanged,
                           std::function<void()> onIndexNow, QWidget* parent = nullptr);

    // What the dot says. A failed engine has its own colour: a stopped
    // indexer must not look like one that is done.
    enum class Dot { paused, idle, busy, failed };
    static Dot dot(const IndexStatus& status, const std::optional<double>& progress);
    static QColor dotColor(Dot dot);
    // Only for the exact waiting reason "on battery", with work waiting and
    // neither a pause nor the indexing hours in the way.
    static bool shouldShowIndexNow(const IndexStatus& status);
    static QString powerSourceText(bool onACPower);

    // Where the row reads mains or battery (true: mains). By default the
    // application's power policy's latest reading, and mains without one.
    // Must not block: it is read on every redraw.
    void setPowerSource(std::function<bool()> onACPower);

    // What is shown now, for the hosts' and the tests' checks.
    Dot currentDot() const { return m_dot; }
    QString statusText() const { return m_statusLine; }
    // The power-source text, or empty while "Index Now" takes its place.
    QString powerText() const;
    bool isIndexNowShown() const { return m_indexNowShown; }
    bool isProgressShown() const;
    TactileButton* indexNowButton() const { return m_indexNow; }
    TactileButton* pauseButton() const { return m_pause; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void refresh();
    void placeChildren();
    double lineHeight() const;
    QRectF statusLineRect() const;

    AppModel& m_model;
    std::function<void(bool)> m_onPauseChanged;
    std::function<void()> m_onIndexNow;
    std::function<bool()> m_onACPower;
    TactileButton* m_indexNow = nullptr;
    TactileButton* m_pause = nullptr;
    CompanionProgressBar* m_progress = nullptr;
    Dot m_dot = Dot::idle;
    QString m_statusLine;
    bool m_onAC = true;
    bool m_indexNowShown = false;
    bool m_paused = false;
};
