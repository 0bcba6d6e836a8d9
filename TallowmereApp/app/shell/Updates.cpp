// Updates: the no-feed controller.
#include "shell/Updates.h"

#include "Platform/UserDefaults.h"
#include "appcore/AppLog.h"
#include "appcore/AppModel.h"

#include <QMessageBox>

// Keeps a reference to the model, so the model must outlive this object.
Updates::Updates(AppModel& model, QObject* parent) : QObject(parent), m_model(model) {}

void Updates::start() {
    const auto suite = UserDefaults::standard().text(QStringLiteral("defaultsSuite"));
    const auto debugUpdates = UserDefaults::standard().launchArgument(QStringLiteral("debugUpdates"));
    // A run with its own defaults suite stays silent unless debugUpdates is a true boolean.
    // is_boolean() is tested before get<bool>(), so a value of another type counts as not given.
    if (suite && !suite->isEmpty() && !(debugUpdates && debugUpdates->is_boolean() && debugUpdates->get<bool>())) return;
    AppLog::shared().write(QStringLiteral("updates: no update feed configured; automatic checks disabled"));
}

bool Updates::isDevelopmentBuild() {
#ifdef NDEBUG
    // NDEBUG is the standard switch that turns assert() off, so the answer is fixed when this file
    // is compiled.
    return false;
#else
    return true;
#endif
}

QWidget* Updates::makeUnavailableAlert(QWidget* parent, bool developmentBuild) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("updatesUnavailable"));
    box->setIcon(QMessageBox::Information);
    box->setText(tr("Updates Unavailable"));
    box->setInformativeText(developmentBuild ? tr("Automatic updates are not configured for this development build.")
                                             : tr("Tallowmere is updated by your system's package manager."));
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

void Updates::checkNow(QWidget* parent) {
    QWidget* box = makeUnavailableAlert(parent);
    static_cast<QMessageBox*>(box)->exec();
    // exec() does not delete the box, and with a null parent nothing else would.
    box->deleteLater();
    m_model.setUpdateAvailable(std::nullopt);
    // The callback is a public field that a host may have emptied, and calling an empty
    // std::function throws.
    if (onSessionEnded) onSessionEnded();
}
