// How files come onto the moment studio's stage: dropped files are sorted
// into media and the rest, each media file is read once (it must exist, state
// a playing time above zero and hold a video or an audio stream), every good
// file becomes a clip of its whole length appended to the stage, and one
// toast says how many were staged and skipped. Sorting and reading run on
// the thread pool, one file after another; the stage changes on the GUI
// thread. Two stagings started close together each append their own clips
// when they finish. GUI thread.
#pragma once

#include "media/MomentStudioMath.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class MomentStudioState;

class MomentStudioStaging : public QObject {
    Q_OBJECT
public:
    using Toast = std::function<void(const MomentStudioMath::StudioToastFeedback&)>;
    // The clip of one file, or none when it cannot be staged. Pool thread.
    using Reader = std::function<std::optional<TimelineClip>(const QUrl& url)>;
    static std::optional<TimelineClip> readClip(const QUrl& url);

    // `toast` null: the application's toast presenter.
    MomentStudioStaging(MomentStudioState& state, Toast toast = nullptr, QObject* parent = nullptr);

    void setReader(Reader reader) { m_reader = std::move(reader); }

    // Dropped files: the folders and files that are not audio or video are refused by name.
    void handleDroppedURLs(const QList<QUrl>& urls);
    // Files to stage (from the open dialog, or the media of a drop) and the names refused on drop.
    void addMediaURLs(const QList<QUrl>& urls, const QStringList& rejectedOnDrop = {});

    int running() const { return m_running; }

Q_SIGNALS:
    // A staging has ended (its clips appended, its toast shown).
    void finished();

private:
    void show(const std::optional<MomentStudioMath::StudioToastFeedback>& feedback);

    MomentStudioState& m_state;
    Toast m_toast;
    Reader m_reader;
    int m_running = 0;
};
