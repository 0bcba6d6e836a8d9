// The 40 px title row of inspector drawers: symbol, title over an optional
// subtitle (a path keeps its start and end), a spacer, the host's trailing
// controls, and the round close button when the host gives a close action.
// The symbol is in the mono icon colour and the close tooltip reads "Hide
// Inspector" unless the host chooses otherwise. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QWidget>
#include <functional>
#include <optional>

class StudioInspectorCloseButton;

struct InspectorHeaderContent {
    QString icon;
    QString title;
    std::optional<QString> subtitle;
    TokenColor iconColor = Tokens::tokenIconMono();
    QString closeTooltip = QStringLiteral("Hide Inspector");
    std::function<void()> onClose;
};

class StudioInspectorHeader : public QWidget {
    Q_OBJECT
public:
    // `trailing` may be null; the header owns it.
    explicit StudioInspectorHeader(InspectorHeaderContent content, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    StudioInspectorCloseButton* closeButton() const { return m_close; }

private:
    StudioInspectorCloseButton* m_close = nullptr;
};
