// A browsing window model on the scripted engine over a scratch folder of
// real files, for the file-action tests: rows made from those files, the
// toasts as they are announced, and a wait for the actions that finish on a
// worker thread. The shared stores (the Trash too) live in the scratch data
// folder the test program sets up.
#pragma once

#include "panel/PanelFakes.h"
#include "searchstate/SearchModel.h"

#include "Platform/UserDefaults.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class StudioActionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrivacyShieldStore::shared().setIsActive(false);
        defaults = std::make_unique<UserDefaults>(QStringLiteral("studio-actions"), dir.file(QStringLiteral("prefs")));
        model = std::make_unique<SearchModel>(engine, clock, *defaults);
        QObject::connect(&ToastManager::shared(), &ToastManager::announced, model.get(),
                         [this](const QString& message) {
                             toasts << message;
                             const auto& current = ToastManager::shared().currentToast();
                             icons << (current && current->message == message ? current->icon : QString());
                         });
    }

    void TearDown() override
    {
        // Leave no undo batch behind for the next test, while its files still exist.
        FileOperationManager& files = FileOperationManager::shared();
        for (int i = 0; i < 2 * FileOperationManager::maxUndoHistory && files.canUndo(); ++i) {
            bool done = false;
            if (files.canUndoTrash()) files.undoLastTrashAsync([&](RestoreOutcome) { done = true; });
            else files.undoLastMoveAsync([&](RestoreOutcome) { done = true; });
            waitFor([&] { return done; });
        }
        PrivacyShieldStore::shared().setIsActive(false);
        model.reset();
    }

    // Spins the event loop until `condition` holds (generous for a loaded machine).
    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000)
    {
        QDeadlineTimer deadline(milliseconds);
        while (!condition()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Waits for the next toast and gives it.
    QString nextToast()
    {
        const qsizetype before = toasts.size();
        EXPECT_TRUE(waitFor([&] { return toasts.size() > before; })) << "no toast came";
        return toasts.size() > before ? toasts.back() : QString();
    }

    QString file(const QString& name, const QByteArray& content = "x")
    {
        const QString path = dir.file(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    static ResultRow rowFor(const QString& path, FileKind kind = FileKind::doc, const QString& id = {})
    {
        ResultRow row;
        row.url = path;
        row.id = id.isEmpty() ? path : id;
        row.name = QFileInfo(path).fileName();
        row.folder = QFileInfo(path).absolutePath();
        row.kind = kind;
        return row;
    }

    // Shows `rows` as the ranked results and selects the ones with `selected` ids.
    void show(const std::vector<ResultRow>& rows, const QSet<QString>& selected)
    {
        ResultSet results;
        results.ranked = rows;
        model->setResults(results);
        model->setHasResults(true);
        model->setSelectedIDs(selected);
    }

    static QString text(const char* key, std::initializer_list<StringTable::Argument> arguments = {})
    {
        return StringTable::formatted(QString::fromUtf8(key), arguments);
    }

    TempFolder dir;
    FakeEngine engine;
    FakeClock clock;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<SearchModel> model;
    QStringList toasts;
    QStringList icons;
};
