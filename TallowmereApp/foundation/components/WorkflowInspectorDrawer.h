// The right-hand column of the cleanup screens: the resize divider on its
// left edge, then a panel with the inspector header (symbol, title, optional
// subtitle, close button when the host gives `onToggle`), a hairline and a
// scrolling column of the host's content (16 padding, 16 apart). The width
// is the browsing window's right-drawer width ("studioRightDrawerWidth", 260
// when absent), drawn clamped to 240…420 and rounded; only the divider
// writes it, and every drawer follows a change at once. GUI thread.
#pragma once

#include "components/StudioInspectorHeader.h"

#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class SidebarResizeDivider;
class StudioInspectorHeader;
class UserDefaults;

class WorkflowInspectorDrawer : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QString title;
        QString icon;
        std::optional<QString> subtitle;
        bool isVisible = true;
        std::function<void()> onToggle;
    };
    static constexpr double defaultWidth = 260;
    static constexpr double minWidth = 240;
    static constexpr double maxWidth = 420;
    static constexpr int contentPadding = 16;
    static constexpr int contentSpacing = 16;

    // `content` may be null; the drawer owns it.
    WorkflowInspectorDrawer(UserDefaults& defaults, Content content, QWidget* body = nullptr,
                            QWidget* parent = nullptr);
    ~WorkflowInspectorDrawer() override;

    // The panel width for a stored width.
    static double drawnWidth(std::optional<double> stored);
    // The panel's width now (follows a drag live).
    double panelWidth() const;
    void setBody(QWidget* body);
    // A new subtitle under the title (none or empty: no subtitle line).
    void setSubtitle(const std::optional<QString>& subtitle);
    QWidget* body() const { return m_body; }
    SidebarResizeDivider* divider() const { return m_divider; }
    StudioInspectorHeader* header() const { return m_header; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QSize sizeHint() const override;

private:
    void applyWidth();

    UserDefaults& m_defaults;
    Content m_content;
    SidebarResizeDivider* m_divider;
    StudioInspectorHeader* m_header;
    InspectorHeaderContent m_headerContent;
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QWidget* m_panel;
    QWidget* m_body = nullptr;
    int m_observer = -1;
};
