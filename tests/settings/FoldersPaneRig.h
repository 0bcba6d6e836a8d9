// An Indexed Folders pane over a recording backend, an application model with
// its own folder-health answers and the page model, in a window of its own;
// drives are looked for in a temporary folder standing in for the mount
// roots. Shared by the pane's tests and its pictures.
#pragma once

#include "RecordingSettingsBackend.h"
#include "support/TestSupport.h"
#include "settings/FoldersPane.h"
#include "settings/SettingsContext.h"
#include "settings/SettingsState.h"
#include "appcore/AppModel.h"
#include "appcore/FolderHealth.h"

#include <QApplication>
#include <QElapsedTimer>
#include <memory>

struct FoldersPaneRig {
    TempFolder mounts;
    FolderHealth health;
    RecordingSettingsBackend backend;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<SettingsState> state;
    std::unique_ptr<SettingsContext> context;
    std::unique_ptr<FoldersPane> pane;

    explicit FoldersPaneRig(const AppSettings& settings = {}, const IndexStatus& status = {})
    {
        model = std::make_unique<AppModel>(settings, &health);
        for (const QString& root : settings.roots + settings.codeRoots)
            health.setAnswerForTesting(root, {true, std::nullopt});
        model->setStatus(status);
        state = std::make_unique<SettingsState>(backend);
        context = std::make_unique<SettingsContext>(SettingsContext{*state, backend, *model});
    }

    FoldersPane& make()
    {
        pane = std::make_unique<FoldersPane>(*context);
        pane->setMountRoots({mounts.path()});
        pane->resize(720, 1400);
        waitForDrives();
        return *pane;
    }

    void waitForDrives()
    {
        QElapsedTimer timer;
        timer.start();
        bool landed = false;
        auto connection = QObject::connect(pane.get(), &FoldersPane::drivesDetected, [&] { landed = true; });
        while (!landed && timer.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        QObject::disconnect(connection);
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            // Rows a rebuild let go of, so lookups find only the shown ones.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return pane->findChild<T*>(QString::fromLatin1(name));
    }
};
