// The sidebar's indexing card, shown under the sections while indexing needs
// the user's attention: its icon, texts, progress and button by the engine's
// state. The sidebar asks `shouldShow` whether to place it. A click on the
// card (outside its button) opens the settings page that explains the state.
// GUI thread.
#pragma once

#include "components/DesignTokens.h"
#include "appcore/IndexStatus.h"
#include "searchstate/StudioEnums.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class AppModel;
class QAbstractButton;
class QProgressBar;
class QVariantAnimation;
class SearchModel;
struct StudioNavSection;
struct StudioWindowContext;

class SidebarIndexingCard : public QWidget {
    Q_OBJECT
public:
    // What the card shows for one state of the engine. Pure.
    struct Face {
        enum class Tint { secondary, accent, orange };
        enum class Button { none, resume, indexNow, pause };

        QString symbol;
        double symbolSize = 11;
        bool symbolBold = false;
        Tint symbolTint = Tint::secondary;
        // The symbol pulses while work is going on.
        bool pulses = false;
        Button button = Button::none;
        // Indexing waits for mains power only (no pause, no schedule).
        bool batteryHold = false;
        // Not paused, and progress is known or files wait.
        bool working = false;
        bool showsProgress = false;

        // The button's label and help text, "" for none.
        QString buttonTitle() const;
        QString buttonHelp() const;
        bool buttonIsAccent() const { return button == Button::resume || button == Button::indexNow; }
        // The card's help text and the settings tab a click opens.
        QString help() const;
        SettingsTab clickTab() const { return batteryHold ? SettingsTab::engine : SettingsTab::folders; }

        bool operator==(const Face&) const = default;
    };

    explicit SidebarIndexingCard(StudioWindowContext& context, QWidget* parent = nullptr);

    // Whether the sidebar shows the card for this section, window model and
    // application model.
    static bool shouldShow(const StudioNavSection& section, const SearchModel& search, const AppModel& model);
    static Face faceFor(const IndexStatus& status, std::optional<double> progress, bool downloadReady);

    // Follows the application model now instead of at its next change.
    void refresh();
    const Face& face() const { return m_face; }
    QString statusText() const { return m_statusText; }
    QAbstractButton* button() const { return m_button; }
    QProgressBar* progressBar() const { return m_progress; }
    bool isPulsing() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press();
    void setPulsing(bool on);

    StudioWindowContext& m_context;
    Face m_face;
    bool m_hasFace = false;
    QString m_statusText;
    QWidget* m_symbol;
    QWidget* m_text;
    QAbstractButton* m_button;
    QProgressBar* m_progress;
    QPointer<QVariantAnimation> m_pulse;
    QString m_barStyle;
};
