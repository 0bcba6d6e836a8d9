// What the first run and the permission assistant need of the running
// application: its model and model download, the folders it applies, the
// hot key's test press, the browsing window it opens on, folder access and
// the end of the first run. The shell's controller implements it. Main
// thread.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class AppModel;
class ModelDownload;
class QObject;
class QWidget;
struct ShellServices;

class OnboardingLink {
public:
    virtual ~OnboardingLink() = default;

    // The object the link lives as: work that calls the link back is
    // parented to it, so it goes when the application does.
    virtual QObject& context() = 0;
    virtual AppModel& model() = 0;
    virtual ModelDownload& download() = 0;
    // The links the shell reaches the windows through (the browsing window's).
    virtual const ShellServices& services() const = 0;
    virtual void applyFolders(const QStringList& folders, const std::optional<QStringList>& excluded,
                              const std::optional<QStringList>& types) = 0;
    // While set, a press of the hot key calls it instead of toggling the panel.
    virtual void setHotkeyTester(std::function<void()> tester) = 0;
    // Brings the application forward (as a second launch does).
    virtual void requestActivation() = 0;
    // Asks the user to make `path` readable and tests it again.
    virtual void unlockFolder(const QString& path, QWidget* window, std::function<void(bool)> completion) = 0;
    virtual void pickFolders(QWidget* window, const QString& prompt, std::function<void(const QStringList&)> then) = 0;
    // Tests the unreadable chosen folders again; whether any changed.
    virtual bool recheckUnreadableRoots() = 0;
    // The first run is over (its window closed or finished).
    virtual void onboardingClosed() = 0;

protected:
    OnboardingLink() = default;
    OnboardingLink(const OnboardingLink&) = delete;
    OnboardingLink& operator=(const OnboardingLink&) = delete;
};
