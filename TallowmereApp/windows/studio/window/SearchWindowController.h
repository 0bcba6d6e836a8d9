// Owns the one browsing window of the application: builds it on the first
// show, opens it with a query, a kind or a picture, keeps its size limits and
// frame, routes its keys to the key commands and closes it cleanly. The
// window's model lives as long as the controller. Main thread.
//
// While the window is open an application event filter watches key presses
// and shortcut overrides meant for the window (or for the preview window
// while it previews for this one) and hands them to StudioKeyCommands, and
// watches clicks: a click into the search field keeps it, a click elsewhere
// in the window ends editing in the field.
#pragma once

#include "components/ResultSet.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class AppModel;
class QKeyEvent;
class SearchModel;
class SearchWindow;
class StudioAppLink;
class StudioKeyCommands;
class StudioKeyEnvironment;
class UserDefaults;

class SearchWindowController : public QObject {
    Q_OBJECT
public:
    // The defaults key of the saved window frame.
    static inline const QString frameKey = QStringLiteral("TallowmereSearchWindow");

    // `defaults` keeps the window's frame (and reaches the window's pieces).
    SearchWindowController(SearchModel& search, AppModel& model, StudioAppLink& app, UserDefaults& defaults,
                           QObject* parent = nullptr);
    ~SearchWindowController() override;

    SearchModel& search() { return m_search; }
    // None before the first show and after each close.
    SearchWindow* window() const;
    bool isWindowVisible() const;
    // The full page on screen (a cleaner, the organizer, the private
    // collection); null while the window browses files or is closed.
    QWidget* fullPageOnScreen() const;

    // Opens the window. A query (even an empty one) or a picture starts a
    // search in the whole library, limited to `kind` when one is given.
    void show(const std::optional<QString>& query = std::nullopt,
              const std::optional<ResultGroupKind>& kind = std::nullopt,
              const std::optional<QImage>& queryImage = std::nullopt);
    void toggleQuickLook();
    void focusSearchField();
    void updateQuickLook();
    // Closes the window (as its close button does).
    void close();

    // Whether the frame is saved and restored (not in a defaults-suite run).
    bool savesFrame() const { return m_savesFrame; }
    void setSavesFrame(bool saves) { m_savesFrame = saves; }

    // Focus inside the window, for the key commands.
    bool isFocusedOnSearchField() const;
    bool isFocusedOnTextEditor() const;
    bool isComposing() const { return m_composing; }
    void clearFocus();

    // The key commands; `environment` replaces what they reach outside
    // the model (tests); null: the application's services.
    StudioKeyCommands& keyCommands() { return *m_keys; }
    void setKeyEnvironment(StudioKeyEnvironment* environment);
    bool hasEventFilter() const { return m_filterInstalled; }

Q_SIGNALS:
    void windowCreated(SearchWindow* window);
    void windowClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchWindow* makeWindow();
    void restoreFrame(SearchWindow& window);
    void saveFrame();
    void installKeyMonitor();
    void removeKeyMonitor();
    void windowWillClose();
    bool isForThisWindow(QWidget* receiver) const;
    bool handleKey(QObject* watched, QEvent* event);
    void handleClick(QWidget* receiver, QEvent* event);
    void showInQuickLook(const QString& url, const std::optional<ResultRow>& row);

    SearchModel& m_search;
    AppModel& m_model;
    StudioAppLink& m_app;
    UserDefaults& m_defaults;
    QPointer<SearchWindow> m_window;
    std::unique_ptr<StudioKeyEnvironment> m_services;
    StudioKeyEnvironment* m_environment = nullptr;
    std::unique_ptr<StudioKeyCommands> m_keys;
    QTimer m_frameSave;
    bool m_savesFrame = true;
    bool m_filterInstalled = false;
    bool m_composing = false;
};
