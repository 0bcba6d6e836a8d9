/*
 * Keeps the studio's staged clips, the live trim of the active one, its player and the export
 * settings, and announces changes through emitField. The live start and end are separate from the
 * times stored in the clip; syncActiveClipTimes copies them back and must run before another clip
 * becomes active or the list is copied for editing. Selecting a clip drops the old player, shows
 * the stored times and loads a new player, whose real duration then corrects the trim in
 * playerLoaded. Moving, removing, adding or clearing clips discards the last reel artifact.
 */
#include "media/MomentStudioState.h"

#include "documents/FCPXMLExporter.h"
#include "media/VideoExporter.h"
#include "Platform/StringTable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

namespace BatchAssemblyModes {
const QList<BatchAssemblyMode>& all()
{
    static const QList<BatchAssemblyMode> modes{BatchAssemblyMode::individual, BatchAssemblyMode::stitchedReel};
    return modes;
}
QString rawValue(BatchAssemblyMode mode)
{
    // Any mode other than individual gets the reel's text, so a further mode needs its own branch
    // here, or fromRawValue could not tell the two apart.
    return mode == BatchAssemblyMode::individual ? QStringLiteral("Individual") : QStringLiteral("Highlight Reel");
}
std::optional<BatchAssemblyMode> fromRawValue(const QString& raw)
{
    // Searches through rawValue, so both directions share one set of strings. The match is exact:
    // "individual" in lower case gives none.
    for (BatchAssemblyMode mode : all())
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}
} // namespace BatchAssemblyModes

using MomentStudioMath::formatTimecode;

MomentStudioState::MomentStudioState(QObject* parent)
    : QObject(parent), m_exportDestination(defaultExportDestination()), m_exporter(std::make_unique<VideoExporter>())
{
    // The exporter owns the status; its signal is passed on as a field change, so listeners need
    // to watch only this object.
    connect(m_exporter.get(), &VideoExporter::statusChanged, this, [this] { emitField(Field::exportStatus); });
}

MomentStudioState::~MomentStudioState()
{
    // Calls cleanup() directly rather than dropPlayer(), so no activePlayer signal goes out while
    // this object is being destroyed.
    if (m_activePlayer) m_activePlayer->cleanup();
}

// Writes and announces only a real change, and returns whether there was one so that callers can
// skip follow-up work. The value is stored before the signal, so a listener that reads the state
// back sees the new one.
template <typename T>
bool MomentStudioState::assign(T& slot, const T& value, Field field)
{
    if (slot == value) return false;
    slot = value;
    emitField(field);
    return true;
}

QString MomentStudioState::defaultExportDestination()
{
    const QStringList movies = QStandardPaths::standardLocations(QStandardPaths::MoviesLocation);
    // Falls back to the temporary folder when the platform names no movies folder or gives an
    // empty path.
    if (!movies.isEmpty() && !movies.front().isEmpty()) return movies.front();
    return QDir::tempPath();
}

// ---- Lifecycle ----------------------------------------------------------------

QList<TimelineClip> MomentStudioState::clipsForRows(const std::vector<ResultRow>& rows)
{
    std::vector<const ResultRow*> taken;
    for (const ResultRow& row : rows)
        if (row.kind == FileKind::audio || row.kind == FileKind::video) taken.push_back(&row);
    // With no audio or video row at all, every row is taken, so the result is empty only when the
    // input is.
    if (taken.empty())
        for (const ResultRow& row : rows) taken.push_back(&row);
    QList<TimelineClip> clips;
    for (const ResultRow* row : taken) {
        // A missing, non-finite or negative start becomes 0. Without a usable end after the start
        // the clip runs 5 s: a start of 12 alone gives 12 to 17. An end that lies too close is
        // pushed out to 0.1 s: 12 to 12.04 becomes 12 to 12.1.
        double start = row->loc && std::isfinite(*row->loc) ? *row->loc : 0.0;
        if (start < 0) start = 0;
        double end = start + 5.0;
        if (row->locEnd && std::isfinite(*row->locEnd) && *row->locEnd > start) end = std::max(*row->locEnd, start + 0.1);
        clips.push_back(TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(row->url), row->name, start, end,
                                     row->excerpt ? row->excerpt : std::optional<QString>(row->name)));
    }
    return clips;
}

