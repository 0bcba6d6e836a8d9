// The result card: display settings, texts and the dimension gate, the
// blur rule, tooltip and accessible text under the privacy shield, sizes of
// icons, labels and audio tiles, the card's painted height against the
// height the grid reserves, the audio tile's play states and its button.
#include "studio/results/AudioGridTile.h"
#include "studio/results/GridCell.h"
#include "studio/results/GridCellPictures.h"
#include "studio/results/GridCellRules.h"
#include "studio/results/MomentThumbnail.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PreferenceStorage.h"
#include "components/PlatformFlags.h"
#include "playback/FakePlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the card's rules, sizes and painting without a window: rows are built in memory, settings
// and shield are passed in as plain values, and most tests walk a table of cases. Two tests reach
// beyond that. The settings test redirects the preference store to a temporary one for as long as
// an override object lives, and the playback test puts a fake backend into the shared player and
// stops it at the end. The paint test ties the parts together by asking cellHeight for a height
// and then checking that paint keeps within it.
ResultRow makeRow(const QString& path, FileKind kind)
{
    ResultRow row;
    row.url = path;
    // The path doubles as the id, so two rows made from the same path count as the same result,
    // whatever their kind.
    row.id = path;
    const int slash = int(path.lastIndexOf(u'/'));
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole path as the name.
    row.name = path.mid(slash + 1);
    // A fixed text that does not follow the path. The folder checks under the shield compare
    // against this value, not against the directory in url.
    row.folder = QStringLiteral("~/Projects/Reports");
    row.kind = kind;
    // Shown as "2.4 MB" in the expected texts, which count in decimal megabytes.
    row.size = 2'400'000;
    return row;
}

// Takes pointers to the shield's bool members, so a case names just the switches it turns on. The
// shield is always active here; an empty list gives one that is on with no switch set by the
// helper.
ShieldState shieldWith(std::initializer_list<bool ShieldState::*> on)
{
    ShieldState shield;
    shield.active = true;
    for (auto flag : on) shield.*flag = true;
    return shield;
}

} // namespace

// The cards read the one preference store (the View menu, the settings and
// the window's own controls write it), not a store of their own.
TEST(GridCellSettings, MissingOrUnknownValuesGiveFinderIconsThatFit)
{
    struct Case {
        // nullopt leaves the key unwritten, which is a different case from writing a value the
        // cards do not know.
        std::optional<QString> style;
        std::optional<QString> aspect;
        bool studio;
        bool fill;
    };
    // Values match only in exact lower case: "Studio" and "FILL" fall back to Finder icons that
    // fit, just as unknown words and missing keys do.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, false},
        {QStringLiteral("studio"), QStringLiteral("fill"), true, true},
        {QStringLiteral("finder"), QStringLiteral("fit"), false, false},
        {QStringLiteral("Studio"), QStringLiteral("FILL"), false, false},
        {QStringLiteral("cards"), QStringLiteral("stretch"), false, false},
        {QString(), QString(), false, false},
    };
    NotificationCenter center;
    for (const Case& c : cases) {
        // Each case gets a fresh folder and store, so nothing written by the previous case can
        // hide a missing key.
        TempFolder dir;
        UserDefaults defaults(QStringLiteral("cards"), dir.path());
        // Declared after defaults and therefore destroyed before it, so the redirection never
        // outlives the store it points to.
        PreferenceStorage::Override override(defaults, center, nullptr);
        if (c.style) defaults.setText(QStringLiteral("gridCardStyle"), *c.style);
        if (c.aspect) defaults.setText(QStringLiteral("gridImageAspectMode"), *c.aspect);
        const GridCellSettings settings = GridCellSettings::current();
        SCOPED_TRACE(c.style.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(settings.studio, c.studio);
        EXPECT_EQ(settings.fill, c.fill);
        // None of these three keys has been written, so this checks that they default to on.
        EXPECT_TRUE(settings.showType && settings.showSize && settings.showDimensions);
    }
    TempFolder dir;
    UserDefaults defaults(QStringLiteral("cards"), dir.path());
    PreferenceStorage::Override override(defaults, center, nullptr);
    defaults.setBool(QStringLiteral("showItemSize"), false);
    defaults.setBool(QStringLiteral("showItemDimensions"), false);
    // The type key is still unwritten here, which shows that switching off size and dimensions
    // leaves its default alone.
    EXPECT_TRUE(GridCellSettings::current().showType);
    EXPECT_FALSE(GridCellSettings::current().showSize);
    EXPECT_FALSE(GridCellSettings::current().showDimensions);
    // What the preference setters write is what the cards read.
    GeneralPreferences::setGridCardStyle(GridCardStyle::studio);
    GeneralPreferences::setGridImageAspectMode(GridImageAspectMode::fill);
    GeneralPreferences::setShowItemType(false);
    // Read again after the setters have run, because the settings are a plain value that does not
    // follow later changes to the store.
    const GridCellSettings chosen = GridCellSettings::current();
    EXPECT_TRUE(chosen.studio);
    EXPECT_TRUE(chosen.fill);
    EXPECT_FALSE(chosen.showType);
}

