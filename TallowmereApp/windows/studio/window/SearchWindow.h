// The browsing window itself: a top-level window titled "Tallow Studio"
// around the root view, with its own view state and the context its pieces
// share. It keeps the size limits, tells its controller about full screen,
// frame changes and closing, and answers the preview window for the file
// it previews (`previewURL`, written by QuickLookCoordinator before each
// showing). While it is active it is the preview window's source, so keys
// pressed in the preview window still reach this window's commands.
// Deleted when closed. Main thread.
#pragma once

#include "studio/window/StudioWindowContext.h"

#include <QWidget>
#include <memory>
#include <optional>

class SearchWindowView;
class StudioWindowState;

class SearchWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int initialWidth = 1140;
    static constexpr int initialHeight = 740;
    static constexpr int minimumWidth = 880;
    static constexpr int minimumHeight = 560;

    SearchWindow(SearchModel& search, AppModel& model, StudioAppLink& app, UserDefaults& defaults,
                 QWidget* parent = nullptr);
    ~SearchWindow() override;

    StudioWindowContext& context() { return *m_context; }
    StudioWindowState& state() { return *m_state; }
    SearchWindowView* rootView() const { return m_root; }

    // The file this window previews, for the preview window.
    const std::optional<QString>& previewURL() const { return m_previewURL; }
    void setPreviewURL(const std::optional<QString>& url) { m_previewURL = url; }
    // The preview window's items: `previewURL`, else the coordinator's
    // current file; one item or none, the same one for any index.
    int numberOfPreviewItems() const;
    std::optional<QString> previewItem(int index) const;

    // A size no smaller than the minimum.
    static QSize constrained(const QSize& proposed);

Q_SIGNALS:
    // The window is closing; it is deleted after.
    void closing();
    void fullScreenChanged(bool fullScreen);
    // Moved or resized by the user or the window manager.
    void frameChanged();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takePreviewControl();
    void releasePreviewControl();

    std::unique_ptr<StudioWindowState> m_state;
    std::unique_ptr<StudioWindowContext> m_context;
    SearchWindowView* m_root = nullptr;
    std::optional<QString> m_previewURL;
    bool m_closing = false;
};