void MomentStudioState::loadInitialRowsIfNeeded()
{
    // Clips already on the stage win over the initial rows. The rows are not used up here, so a
    // call on an emptied stage would load them again.
    if (!m_stagedClips.isEmpty() || m_initialRows.empty()) return;
    setStagedClips(clipsForRows(m_initialRows));
    // No sync of a previous clip: the stage was empty, so the live trim belongs to none.
    if (!m_stagedClips.isEmpty()) selectClip(0, false);
}

void MomentStudioState::pageDisappeared()
{
    // Leaving the page stops the export and the player, but the staged clips and their trims stay
    // as they are.
    m_pageShown = false;
    m_exporter->cancel();
    dropPlayer();
}

// ---- Staged clips ---------------------------------------------------------------

std::optional<TimelineClip> MomentStudioState::activeClip() const
{
    // The index alone proves nothing, since it is 0 on an empty stage; callers must handle the
    // empty result.
    if (m_activeClipIndex < 0 || m_activeClipIndex >= m_stagedClips.size()) return std::nullopt;
    return m_stagedClips[m_activeClipIndex];
}

bool MomentStudioState::isActiveAudioOnly() const
{
    // A player that is ready answers from the loaded media. Until then, or without a player, the
    // answer comes from the file's URL.
    if (m_activePlayer && m_activePlayer->isReady()) return m_activePlayer->isAudioOnly();
    if (const auto clip = activeClip()) return FCPXMLExporter::isAudioOnly(clip->fileURL);
    return false;
}

bool MomentStudioState::hasAnyVideoClip() const
{
    for (const TimelineClip& clip : m_stagedClips)
        if (!FCPXMLExporter::isAudioOnly(clip.fileURL)) return true;
    return false;
}

// Describes the clips as result rows, using their stored times; the live trim of the active clip
// shows up only after syncActiveClipTimes. Two clips cut from the same file get the same row id,
// because the id is the path.
std::vector<ResultRow> MomentStudioState::stagedRows() const
{
    std::vector<ResultRow> rows;
    for (const TimelineClip& clip : m_stagedClips) {
        const QString path = clip.fileURL.toLocalFile();
        const QFileInfo info(path);
        ResultRow row;
        row.id = path;
        row.url = path;
        row.name = info.fileName();
        row.folder = ResultRow::tildeFolder(path);
        row.kind = FCPXMLExporter::isAudioOnly(clip.fileURL) ? FileKind::audio : FileKind::video;
        row.segment = SegmentKind::name;
        row.segmentID = 0;
        row.loc = clip.startTime;
        row.locEnd = clip.endTime;
        row.excerpt = clip.name;
        row.matchedMeaning = true;
        const bool readable = info.exists();
        const QDateTime modified = readable ? info.lastModified() : QDateTime();
        // Seconds since the epoch with a fraction, so 1500 ms becomes 1.5. A file that is gone
        // gets the current time and, below, a size of 0.
        row.modified = modified.isValid() ? double(modified.toMSecsSinceEpoch()) / 1000.0
                                          : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        row.size = readable ? info.size() : 0;
        rows.push_back(row);
    }
    return rows;
}

// Builds a row for one file and range without needing a staged clip. The kind is set to video
// whatever the path is, and the range is taken over unchecked.
ResultRow MomentStudioState::handOffRow(const QString& path, double start, double end)
{
    const QFileInfo info(path);
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = info.fileName();
    row.folder = ResultRow::tildeFolder(path);
    row.kind = FileKind::video;
    row.segment = SegmentKind::name;
    row.loc = start;
    row.locEnd = end;
    row.matchedMeaning = true;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    row.modified = modified.isValid() ? double(modified.toMSecsSinceEpoch()) / 1000.0
                                      : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    row.size = info.exists() ? info.size() : 0;
    return row;
}

void MomentStudioState::setStagedClips(QList<TimelineClip> clips)
{
    // The old count must be read before the move below. Changed clips in a list of equal length
    // announce themselves but leave the index and player alone.
    const qsizetype before = m_stagedClips.size();
    if (m_stagedClips == clips) return;
    m_stagedClips = std::move(clips);
    emitField(Field::stagedClips);
    if (m_stagedClips.size() != before) handleStagedCountChanged();
}