TEST(GridCellTexts, DimensionGateSubtitleAndInfoLine)
{
    struct Case {
        FileKind kind;
        QString pages;  // empty: no "pages" entry
        bool showDimensions;
        bool gateOpen;
        const char* subtitle;
        const char* info;
    };
    // An open gate permits dimensions but does not supply them: with pages set to "many" the gate
    // is open, yet there is no count to print. The info line holds a single fact, the pixel size
    // for a picture with an open gate and the file size in the other cases, even for a PDF of one
    // page.
    const Case cases[] = {
        // Several pages: the count never shows, in either style.
        {FileKind::pdf, QStringLiteral("5"), true, false, "PDF · 2.4 MB", "2.4 MB"},
        {FileKind::doc, QStringLiteral("3"), true, false, "Document · 2.4 MB", "2.4 MB"},
        // One page, or a value that is no number: the setting decides.
        {FileKind::pdf, QStringLiteral("1"), true, true, "PDF · 1 page · 2.4 MB", "2.4 MB"},
        {FileKind::pdf, QStringLiteral("1"), false, false, "PDF · 2.4 MB", "2.4 MB"},
        {FileKind::pdf, QStringLiteral("many"), true, true, "PDF · 2.4 MB", "2.4 MB"},
        {FileKind::pdf, QString(), true, true, "PDF · 2.4 MB", "2.4 MB"},
        // Other kinds: the setting alone.
        {FileKind::image, QString(), true, true, "Image · 1,920 × 1,080 · 2.4 MB", "1,920 × 1,080"},
        {FileKind::image, QString(), false, false, "Image · 2.4 MB", "2.4 MB"},
    };
    // Shared by all cases; the loop changes showDimensions alone, so type and size keep their
    // defaults and appear in every built subtitle.
    GridCellSettings settings;
    for (const Case& c : cases) {
        ResultRow row = makeRow(QStringLiteral("/tmp/cards/report"), c.kind);
        if (!c.pages.isEmpty()) row.info.insert(QStringLiteral("pages"), c.pages);
        // Both picture cases get a width and a height, so when the second one shows no dimensions
        // the closed gate is the cause, not missing data.
        if (c.kind == FileKind::image) {
            row.info.insert(QStringLiteral("width"), QStringLiteral("1920"));
            row.info.insert(QStringLiteral("height"), QStringLiteral("1080"));
        }
        settings.showDimensions = c.showDimensions;
        SCOPED_TRACE(std::string(c.subtitle) + " pages=" + c.pages.toStdString());
        EXPECT_EQ(GridCellRules::showsDimensions(row, settings), c.gateOpen);
        EXPECT_EQ(GridCellRules::subtitle(row, settings, std::nullopt), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(GridCellRules::infoLine(row, settings, std::nullopt), QString::fromUtf8(c.info));
        // A text passed as the last argument replaces the built one outright. The next line shows
        // that an empty text counts as a replacement too; only nullopt asks for the built line.
        EXPECT_EQ(GridCellRules::subtitle(row, settings, QStringLiteral("from the bin")), QStringLiteral("from the bin"));
        EXPECT_EQ(GridCellRules::infoLine(row, settings, QString()), QString());
    }
}

TEST(GridCellTexts, ApplicationsShowTheirIconAndNameWithoutExtension)
{
    ResultRow app = makeRow(QStringLiteral("/opt/apps/Very Long Application Name For Cards.app"), FileKind::doc);
    app.isFolder = true;  // an application folder is a folder on disk
    // The application check has to win over the folder flag, or this row would get a plain folder
    // icon.
    EXPECT_EQ(GridCellRules::picture(app), GridCellRules::Picture::applicationIcon);
    const QString title = GridCellRules::title(app, ShieldState{});
    // U+200E is the invisible left-to-right mark. It comes first in the title, so comparing the
    // title directly with the bare name would fail.
    EXPECT_EQ(title.front(), QChar(0x200E));
    EXPECT_FALSE(title.contains(QStringLiteral(".app")));
    // The name without its extension has 36 characters, so it has to be shortened. The limit of 25
    // includes the leading mark.
    EXPECT_LE(title.size(), 25);
    EXPECT_FALSE(GridCellRules::usesSquareThumbnailBox(app));

    struct Case {
        FileKind kind;
        bool folder;
        GridCellRules::Picture picture;
        bool square;
    };
    // The folder flag outranks the kind, as the last case shows: an image row marked as a folder
    // gets the folder icon and loses its square box. In this table only stills and videos are
    // square.
    const Case cases[] = {
        {FileKind::doc, true, GridCellRules::Picture::folderIcon, false},
        {FileKind::pdf, false, GridCellRules::Picture::document, false},
        {FileKind::code, false, GridCellRules::Picture::document, false},
        {FileKind::audio, false, GridCellRules::Picture::audio, false},
        {FileKind::video, false, GridCellRules::Picture::video, true},
        {FileKind::screenshot, false, GridCellRules::Picture::still, true},
        {FileKind::image, false, GridCellRules::Picture::still, true},
        {FileKind::image, true, GridCellRules::Picture::folderIcon, false},
    };
    for (const Case& c : cases) {
        ResultRow row = makeRow(QStringLiteral("/tmp/cards/item"), c.kind);
        row.isFolder = c.folder;
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(GridCellRules::picture(row), c.picture);
        EXPECT_EQ(GridCellRules::usesSquareThumbnailBox(row), c.square);
    }
}

TEST(GridCellShield, BlurFollowsShieldHoverAndSelection)
{
    using S = ShieldState;
    struct Case {
        FileKind kind;
        ShieldState shield;
        bool hovered;
        bool selected;
        bool blurred;
    };
    const ShieldState off;
    const ShieldState blur = shieldWith({&S::blurThumbnails});
    const ShieldState strict = shieldWith({&S::blurThumbnails, &S::strictThumbnailCloaking});
    const ShieldState hidden = shieldWith({&S::hideVisualSearchPreviews});
    const ShieldState hiddenAndBlur = shieldWith({&S::hideVisualSearchPreviews, &S::blurThumbnails});
    // Two rules meet here. blurThumbnails gives way to hover or selection unless strict cloaking
    // is on. hideVisualSearchPreviews blurs images and screenshots by itself and ignores both, but
    // does not touch videos, so the last video clears on hover because only blurThumbnails applies
    // to it.
    const Case cases[] = {
        {FileKind::image, off, false, false, false},
        {FileKind::image, shieldWith({}), false, false, false},
        {FileKind::image, blur, false, false, true},
        {FileKind::image, blur, true, false, false},
        {FileKind::image, blur, false, true, false},
        {FileKind::image, strict, true, true, true},
        // Hidden visual previews: pictures stay blurred whatever the pointer does.
        {FileKind::image, hidden, true, true, true},
        {FileKind::screenshot, hidden, true, false, true},
        {FileKind::video, hidden, false, false, false},
        {FileKind::video, hiddenAndBlur, false, false, true},
        {FileKind::video, hiddenAndBlur, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " hover " << c.hovered << " selected " << c.selected);
        const ResultRow row = makeRow(QStringLiteral("/tmp/cards/a.png"), c.kind);
        EXPECT_EQ(GridCellRules::shouldBlurThumbnail(row, c.shield, c.hovered, c.selected), c.blurred);
    }
}

TEST(GridCellShield, TooltipFolderAndAccessibleText)
{
    using S = ShieldState;
    // The masker hides e-mail addresses (and keys, card numbers) in names.
    ResultRow row = makeRow(QStringLiteral("/home/ada/Projects/Reports/Budget from ada.lovelace@example.org.pdf"), FileKind::pdf);
    row.matchedWords = true;
    row.segment = SegmentKind::name;
    struct Case {
        ShieldState shield;
        // Not compared when nameMasked is set; that case checks the parts of the tooltip instead.
        QString tooltip;
        QString folder;
        bool nameMasked;
    };
    // The masked folder keeps the first and last parts and puts an ellipsis between them:
    // "~/Projects/Reports" becomes "~/…/Reports".
    const QString masked = QStringLiteral("~/") + QChar(0x2026) + QStringLiteral("/Reports");
    // Masking paths drops the tooltip's path line altogether, leaving the name alone, while the
    // folder text is shortened instead.
    const Case cases[] = {
        {ShieldState{}, row.name + u'\n' + row.url, row.folder, false},
        {shieldWith({&S::maskPaths}), row.name, masked, false},
        {shieldWith({&S::maskTitles}), QString(), row.folder, true},
        // The switches count only while the shield is on.
        {[] {
             ShieldState s;
             s.maskPaths = s.maskTitles = true;
             return s;
         }(),
         row.name + u'\n' + row.url, row.folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString tooltip = GridCellRules::toolTip(row, c.shield);
        // Only the first line is searched for the address. The path line below it still contains
        // the file name in full, so a search of the whole tooltip would find it.
        if (c.nameMasked) {
            // The name is masked; the path line stays, as paths are not masked.
            EXPECT_FALSE(tooltip.section(u'\n', 0, 0).contains(QStringLiteral("lovelace")));
            EXPECT_TRUE(tooltip.startsWith(QStringLiteral("Budget from ")));
            EXPECT_TRUE(tooltip.endsWith(u'\n' + row.url));
        } else {
            EXPECT_EQ(tooltip, c.tooltip);
        }
        EXPECT_EQ(GridCellRules::displayFolder(row, c.shield), c.folder);
        const QString spoken = GridCellRules::accessibleText(row, c.shield);
        EXPECT_TRUE(spoken.startsWith(QStringLiteral("PDF, ")));
        EXPECT_TRUE(spoken.endsWith(QStringLiteral(", ") + row.reason()));
        // This also keeps the raw path out of the spoken text: the path contains the file name, so
        // it would bring the address back while titles are masked.
        EXPECT_EQ(spoken.contains(QStringLiteral("lovelace")), !c.nameMasked);
    }
    ResultRow folder = makeRow(QStringLiteral("/home/ada/Projects"), FileKind::doc);
    folder.isFolder = true;
    // The row's kind is doc, but the folder flag decides the first spoken word.
    EXPECT_TRUE(GridCellRules::accessibleText(folder, ShieldState{}).startsWith(QStringLiteral("Folder, Projects, ")));
}

TEST(GridCellGeometry, IconLabelAndAudioTileSizes)
{
    struct Case {
        double cardHeight;
        double icon;
        double label;
    };
    // The outer cases sit on the limits. 120 gives an icon of 105.6, which is 0.88 of the height;
    // the same share of 300 and 40 would be 264 and 35.2, where the expected sizes are 260 and 44.
    for (const Case& c : {Case{300, 260, 160}, Case{40, 44, 110}, Case{120, 105.6, 126}}) {
        // Compares within a few units in the last place, since a value such as 105.6 has no exact
        // binary form.
        EXPECT_DOUBLE_EQ(GridCellRules::iconSide(c.cardHeight), c.icon) << c.cardHeight;
        EXPECT_DOUBLE_EQ(GridCellRules::finderLabelWidth(c.cardHeight), c.label) << c.cardHeight;
    }
    struct Tile {
        double height;
        double width;
        int bars;
    };
    // Between the limits the width is 1.25 times the height: 68 gives 85 and 92 gives 115. A
    // height of 40 would give 50 but is held at 76, and 200 would give 250 but is held at 140. The
    // bar count runs from 12 to 20 over the same heights.
    for (const Tile& t : {Tile{68, 85, 12}, Tile{92, 115, 16}, Tile{40, 76, 12}, Tile{200, 140, 20}}) {
        EXPECT_DOUBLE_EQ(AudioGridTile::tileWidth(t.height), t.width) << t.height;
        EXPECT_EQ(AudioGridTile::barCount(t.height), t.bars) << t.height;
    }
    // An audio row's tile never grows past 92, however tall the card.
    EXPECT_DOUBLE_EQ(AudioGridTile::tileHeight(300), 92);
    EXPECT_DOUBLE_EQ(AudioGridTile::tileHeight(68), 68);
    EXPECT_DOUBLE_EQ(MomentThumbnail::iconSide(300, 200), 128);
    // The lower limit wins even over the space given: with 30 as one side the icon is still 44.
    EXPECT_DOUBLE_EQ(MomentThumbnail::iconSide(30, 200), 44);
}

TEST(GridCellGeometry, PaintedCardStaysInsideTheHeightTheGridReserves)
{
    // The callback does nothing, because each card is painted once and there is no view to
    // refresh.
    GridCellPictures pictures([](const QString&) {});
    for (bool studio : {false, true}) {
        GridCellSettings settings;
        settings.studio = studio;
        for (double cardHeight : {46.08, 172.8, 288.0}) {
            for (FileKind kind : {FileKind::image, FileKind::pdf, FileKind::audio}) {
                // The test creates no file at this path, so the card has no picture to load and
                // must still draw something within its height.
                ResultRow row = makeRow(QStringLiteral("/tmp/cards/missing file.png"), kind);
                const double height = GridCell::cellHeight(cardHeight, settings);
                const QRectF rect(10, 10, 220, height);
                // The card starts at 10, so the 60 extra pixels leave about 50 empty rows under it
                // to catch anything painted too low. The scan below starts one row past the
                // rounded-up bottom edge, which tolerates a softened border.
                QImage canvas(240, int(height) + 60, QImage::Format_ARGB32_Premultiplied);
                canvas.fill(Qt::transparent);
                {
                    // The inner block ends the painter before the pixels are read back.
                    QPainter painter(&canvas);
                    GridCellState state;
                    // Selection and hover are both on, so the extras that depend on them, such as
                    // the play button of an audio tile, are painted and measured too.
                    state.selected = true;
                    state.hovered = true;
                    GridCell::paint(painter, rect, row, state, settings, cardHeight, pictures);
                }
                SCOPED_TRACE(testing::Message() << "studio " << studio << " h " << cardHeight << " kind " << int(kind));
                // Without this a paint call that drew nothing would pass the overflow check below.
                EXPECT_GE(distinctColours(canvas, 3), 3);
                // Nothing lands below the card's reserved height.
                for (int y = int(std::ceil(rect.bottom())) + 1; y < canvas.height(); ++y)
                    for (int x = 0; x < canvas.width(); ++x)
                        ASSERT_EQ(qAlpha(canvas.pixel(x, y)), 0) << x << "," << y;
            }
        }
    }
}

TEST(AudioGridTile, PlayStatesDriveSymbolButtonAndCornerLabel)
{
    ResultRow timed = makeRow(QStringLiteral("/tmp/cards/take.wav"), FileKind::audio);
    // 3725 seconds is one hour, two minutes and five seconds, hence the corner text "1:02:05".
    timed.info.insert(QStringLiteral("duration"), QStringLiteral("3725"));
    ResultRow placed = makeRow(QStringLiteral("/tmp/cards/talk.wav"), FileKind::audio);
    placed.segment = SegmentKind::audio;
    // This row has no duration, so its corner label comes from the position of the match: 65
    // seconds reads "1:05".
    placed.loc = 65;
    ResultRow silent = makeRow(QStringLiteral("/tmp/cards/none.wav"), FileKind::audio);
    // A duration of zero counts as none, and the tile gets no corner label instead of "0:00".
    silent.info.insert(QStringLiteral("duration"), QStringLiteral("0"));
    using P = AudioGridTile::PlayState;
    struct Case {
        const ResultRow* row;
        P play;
        bool hovered;
        const char* symbol;
        const char* button;
        bool buttonShown;
        std::optional<QString> corner;
    };
    // The tile looks active only when both flags are set: the symbol changes, the pause button
    // shows without hover and the corner label goes away. With just the first flag set it looks
    // exactly as it does at rest.
    const Case cases[] = {
        {&timed, P{}, false, "waveform", "play.fill", false, QStringLiteral("1:02:05")},
        {&timed, P{}, true, "waveform", "play.fill", true, QStringLiteral("1:02:05")},
        {&timed, P{true, true}, false, "waveform.badge.magnifyingglass", "pause.fill", true, std::nullopt},
        {&timed, P{true, false}, false, "waveform", "play.fill", false, QStringLiteral("1:02:05")},
        {&placed, P{}, false, "waveform", "play.fill", false, QStringLiteral("1:05")},
        {&placed, P{true, true}, true, "waveform.badge.magnifyingglass", "pause.fill", true, std::nullopt},
        {&silent, P{}, true, "waveform", "play.fill", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row->name.toStdString() + " playing " + std::to_string(c.play.playing));
        EXPECT_EQ(AudioGridTile::placeholderSymbol(c.play), QLatin1String(c.symbol));
        EXPECT_EQ(AudioGridTile::buttonSymbol(c.play), QLatin1String(c.button));
        EXPECT_EQ(AudioGridTile::showsButton(c.hovered, c.play), c.buttonShown);
        const auto corner = AudioGridTile::cornerLabel(*c.row, c.play);
        // The label object is reduced to its text, so that a missing label compares as nullopt and
        // stays distinct from an empty one.
        EXPECT_EQ(corner ? std::optional<QString>(corner->text) : std::nullopt, c.corner);
    }
}

TEST(AudioGridTile, PlayButtonPressPlaysPausesAndResumesThroughTheSharedPlayer)
{
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
    TempFolder folder;
    // Zero bytes are not a valid WAV file; the test relies on the fake backend, not on decoding.
    const QString path = folder.write(QStringLiteral("take.wav"), QByteArray(64, '\0'));
    ResultRow row = makeRow(path, FileKind::audio);
    GridCellSettings settings;
    const double cardHeight = 86;
    const QSizeF size(200, GridCell::cellHeight(cardHeight, settings));
    // The card is placed at the origin, so the button's rectangle is in the same card-local
    // coordinates as the points given to pressControl.
    const QRectF button = GridCell::playButtonRect(QRectF(QPointF(0, 0), size), row, cardHeight, settings);
    // An assertion rather than an expectation, because the presses below aim at the centre of this
    // rectangle and would mean nothing if it were wrong.
    ASSERT_EQ(button.size(), QSizeF(32, 32));

    // A press beside the button is not the card's.
    EXPECT_FALSE(GridCell::pressControl(row, QPointF(2, 2), size, cardHeight, settings));
    // Also shows that no earlier state of the shared player is mistaken for this row before the
    // first real press.
    EXPECT_FALSE(playback.isCurrent(row));
    EXPECT_TRUE(GridCell::pressControl(row, button.center(), size, cardHeight, settings));
    EXPECT_TRUE(playback.isCurrent(row));
    EXPECT_EQ(playback.owner(), PlaybackOwner::studio);
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_TRUE(AudioGridTile::PlayState::of(row).currentAndPlaying());
    // The same point now pauses, and the third press resumes. pressControl answers true each time,
    // since its result says whether the press hit the control, not whether the take is playing.
    EXPECT_TRUE(GridCell::pressControl(row, button.center(), size, cardHeight, settings));
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_TRUE(GridCell::pressControl(row, button.center(), size, cardHeight, settings));
    EXPECT_TRUE(playback.isPlaying());
    // Other kinds have no control of their own.
    const ResultRow picture = makeRow(path, FileKind::image);
    // This row has the same path and id as the take that is playing, and the point is the same
    // too, so the kind alone makes the card refuse the press.
    EXPECT_FALSE(GridCell::pressControl(picture, button.center(), size, cardHeight, settings));
    playback.stop();
}
