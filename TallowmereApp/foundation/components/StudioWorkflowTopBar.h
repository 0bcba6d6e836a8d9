// The 52 px bar across the top of the workflow screens and full-page views:
// an optional sidebar toggle, an optional back button (also Ctrl+[), the
// screen's symbol and title with a subtitle or a scanning spinner, then a
// middle and a trailing slot the host fills. Its leading inset is 14 px in
// every state: the window's buttons sit in the title bar the window manager
// draws, never over the content, so no room is kept for them. It still
// watches its window's full-screen state (`effectiveFullScreen`), trusting
// the host's idea until the window has reported. GUI thread.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class TactileButton;

struct WorkflowTopBarContent {
    bool showsSidebar = true;
    bool isFullScreen = false;
    std::function<void()> onToggleSidebar;
    std::function<void()> onClose;
    std::optional<QString> backTitle;
    QString icon;
    QString title;
    std::optional<QString> subtitle;
    bool isScanning = false;
    std::optional<QString> scanMessage;

    bool showsBackButton() const { return backTitle && !backTitle->isEmpty() && bool(onClose); }
};

class StudioWorkflowTopBar : public QWidget {
    Q_OBJECT
public:
    // `center` and `trailing` may be null (empty slots); the bar owns them.
    StudioWorkflowTopBar(WorkflowTopBarContent content, QWidget* center = nullptr, QWidget* trailing = nullptr,
                         QWidget* parent = nullptr);

    static constexpr int height = 52;
    static constexpr int leadingInset = 14;
    bool effectiveFullScreen() const { return m_observedFullScreen.value_or(m_content.isFullScreen); }
    // What the window's observer reports.
    void windowReportedFullScreen(bool fullScreen);

    // Replaces the subtitle (none removes it); nothing while the bar shows its scanning spinner.
    void setSubtitle(const std::optional<QString>& subtitle);
    const std::optional<QString>& subtitle() const { return m_content.subtitle; }
    const WorkflowTopBarContent& content() const { return m_content; }

    TactileButton* sidebarToggle() const { return m_sidebarToggle; }
    TactileButton* backButton() const { return m_backButton; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    WorkflowTopBarContent m_content;
    std::optional<bool> m_observedFullScreen;
    QHBoxLayout* m_row;
    TactileButton* m_sidebarToggle = nullptr;
    TactileButton* m_backButton = nullptr;
    QHBoxLayout* m_titleRow = nullptr;
    QWidget* m_subtitle = nullptr;
};