void MomentStudioState::handleStagedCountChanged()
{
    const int count = int(m_stagedClips.size());
    // Keeps the index in range after the list shrinks: index 4 with 3 clips left becomes 2, and an
    // empty stage gives 0. Only the index moves here; loading the clip it now points at is left to
    // the caller.
    if (m_activeClipIndex >= count) setActiveIndex(count > 0 ? count - 1 : 0);
    if (count == 0) dropPlayer();
}

void MomentStudioState::setActiveIndex(int index)
{
    assign(m_activeClipIndex, index, Field::activeClipIndex);
}

// Makes a clip the active one and rebuilds the live trim from its stored times. Pass false for
// syncPrevious when the live trim belongs to no clip still on the stage, or it would be written
// into whichever clip now sits at the active index.
void MomentStudioState::selectClip(int index, bool syncPrevious)
{
    if (index < 0 || index >= m_stagedClips.size()) return;
    // The clip already in the player: its live trim is kept (written back),
    // and the player goes on, rather than being dropped for good.
    if (index == m_activeClipIndex && m_activePlayer && m_playerClipID == m_stagedClips[index].id) {
        if (syncPrevious) syncActiveClipTimes();
        return;
    }
    // Must come before the index changes, since the sync writes to the clip at m_activeClipIndex.
    if (syncPrevious) syncActiveClipTimes();
    dropPlayer();
    setActiveIndex(index);
    const TimelineClip& clip = m_stagedClips[index];
    // Copied out first, because each setter below emits and a listener might change the list that
    // the reference points into.
    const double start = clip.startTime;
    const double end = clip.endTime;
    setStartTime(start);
    setEndTime(end);
    setCurrentTime(start);
    setTotalDuration(end <= 1 ? 1 : end);
    assign(m_startInputText, formatTimecode(start), Field::startInputText);
    assign(m_endInputText, formatTimecode(end), Field::endInputText);
    setSpeechBoundaries({});
    setNotice(std::nullopt);
    ensurePlayerForActiveClip();
}

void MomentStudioState::moveClip(int index, int offset)
{
    const int target = index + offset;
    const int count = int(m_stagedClips.size());
    if (index < 0 || index >= count || target < 0 || target >= count) return;
    // Runs before the list is copied below; otherwise the copy would carry the old trim and
    // overwrite the live one.
    syncActiveClipTimes();
    setLastReelArtifact(std::nullopt);
    const auto active = activeClip();
    QList<TimelineClip> clips = m_stagedClips;
    // Exchanges the two clips rather than shifting those between them: offset 2 on A, B, C gives
    // C, B, A.
    clips.swapItemsAt(index, target);
    setStagedClips(clips);
    // The selection follows the clip's id, not its position. Swapping clips 0 and 1 while 0 is
    // active makes 1 the active index, and the player keeps running.
    if (active)
        for (int i = 0; i < m_stagedClips.size(); ++i)
            if (m_stagedClips[i].id == active->id) {
                setActiveIndex(i);
                break;
            }
}

void MomentStudioState::removeClip(int index)
{
    if (index < 0 || index >= m_stagedClips.size()) return;
    // The live trim is worth saving only if the active clip survives. This has to precede the copy
    // of the list below.
    if (index != m_activeClipIndex) syncActiveClipTimes();
    const int previous = m_activeClipIndex;
    const QUuid id = m_stagedClips[index].id;
    QList<TimelineClip> clips = m_stagedClips;
    clips.removeAt(index);
    // Thumbnails and artifacts are keyed by clip id, so the removed clip's entries go with it, and
    // a signal is sent only if there was one.
    if (m_clipThumbnails.remove(id)) emitField(Field::clipThumbnails);
    if (m_exportedClipArtifacts.remove(id)) emitField(Field::exportedClipArtifacts);
    setLastReelArtifact(std::nullopt);
    // The index is settled before the count changes, so that the count's own
    // rule (keep the index in range) finds nothing to do.
    const int n = int(clips.size());
    if (n == 0) {
        setStagedClips(clips);
        setEmptyTrimState();
        return;
    }
    // A clip before the active one went, so the active clip slides down: removing 1 while 3 is
    // active gives 2. The index is written silently first, so listeners to the list change already
    // see it matching, and is announced afterwards.
    if (index < previous) {
        m_activeClipIndex = previous - 1;
        setStagedClips(clips);
        emitField(Field::activeClipIndex);
    } else if (index > previous) {
        // Removing a later clip does not shift the active one, so its index and player stay and no
        // index signal is needed.
        m_activeClipIndex = std::min(previous, n - 1);
        setStagedClips(clips);
    } else {
        // The active clip itself went. Its successor takes the same position, or the new last clip
        // if there is none: removing 2 of 0 to 2 selects 1. No sync, as the live trim belonged to
        // the removed clip.
        setStagedClips(clips);
        selectClip(std::min(index, n - 1), false);
    }
}

