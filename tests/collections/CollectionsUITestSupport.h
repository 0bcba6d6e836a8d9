// Shared by the collections drawer tests: a file picker that answers from a
// queue, an exporter whose clips the test finishes by hand, and the drawer
// services over a StoreFixture.
#pragma once

#include "collections/ClipExporter.h"
#include "collections/CollectionExports.h"
#include "collections/CollectionsDrawerModel.h"
#include "collections/CollectionsTestSupport.h"
#include "collections/FilePicker.h"

#include <deque>
#include <memory>
#include <vector>

// All three kinds of dialog draw on one queue, so answers go out in the order the dialogs open,
// whatever each one asks for. With a folder queued before a file, a chooseFile that comes first
// receives the folder.
struct QueuedFilePicker : FilePicker {
    std::deque<std::optional<QString>> answers;
    std::vector<FilePickerRequest> asked;
    std::optional<QString> next(const FilePickerRequest& request) {
        asked.push_back(request);
        // An empty queue answers like a queued nullopt. The request is already in asked by then,
        // so asked also counts the dialogs that got no answer.
        if (answers.empty()) return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> chooseFile(const FilePickerRequest& r) override { return next(r); }
    std::optional<QString> chooseFolder(const FilePickerRequest& r) override { return next(r); }
    std::optional<QString> chooseSaveLocation(const FilePickerRequest& r) override { return next(r); }
};

// Every clip waits until the test calls finish(); cancel answers at once.
struct ManualExports {
    struct Clip {
        QString source, destination;
        double start = 0, end = 0;
        // Doubles as the running mark: it is emptied once the clip has been answered, so no clip
        // is answered twice.
        std::function<void(const ClipExportResult&)> done;
        bool cancelled = false;
    };
    // Shared with the exporters, so a clip can still be inspected after its exporter is gone.
    std::vector<std::shared_ptr<Clip>> clips;

    struct Exporter : ClipExporter {
        // Not owned: the ManualExports must stay in place for as long as its exporters may start
        // clips.
        ManualExports* owner;
        std::shared_ptr<Clip> clip;
        explicit Exporter(ManualExports* o) : owner(o) {}
        void exportSegment(const QString& source, double start, double end, const QString& destination,
                           std::function<void(const ClipExportResult&)> done) override {
            clip = std::make_shared<Clip>(Clip{source, destination, start, end, std::move(done), false});
            owner->clips.push_back(clip);
        }
        void cancel() override {
            if (!clip || clip->cancelled || !clip->done) return;
            clip->cancelled = true;
            // Emptied before the call, so a callback that calls cancel() or finish() again cannot
            // reach this clip. The local copy also keeps the callback alive if it destroys the
            // exporter.
            auto done = std::exchange(clip->done, nullptr);
            done({ClipExportResult::Status::cancelled, {}, {}});
        }
    };
    std::function<std::unique_ptr<ClipExporter>()> factory() {
        return [this] { return std::make_unique<Exporter>(this); };
    }
    // Finishes the newest clip still running.
    void finish(ClipExportResult::Status status, const QString& message = {}) {
        // With clips A, B and C where C is already answered, this finishes B. With none running it
        // does nothing.
        for (auto it = clips.rbegin(); it != clips.rend(); ++it)
            if ((*it)->done) {
                auto done = std::exchange((*it)->done, nullptr);
                done({status, (*it)->destination, message});
                // The callback may have started another clip, and that push_back invalidates the
                // iterator, so the loop must not go on.
                return;
            }
    }
};

struct DrawerFixture : StoreFixture {
    QueuedFilePicker picker;
    QStringList told;  // every toast message, shown or only announced
    DrawerFixture() {
        // The base constructor has already opened the store, so whatever was announced during that
        // is not in told.
        QObject::connect(&toasts, &ToastManager::announced, [this](const QString& message) { told << message; });
    }
    CollectionsDrawerServices drawerServices() {
        CollectionsDrawerServices s;
        // Points at the store of this moment. reopen() destroys it, so services taken earlier must
        // be fetched again.
        s.store = store.get();
        s.shield = shield.get();
        s.toasts = &toasts;
        s.picker = &picker;
        return s;
    }
    CollectionItem item(const QString& path, const QString& kind, std::optional<double> moment = std::nullopt,
                        std::optional<double> end = std::nullopt) {
        CollectionItem made;
        made.id = QUuid::createUuid();
        made.filePath = path;
        made.fileName = QFileInfo(path).fileName();
        made.kind = kind;
        made.moment = moment;
        made.momentEnd = end;
        return made;
    }
    // Appends entries to a collection as they are, without the store's rules.
    void put(const QUuid& id, const std::vector<CollectionItem>& items) {
        // Edits a copy and hands the whole list back. An id that matches no collection adds
        // nothing.
        std::vector<ProjectCollection> all = store->collections();
        for (ProjectCollection& c : all)
            if (c.id == id) c.items.insert(c.items.end(), items.begin(), items.end());
        store->setCollections(all);
    }
    QString toastText() const { return toasts.currentToast() ? toasts.currentToast()->message : QString(); }
};
