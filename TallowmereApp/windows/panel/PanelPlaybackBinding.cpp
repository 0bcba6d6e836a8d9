// PanelPlaybackBinding: see PanelPlaybackBinding.h.
#include "panel/PanelPlaybackBinding.h"

#include "panel/SearchPanelController.h"
#include "playback/PreviewPlayback.h"
#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <memory>

namespace PanelPlaybackBinding {

namespace {
// Keeps the notification observer for as long as its owner lives.
class RevealObserver : public QObject {
public:
    using QObject::QObject;
    // Set by attach only after this object exists, since the handler it registers needs a guard on
    // this object first.
    ObserverToken token;
};
} // namespace

// Pushes the player's state into the panel: player signals lead to a redraw, and a changed playing
// row also leads to a window resize. The controller pulls the current row through the callback set
// first, so it reads the player afresh at each call. The connections use `owner` as context and
// the reveal observer is its child, so both end with it. The panel is held weakly, because nothing
// here ties its life to `owner`.
void attach(SearchPanelController& controller, QObject* owner, std::function<void()> redraw)
{
    PreviewPlayback& playback = PreviewPlayback::shared();
    controller.setPlayingRow([] { return PreviewPlayback::shared().currentRow(); });

    QPointer<SearchPanelController> panel(&controller);
    // Shared so that the stored id survives between signals. It starts from the row playing now,
    // so attaching in mid-playback doesn't count as a change.
    auto lastID = std::make_shared<std::optional<QString>>(
        playback.currentRow() ? std::optional<QString>(playback.currentRow()->id) : std::nullopt);
    QObject::connect(&playback, &PreviewPlayback::currentRowChanged, owner, [panel, lastID, redraw] {
        const auto& row = PreviewPlayback::shared().currentRow();
        const std::optional<QString> id = row ? std::optional<QString>(row->id) : std::nullopt;
        if (redraw) redraw();
        // The same id again, for example "a" then "a", redraws but doesn't resize; "a" then no row
        // does both.
        if (id == *lastID) return;
        *lastID = id;
        // The now-playing bar comes or goes with the playing row.
        if (panel) panel->resizeWindow(true);
    });
    for (auto signal : {&PreviewPlayback::ownerChanged, &PreviewPlayback::playbackErrorChanged}) {
        QObject::connect(&playback, signal, owner, [redraw] {
            if (redraw) redraw();
        });
    }
    QObject::connect(&playback, &PreviewPlayback::isPlayingChanged, owner, [redraw](bool) {
        if (redraw) redraw();
    });

    auto* reveal = new RevealObserver(owner);
    QPointer<RevealObserver> guard(reveal);
    reveal->token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::revealMediaPreview, [panel, guard](const QString&, const NotificationCenter::Payload& payload) {
            const QVariant object = payload.value(CoreNotifications::objectKey);
            // A payload without a result row is ignored.
            if (!object.canConvert<ResultRow>()) return;
            const ResultRow row = object.value<ResultRow>();
            auto select = [panel, row] {
                if (panel) panel->select(row);
            };
            // Selecting must happen on the guard's thread. A notification posted from elsewhere is
            // queued there, and the queued call is dropped if the guard dies first.
            if (guard && QThread::currentThread() == guard->thread())
                select();
            else if (guard)
                QMetaObject::invokeMethod(guard, select, Qt::QueuedConnection);
        });
}

} // namespace PanelPlaybackBinding