void MomentStudioState::clearAllStagedClips()
{
    // The player goes first, so it does not outlive the clip it was made for.
    dropPlayer();
    setStagedClips({});
    if (!m_clipThumbnails.isEmpty()) {
        m_clipThumbnails.clear();
        emitField(Field::clipThumbnails);
    }
    if (!m_exportedClipArtifacts.isEmpty()) {
        m_exportedClipArtifacts.clear();
        emitField(Field::exportedClipArtifacts);
    }
    setLastReelArtifact(std::nullopt);
    setLastExportedURL(std::nullopt);
    setEmptyTrimState();
}

void MomentStudioState::appendStagedClips(const QList<TimelineClip>& clips)
{
    // Returning early keeps the last reel artifact when a staging produced no clips.
    if (clips.isEmpty()) return;
    const bool wasEmpty = m_stagedClips.isEmpty();
    setStagedClips(m_stagedClips + clips);
    setLastReelArtifact(std::nullopt);
    // Only the first clips on an empty stage select one; later additions leave the selection, live
    // trim and player untouched.
    if (wasEmpty) selectClip(0, false);
}

// Puts the trim controls into their state for an empty stage: a range of 0 to 5 s, with the texts
// written to match.
void MomentStudioState::setEmptyTrimState()
{
    dropPlayer();
    setActiveIndex(0);
    setStartTime(0);
    setEndTime(5);
    setCurrentTime(0);
    setTotalDuration(5);
    assign(m_startInputText, QStringLiteral("0:00.0"), Field::startInputText);
    assign(m_endInputText, QStringLiteral("0:05.0"), Field::endInputText);
    setSpeechBoundaries({});
    setNotice(std::nullopt);
}

void MomentStudioState::syncActiveClipTimes()
{
    if (m_activeClipIndex < 0 || m_activeClipIndex >= m_stagedClips.size()) return;
    // Edits the stored clip in place. The count stays the same, so setStagedClips and its count
    // rule are not needed, but the list change must still be announced.
    TimelineClip& clip = m_stagedClips[m_activeClipIndex];
    if (clip.startTime == m_startTime && clip.endTime == m_endTime) return;
    clip.startTime = m_startTime;
    clip.endTime = m_endTime;
    emitField(Field::stagedClips);
}

void MomentStudioState::storeThumbnail(const QUuid& clipID, const QImage& picture)
{
    if (picture.isNull()) return;
    // A picture may be delivered after its clip was removed; storing it would leave an entry that
    // no later removeClip clears.
    const bool staged = std::any_of(m_stagedClips.begin(), m_stagedClips.end(),
                                    [&](const TimelineClip& clip) { return clip.id == clipID; });
    if (!staged) return;
    m_clipThumbnails.insert(clipID, picture);
    emitField(Field::clipThumbnails);
}

void MomentStudioState::hoverEntered(const QUuid& clipID)
{
    assign(m_hoveredClipID, std::optional<QUuid>(clipID), Field::hoveredClipID);
}

void MomentStudioState::hoverLeft(const QUuid& clipID)
{
    // Leaving clears the hover only if it is still on this clip. If entering B is reported before
    // leaving A, B stays hovered.
    if (m_hoveredClipID == clipID) assign(m_hoveredClipID, std::optional<QUuid>(), Field::hoveredClipID);
}

// ---- Player -----------------------------------------------------------------------

