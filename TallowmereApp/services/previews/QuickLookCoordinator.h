// The one way into the preview window for the whole application: menus, key
// commands, the panel and the screens that show files call `show`, `toggle`
// or `updateIfVisible`. It remembers which file the window shows and for
// which result row (kept when the window closes), makes the window on first
// need, and before every showing pauses the inline player and asks every
// other player to stop (`pauseFloatingPlayer`, then `stopAllMediaPlayback`
// on the default notification centre).
//
// GUI thread only; one shared instance for the run, made on first use.
// Tests build their own with a fake window and notification centre.
#pragma once

#include "components/ResultRow.h"
#include "previews/QuickLookPanel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class NotificationCenter;

class QuickLookCoordinator : public QObject {
    Q_OBJECT
public:
    using PanelFactory = std::function<std::unique_ptr<QuickLookPanel>()>;

    static QuickLookCoordinator& shared();
    // `factory` makes the window when it is first needed (null: none can be
    // made, and the calls do nothing); `center` null: the default centre.
    explicit QuickLookCoordinator(PanelFactory factory, NotificationCenter* center = nullptr,
                                  QObject* parent = nullptr);
    ~QuickLookCoordinator() override;

    const std::optional<QString>& currentURL() const { return m_currentURL; }
    const std::optional<ResultRow>& currentRow() const { return m_currentRow; }
    // Names what the next `showPanel` shows.
    void setCurrent(const std::optional<QString>& url, const std::optional<ResultRow>& row);

    // Opens the window on `url`, or closes it when it already shows `url`.
    void toggle(const QString& url, const std::optional<ResultRow>& row);
    // Retargets the window only while it is on screen; never makes it.
    void updateIfVisible(const QString& url, const std::optional<ResultRow>& row);
    // Opens (or retargets) the window on the row's file whatever its state.
    void show(const ResultRow& row);
    // Shows the window for `currentURL`; nothing without one.
    void showPanel(const std::optional<ResultRow>& row);
    void closePanel();

    bool hasPanel() const { return m_panel != nullptr; }
    bool isVisible() const { return m_panel && m_panel->isVisible(); }
    QuickLookPanel* panel() const { return m_panel.get(); }

    // What the window previews: one item, `currentURL`, whatever the index.
    int numberOfPreviewItems() const { return m_currentURL ? 1 : 0; }
    std::optional<QString> previewItem(int index) const;

    // The window the preview window previews for: the browsing window takes
    // it while it is active, so keys pressed over the preview still reach
    // that window's commands. None: no window claims it.
    QObject* dataSource() const { return m_dataSource; }
    void setDataSource(QObject* source) { m_dataSource = source; }

    // Pauses the application's inline media player; the shared coordinator's
    // pauses the shared player when there is one.
    std::function<void()> pauseInlinePlayback;

Q_SIGNALS:
    // The file the window is about to show, for windows that keep their own
    // preview item.
    void previewURLChanged(const QString& url);

private:
    QuickLookPanel* ensurePanel();

    PanelFactory m_factory;
    NotificationCenter* m_center;
    std::unique_ptr<QuickLookPanel> m_panel;
    std::optional<QString> m_currentURL;
    std::optional<ResultRow> m_currentRow;
    QPointer<QObject> m_dataSource;
};
