// The common frame of the browsing window's sheets: a header (symbol, title,
// optional subtitle, the host's accessory, a close button when the host can
// close), a hairline, the sheet's content inset by `contentPadding`, a
// second hairline, and the footer row of the sheet's buttons. It sizes,
// presents and dismisses nothing and installs no shortcuts; with
// `fillHeight` the content takes all free height and pushes the footer to
// the bottom edge. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;
class StudioInspectorCloseButton;

struct SheetScaffoldContent {
    QString icon;
    QString title;
    std::optional<QString> subtitle;
    TokenColor iconColor = SystemColors::accent();
    double contentPadding = 20;
    bool fillHeight = false;
    std::function<void()> onClose;
};

class StudioSheetScaffold : public QWidget {
    Q_OBJECT
public:
    // The scaffold owns the three views; `headerAccessory` and `footer` may
    // be null. The footer's own items decide how they spread.
    StudioSheetScaffold(SheetScaffoldContent content, QWidget* headerAccessory, QWidget* body, QWidget* footer,
                        QWidget* parent = nullptr);
    StudioInspectorCloseButton* closeButton() const { return m_close; }
    QWidget* body() const { return m_body; }
    // Replaces the line under the title (an empty text removes it).
    void setSubtitle(const QString& subtitle);

private:
    StudioInspectorCloseButton* m_close = nullptr;
    QVBoxLayout* m_titles = nullptr;
    QWidget* m_subtitle = nullptr;
    QString m_subtitleText;
    QWidget* m_body;
};