void MomentStudioState::dropPlayer()
{
    // Resets the id even when there is no player, so the id never names a clip without one.
    m_playerClipID.reset();
    if (!m_activePlayer) return;
    // The member is emptied and the signals are cut before cleanup(), so nothing cleanup()
    // triggers can reach this object through the old player.
    std::unique_ptr<MomentStudioPlayer> player = std::move(m_activePlayer);
    player->disconnect(this);
    player->cleanup();
    // It may be the one whose signal brought us here.
    player.release()->deleteLater();
    emitField(Field::activePlayer);
}

void MomentStudioState::ensurePlayerForActiveClip()
{
    const auto clip = activeClip();
    // The same clip keeps its player, even if its index changed.
    if (clip && m_activePlayer && m_playerClipID == clip->id) return;
    dropPlayer();
    if (clip && m_playerFactory) loadActiveClipIntoPlayer();
}

void MomentStudioState::loadActiveClipIntoPlayer()
{
    const auto clip = activeClip();
    if (!clip) return;
    // The factory must be set, which ensurePlayerForActiveClip checks before calling. It may
    // return null, and the clip then stays active without a player.
    std::unique_ptr<MomentStudioPlayer> made = m_playerFactory(clip->fileURL);
    if (!made) return;
    made->setLooping(m_isLooping);
    made->setMuted(m_isMuted);
    MomentStudioPlayer* player = made.get();
    // The player and its clip id are set before the connections and setup(), because playerLoaded
    // and the handlers compare against them.
    m_activePlayer = std::move(made);
    m_playerClipID = clip->id;
    connect(player, &MomentStudioPlayer::currentTimeChanged, this, [this, player](double seconds) {
        if (player == m_activePlayer.get()) playerTimeChanged(seconds);
    });
    connect(player, &MomentStudioPlayer::stateChanged, this, [this, player] {
        if (player == m_activePlayer.get()) emitField(Field::playerState);
    });
    emitField(Field::activePlayer);
    const QUuid id = clip->id;
    // Loading may finish after the player or this object is gone; both guarded pointers turn null
    // then, and the callback does nothing.
    QPointer<MomentStudioPlayer> guard(player);
    QPointer<MomentStudioState> self(this);
    player->setup(clip->startTime, [self, guard, id] {
        if (self && guard) self->playerLoaded(guard.data(), id);
    });
}

void MomentStudioState::playerLoaded(MomentStudioPlayer* player, QUuid clipID)
{
    // A load that is no longer wanted writes nothing.
    if (player != m_activePlayer.get()) return;
    const auto clip = activeClip();
    // The player is current but the active clip is not the one it was loaded for, so it would show
    // the wrong media.
    if (!clip || clip->id != clipID) {
        dropPlayer();
        return;
    }
    emitField(Field::playerState);
    if (player->loadError()) return;
    const double duration = player->totalDuration();
    // Written so that NaN is refused along with zero and negative lengths.
    if (!(duration > 0)) return;
    // Fits the live trim into the real length and keeps 0.1 s between the ends, or the whole
    // length if shorter. A trim of 5 to 8 s on a 3 s file becomes 2.9 to 3.
    const double gap = std::min(0.1, duration);
    const double start = std::max(std::min(m_startTime, std::max(duration - gap, 0.0)), 0.0);
    const double end = std::min(std::max(m_endTime, start + gap), duration);
    setTotalDuration(duration);
    setStartTime(start);
    setEndTime(end);
    setCurrentTime(std::max(start, std::min(m_currentTime, end)));
    assign(m_startInputText, formatTimecode(start), Field::startInputText);
    assign(m_endInputText, formatTimecode(end), Field::endInputText);
    // Stores the corrected times in the clip too, so the list does not keep a range beyond the
    // file's end.
    syncActiveClipTimes();
}

void MomentStudioState::playerTimeChanged(double seconds)
{
    // While the user scrubs, the playhead follows the hand; the player's own reports would pull it
    // back.
    if (!m_isTimelineScrubbing) setCurrentTime(seconds);
    if (m_activePlayer) m_activePlayer->checkBoundary(m_startTime, m_endTime);
}

void MomentStudioState::togglePlayPause()
{
    if (!m_activePlayer) return;
    if (m_activePlayer->isPlaying()) m_activePlayer->pause();
    else m_activePlayer->play(m_startTime, m_endTime);
    emitField(Field::playerState);
}

// ---- Live trim and transport ---------------------------------------------------------

