// What a preview host's move between results does to the inline player: a
// move away from a playing video pauses it (the item stays loaded), a rebuild
// of the same result or a move onto the playing one leaves it alone, a
// preview that goes away pauses only its own result, and sounds keep playing.
#include "PreviewsFixture.h"

#include "playback/FakePlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "previews/PreviewHostPlayback.h"

#include <gtest/gtest.h>

TEST(PreviewHostPlayback, MovesPauseOnlyAVideoLeftBehind)
{
    TempFolder folder;
    ResultRow clip = previewRow(folder.write("clip.mp4", "x"), FileKind::video);
    clip.segment = SegmentKind::frame;
    clip.loc = 30;
    ResultRow sameClipLater = clip;
    sameClipLater.loc = 90;  // another moment: another preview key
    const ResultRow song = previewRow(folder.write("song.m4a", "x"), FileKind::audio);
    const ResultRow notes = previewRow(folder.write("notes.txt", "x"), FileKind::doc);

    enum class Loaded { clip, song };
    struct Case {
        const char* what;
        Loaded loaded;
        std::optional<ResultRow> previous, next;
        bool keepsPlaying;
    };
    const Case cases[] = {
        {"the video's preview built again", Loaded::clip, clip, clip, true},
        {"from the video to a text", Loaded::clip, clip, notes, false},
        {"from the video to another moment of it", Loaded::clip, clip, sameClipLater, false},
        {"from a text onto the playing video", Loaded::clip, notes, clip, true},
        {"between two other results", Loaded::clip, notes, song, false},
        {"the video's preview goes away", Loaded::clip, clip, std::nullopt, false},
        {"another result's preview goes away", Loaded::clip, notes, std::nullopt, true},
        {"a sound plays on while the preview moves", Loaded::song, song, notes, true},
        {"a sound's preview goes away", Loaded::song, song, std::nullopt, true},
    };
    for (const Case& c : cases) {
        PreviewPlayback playback(std::make_unique<FakePlaybackBackend>());
        const ResultRow& playing = c.loaded == Loaded::clip ? clip : song;
        playback.play(playing, PlaybackOwner::studio);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(playback.isPlaying()) << c.what;

        PreviewHostPlayback::moved(c.previous, c.next, playback);
        EXPECT_EQ(playback.isPlaying(), c.keepsPlaying) << c.what;
        EXPECT_TRUE(playback.isCurrent(playing)) << c.what << ": the item stays loaded";
    }
}
