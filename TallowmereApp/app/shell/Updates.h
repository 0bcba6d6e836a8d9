// The update controller. Tallowmere is updated by the system's package
// manager, so no update feed is configured: start() says so in the log (not
// at all in a development run with its own defaults suite, unless
// "-debugUpdates YES"), and a check the user asks for explains it in an
// alert. It keeps the model's updateAvailable field, which nothing sets here.
// Main thread.
#pragma once

#include <QObject>
#include <functional>

class AppModel;
class QWidget;

class Updates : public QObject {
    Q_OBJECT
public:
    explicit Updates(AppModel& model, QObject* parent = nullptr);

    void start();
    void checkNow(QWidget* parent = nullptr);
    // The alert of checkNow() without running it (the debug hooks photograph
    // it). A release build is updated by the package manager and says so; a
    // development build says it has no updates configured.
    QWidget* makeUnavailableAlert(QWidget* parent = nullptr, bool developmentBuild = isDevelopmentBuild());
    // A build made for development (with assertions), not for release.
    static bool isDevelopmentBuild();
    bool hasFeed() const { return false; }
    std::function<void()> onSessionEnded = [] {};

private:
    AppModel& m_model;
};