void MomentStudioState::setStartTime(double value)
{
    if (!assign(m_startTime, value, Field::startTime)) return;
    // The text follows the time unless the user is typing in that field, whose input would
    // otherwise be overwritten.
    if (m_focusedField != TrimFieldFocus::start) assign(m_startInputText, formatTimecode(value), Field::startInputText);
}

void MomentStudioState::setEndTime(double value)
{
    if (!assign(m_endTime, value, Field::endTime)) return;
    if (m_focusedField != TrimFieldFocus::end) assign(m_endInputText, formatTimecode(value), Field::endInputText);
}

void MomentStudioState::setCurrentTime(double value) { assign(m_currentTime, value, Field::currentTime); }
void MomentStudioState::setTotalDuration(double value) { assign(m_totalDuration, value, Field::totalDuration); }
void MomentStudioState::setNotice(std::optional<QString> notice)
{
    assign(m_trimInputNotice, notice, Field::trimInputNotice);
}

// Changes the live trim only; the stored clip follows at the next syncActiveClipTimes.
void MomentStudioState::setTrimFromTimeline(double start, double end)
{
    setStartTime(start);
    setEndTime(end);
}

void MomentStudioState::timelineScrubStateChanged(bool scrubbing)
{
    // The flag is set before the pause, so a time report caused by pausing no longer moves the
    // playhead.
    assign(m_isTimelineScrubbing, scrubbing, Field::isTimelineScrubbing);
    if (scrubbing && m_activePlayer && m_activePlayer->isPlaying()) {
        m_activePlayer->pause();
        emitField(Field::playerState);
    }
    // On release the player is brought to the final playhead, since the seeks made during the
    // scrub passed false as their second argument.
    if (!scrubbing && m_activePlayer) m_activePlayer->seek(m_currentTime, true);
}

void MomentStudioState::timelineSeek(double seconds)
{
    setCurrentTime(seconds);
    if (m_activePlayer) m_activePlayer->seek(seconds, !m_isTimelineScrubbing);
}

void MomentStudioState::setSpeechBoundaries(std::vector<double> boundaries)
{
    assign(m_speechBoundaries, boundaries, Field::speechBoundaries);
}

void MomentStudioState::jumpToIn()
{
    if (m_activePlayer) m_activePlayer->seek(m_startTime, true);
    setCurrentTime(m_startTime);
}

void MomentStudioState::jumpToOut()
{
    if (m_activePlayer) m_activePlayer->seek(m_endTime, true);
    setCurrentTime(m_endTime);
}

void MomentStudioState::stepFrame(bool backward)
{
    if (m_activePlayer) {
        m_activePlayer->pause();
        emitField(Field::playerState);
    }
    // One step is one frame, with the rate held to at least 12. At 25 frames per second the
    // playhead moves 0.04 s; without a player 24 is assumed. The target is then kept between 0 and
    // the total duration.
    const double fps = m_activePlayer ? std::max(m_activePlayer->frameRate(), 12.0) : 24.0;
    double target = m_currentTime + (backward ? -1.0 : 1.0) / fps;
    target = std::max(std::min(target, m_totalDuration), 0.0);
    if (m_activePlayer) m_activePlayer->seek(target, true);
    setCurrentTime(target);
}

void MomentStudioState::markInAtPlayhead()
{
    const double gap = MomentStudioMath::minimumTrimGap(m_totalDuration);
    // The start stays at least the minimum gap before the end, so marking in at or past the out
    // point stops just short of it.
    setStartTime(std::max(std::min(m_currentTime, m_endTime - gap), 0.0));
    syncActiveClipTimes();
}

void MomentStudioState::markOutAtPlayhead()
{
    const double gap = MomentStudioMath::minimumTrimGap(m_totalDuration);
    // The mirror of marking in: the out point stays the minimum gap after the start, but never
    // beyond the total duration.
    setEndTime(std::min(std::max(m_currentTime, m_startTime + gap), m_totalDuration));
    syncActiveClipTimes();
}

void MomentStudioState::resetActiveTrim()
{
    setStartTime(0);
    setEndTime(m_totalDuration);
    setCurrentTime(0);
    if (m_activePlayer) m_activePlayer->seek(0, true);
    syncActiveClipTimes();
}

bool MomentStudioState::showsResetTrim() const
{
    // Differences up to 0.05 s count as untrimmed, so rounding does not offer a reset that would
    // change nothing visible.
    return m_startTime > 0.05 || m_endTime < m_totalDuration - 0.05;
}

void MomentStudioState::toggleLooping()
{
    // The setting lives here and not only in the player, so the next clip's player starts with it
    // as well.
    assign(m_isLooping, !m_isLooping, Field::isLooping);
    if (m_activePlayer) m_activePlayer->setLooping(m_isLooping);
}

void MomentStudioState::toggleMuted()
{
    assign(m_isMuted, !m_isMuted, Field::isMuted);
    if (m_activePlayer) m_activePlayer->setMuted(m_isMuted);
}

QString MomentStudioState::trimmedDurationText() const
{
    return formatTimecode(std::max(m_endTime - m_startTime, 0.1));
}

// ---- Trim fields --------------------------------------------------------------------

void MomentStudioState::setStartInputText(const QString& text) { assign(m_startInputText, text, Field::startInputText); }
void MomentStudioState::setEndInputText(const QString& text) { assign(m_endInputText, text, Field::endInputText); }

void MomentStudioState::commitStartInput() { commitInput(true); }
void MomentStudioState::commitEndInput() { commitInput(false); }

// Applies the typed text of one trim field. Invalid text is replaced by the current time with a
// message, and the trim stays as it was; a valid time moves the trim, the player and the playhead
// and is stored in the clip.
void MomentStudioState::commitInput(bool start)
{
    QString& text = start ? m_startInputText : m_endInputText;
    const Field textField = start ? Field::startInputText : Field::endInputText;
    const double current = start ? m_startTime : m_endTime;
    const auto result = start ? MomentStudioMath::validateStartTimecode(text, m_endTime, m_totalDuration)
                              : MomentStudioMath::validateEndTimecode(text, m_startTime, m_totalDuration);
    if (!result.valid) {
        assign(text, formatTimecode(current), textField);
        setNotice(result.message);
        return;
    }
    // The same time, already written as the field shows it: nothing moves.
    if (std::abs(result.time - current) <= 0.05 && text == formatTimecode(current)) return;
    if (start) setStartTime(result.time);
    else setEndTime(result.time);
    // Written explicitly, because the time setters skip the text of a focused field and the typed
    // form may differ from the formatted one.
    assign(text, formatTimecode(result.time), textField);
    setNotice(result.notice);
    if (m_activePlayer) m_activePlayer->seek(result.time, true);
    setCurrentTime(result.time);
    syncActiveClipTimes();
}

void MomentStudioState::setSnapToSpeech(bool on) { assign(m_snapToSpeech, on, Field::snapToSpeech); }

QString MomentStudioState::snapSubtitle() const
{
    const size_t count = m_speechBoundaries.size();
    if (count == 0) return StringTable::localized(QStringLiteral("Gentle snap at quiet gaps (hold Option for free drag)"));
    if (count == 1) return QStringLiteral("1 quiet-gap marker detected");
    return QStringLiteral("%1 quiet-gap markers detected").arg(count);
}

void MomentStudioState::setFocusedField(std::optional<TrimFieldFocus> focus)
{
    const auto old = m_focusedField;
    // The new focus is stored before the old field is committed below. Clearing the notice also
    // comes first, so a message from that commit stays visible.
    if (!assign(m_focusedField, focus, Field::focusedField)) return;
    if (focus == TrimFieldFocus::start) {
        // Remembers the text on entry, so that leaving the field can tell whether anything was
        // typed.
        m_startInputInitialText = m_startInputText;
        setNotice(std::nullopt);
    } else if (focus == TrimFieldFocus::end) {
        m_endInputInitialText = m_endInputText;
        setNotice(std::nullopt);
    }
    // Leaving commits only text that was edited and does not already show the current time; merely
    // passing through a field changes nothing.
    if (old == TrimFieldFocus::end && m_endInputText != m_endInputInitialText && m_endInputText != formatTimecode(m_endTime))
        commitEndInput();
    if (old == TrimFieldFocus::start && m_startInputText != m_startInputInitialText &&
        m_startInputText != formatTimecode(m_startTime))
        commitStartInput();
}

// ---- Export settings ------------------------------------------------------------------

void MomentStudioState::setAspectCrop(AspectCropMode mode) { assign(m_aspectCrop, mode, Field::aspectCrop); }
void MomentStudioState::setBurnInCaptions(bool on) { assign(m_burnInCaptions, on, Field::burnInCaptions); }
void MomentStudioState::setCaptionText(const QString& text) { assign(m_captionText, text, Field::captionText); }
void MomentStudioState::setNormalizeAudio(bool on) { assign(m_normalizeAudio, on, Field::normalizeAudio); }
void MomentStudioState::setExportQuality(ExportQuality quality) { assign(m_exportQuality, quality, Field::exportQuality); }
void MomentStudioState::setBatchMode(BatchAssemblyMode mode) { assign(m_batchMode, mode, Field::batchMode); }
void MomentStudioState::setSequenceName(const QString& name) { assign(m_sequenceName, name, Field::sequenceName); }
void MomentStudioState::setExportDestination(const QString& folder)
{
    assign(m_exportDestination, folder, Field::exportDestination);
}

bool MomentStudioState::isExportBusy() const { return m_exporter->isBusy(); }
const ExportStatus& MomentStudioState::exportStatus() const { return m_exporter->status(); }

void MomentStudioState::setLastExportedURL(std::optional<QString> path)
{
    assign(m_lastExportedURL, path, Field::lastExportedURL);
}

void MomentStudioState::setExportedClipArtifact(const QUuid& clipID, const MomentStudioMath::ExportedArtifact& artifact)
{
    // Compared by hand because the artifact sits in a map rather than a field that assign could
    // take; an equal artifact sends no signal.
    const auto found = m_exportedClipArtifacts.constFind(clipID);
    if (found != m_exportedClipArtifacts.constEnd() && *found == artifact) return;
    m_exportedClipArtifacts.insert(clipID, artifact);
    emitField(Field::exportedClipArtifacts);
}

void MomentStudioState::setLastReelArtifact(std::optional<MomentStudioMath::ExportedArtifact> artifact)
{
    assign(m_lastReelArtifact, artifact, Field::lastReelArtifact);
}

std::optional<QString> MomentStudioState::matchingShareExportURL() const
{
    // The resolver is optional; without one no export counts as a match, and shareTarget falls
    // back to the source file.
    if (!m_shareExportResolver) return std::nullopt;
    return m_shareExportResolver(*this);
}

std::optional<QString> MomentStudioState::shareTarget() const
{
    // A matching export is preferred. Otherwise the active clip's whole source file is offered,
    // without its trim, and an empty stage offers nothing.
    if (auto match = matchingShareExportURL()) return match;
    if (const auto clip = activeClip()) return clip->fileURL.toLocalFile();
    return std::nullopt;
}

// ---- Flags and texts ----------------------------------------------------------------------

void MomentStudioState::setShowingNLEExportSheet(bool on)
{
    assign(m_showingNLEExportSheet, on, Field::showingNLEExportSheet);
}
void MomentStudioState::setShowInspector(bool on) { assign(m_showInspector, on, Field::showInspector); }
void MomentStudioState::setDropTargeted(bool on) { assign(m_isDropTargeted, on, Field::isDropTargeted); }

std::optional<QString> MomentStudioState::headerSubtitle() const
{
    const qsizetype count = m_stagedClips.size();
    if (count == 0) return std::nullopt;
    // Builds, for instance, "1 clip" or "3 clips", a dot and the total runtime. The runtime uses
    // stored clip times, so an unsynced live trim is not counted.
    return QStringLiteral("%1 %2 \u00B7 %3")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("clip") : QStringLiteral("clips"))
        .arg(MomentStudioMath::formatDuration(MomentStudioMath::totalRuntime(m_stagedClips)));
}

std::optional<QString> MomentStudioState::drawerSubtitle() const
{
    const qsizetype count = m_stagedClips.size();
    if (count == 0) return std::nullopt;
    if (count == 1) {
        // A single clip is shown by its file name; from two clips on, the count is shown instead.
        if (const auto clip = activeClip()) return clip->fileName;
        return std::nullopt;
    }
    return QStringLiteral("%1 Staged Clips \u00B7 Batch").arg(count);
}
