// The companion panel's cards: badges, age texts, the faces by kind, the
// hover buttons and what a click on them does, and the privacy shield's hold
// on names, thumbnails and copies.
#include "companion/MenuBarMediaCard.h"
#include "companion/MenuBarRecentDownloadCard.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "components/FakeScheduler.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Covers the cards at two levels: tables for the static badge, age and face functions, which need
// no widget, and whole cards built on a CardRig with its own shield, pasteboard, toasts and
// temporary folder. Clicks are sent as mouse events at a point on the card, because its buttons
// are addressed by rectangle. Results come back through the open and reveal callbacks, the
// pasteboard and the announced toasts. Thumbnail loading is off unless a test turns it on, and
// text recognition is a function put into the services.
TEST(MenuBarCardsTest, Badges)
{
    // Each path goes through both cards' fallbacks: media is the badge expected with
    // MenuBarMediaCard's, download the one with MenuBarRecentDownloadCard's.
    struct Case {
        const char* path;
        bool screenshotCard;
        const char* media;
        FileKind kind;
        const char* download;
    };
    // Extensions of three or four letters here become the badge in capitals. The five-character
    // ones, a name without extension and a dot file use the fallback, so clip.jpeg2 reads SHOT on
    // a screenshot media card and IMG on a plain one.
    const Case cases[]{
        {"/d/photo.heic", true, "HEIC", FileKind::image, "HEIC"},
        {"/d/archive.zip", false, "ZIP", FileKind::doc, "ZIP"},
        {"/d/a.dmg", false, "DMG", FileKind::doc, "DMG"},
        {"/d/shot.png", true, "PNG", FileKind::screenshot, "PNG"},
        {"/d/clip.jpeg2", true, "SHOT", FileKind::image, "IMG"},
        {"/d/clip.jpeg2", false, "IMG", FileKind::screenshot, "SHOT"},
        {"/d/noextension", false, "IMG", FileKind::code, "CODE"},
        {"/d/song.flacx", false, "IMG", FileKind::audio, "AUD"},
        {"/d/film.movie", false, "IMG", FileKind::video, "VID"},
        {"/d/paper.pdfxx", false, "IMG", FileKind::pdf, "PDF"},
        {"/d/letter.pages", false, "IMG", FileKind::doc, "DOC"},
        {"/d/.hidden", false, "IMG", FileKind::doc, "DOC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(MenuBarCard::badge(path, MenuBarMediaCard::face(c.screenshotCard).fallbackBadge), c.media);
        EXPECT_EQ(MenuBarCard::badge(path, MenuBarRecentDownloadCard::face(c.kind).fallbackBadge), c.download);
    }
}

TEST(MenuBarCardsTest, TimeAgo)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    // Ages in seconds, rounded down to the unit: 59 is "Just now", 60 is "1m ago" and 3599 is 59
    // full minutes. A negative age is a date in the future, here 500 seconds after now, and reads
    // "Just now". Beyond a day the count stays in days.
    const std::pair<qint64, const char*> cases[]{
        {0, "Just now"},     {59, "Just now"},    {-500, "Just now"}, {60, "1m ago"},   {3599, "59m ago"},
        {3600, "1h ago"},    {86399, "23h ago"},  {86400, "1d ago"},  {8 * 86400 + 5, "8d ago"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(MenuBarCard::timeAgo(now.addSecs(-seconds), now), text) << seconds;
}

TEST(MenuBarCardsTest, FacesByKind)
{
    struct Case {
        FileKind kind;
        const char* symbol;
    };
    const Case cases[]{{FileKind::screenshot, "photo"},
                       {FileKind::image, "photo"},
                       {FileKind::pdf, "doc.richtext"},
                       {FileKind::doc, "doc"},
                       {FileKind::audio, "waveform"},
                       {FileKind::video, "film"},
                       {FileKind::code, "chevron.left.forwardslash.chevron.right"}};
    for (const Case& c : cases) {
        const MenuBarCard::Face face = MenuBarRecentDownloadCard::face(c.kind);
        EXPECT_EQ(face.placeholderSymbol, c.symbol);
        // Download cards have the same two buttons for every kind in the table, screenshots
        // included; only the media card's screenshot face adds recognised text.
        EXPECT_EQ(face.buttons, (QList{MenuBarCard::Button::copyFile, MenuBarCard::Button::reveal}));
    }
    // Screenshots and pictures share the symbol and its pink.
    EXPECT_EQ(MenuBarRecentDownloadCard::face(FileKind::screenshot).placeholderColour,
              MenuBarRecentDownloadCard::face(FileKind::image).placeholderColour);
    // Without this, a single colour for every kind would pass the check above.
    EXPECT_NE(MenuBarRecentDownloadCard::face(FileKind::video).placeholderColour,
              MenuBarRecentDownloadCard::face(FileKind::image).placeholderColour);

    using B = MenuBarCard::Button;
    // The order counts, as buttonRect() takes an index into it: on a screenshot card 0 is
    // recognised text, 1 is copy and 2 is reveal.
    EXPECT_EQ(MenuBarMediaCard::face(true).buttons, (QList{B::recognisedText, B::copyFile, B::reveal}));
    EXPECT_EQ(MenuBarMediaCard::face(false).buttons, (QList{B::copyFile, B::reveal}));
    EXPECT_EQ(MenuBarMediaCard::face(true).placeholderSymbol, "camera.viewfinder");
    EXPECT_EQ(MenuBarMediaCard::face(false).placeholderSymbol, "photo");
}

// A card with its own shield, pasteboard and toast presenter.
struct CardRig {
    // Members are initialised in the order they are declared, so folder has to stay before
    // defaults, which takes its path, and defaults and center before shield, which is built from
    // them.
    CardRig() : defaults("Tallowmere", folder.path()), shield(defaults, center), toasts(std::make_unique<FakeScheduler>())
    {
        QObject::connect(&toasts, &ToastManager::announced, [this](const QString& message) { spoken << message; });
        // These are plain pointers into the rig, so the rig is declared before any card that uses
        // them and must outlive it.
        services.pasteboard = &pasteboard;
        services.shield = &shield;
        services.toasts = &toasts;
        services.loadsThumbnails = false;
    }
    // Only describes a file in the rig's folder, dated two minutes ago. A test that needs it on
    // disk writes it itself.
    RecentMediaItem item(const QString& name, bool isScreenshot = true) const
    {
        return {folder.path() + "/" + name, name, QDateTime::currentDateTimeUtc().addSecs(-120), 10,
                isScreenshot ? FileKind::screenshot : FileKind::image, isScreenshot};
    }
    void click(QWidget& widget, const QPointF& at)
    {
        // A press and its release, at a point in the widget's own coordinates. The release passes
        // NoButton as the held buttons, since that argument gives the state after the event.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&widget, &event);
        }
    }
    // Runs the event loop until that many messages have arrived or 30 seconds have passed. Running
    // out of time is not reported here, so the caller has to check spoken afterwards.
    void waitForSpeech(int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (spoken.size() < count && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    PrivacyShieldStore shield;
    MimePasteboard pasteboard;
    ToastManager toasts;
    QStringList spoken;
    MenuBarCard::Services services;
};

TEST(MenuBarCardsTest, ButtonsShowOnHoverAndRunAloneWhileAClickElsewhereOpens)
{
    CardRig rig;
    QStringList opened, revealed;
    MenuBarMediaCard card(
        rig.item("Screenshot 1.png"), 100, true, [&](const RecentMediaItem& i) { opened << i.name; },
        [&](const RecentMediaItem& i) { revealed << i.name; }, rig.services);
    // The tile is the 100 asked for, and 3.5 on each side brings the card to 107.
    EXPECT_EQ(card.width(), 107);
    EXPECT_TRUE(card.visibleButtons().isEmpty());
    card.setHovered(true);
    // An ASSERT, because rectangles up to index 2 are used below. With a tile 50 high and buttons
    // of 17, the first one starts at x 6.5 and y 33.5.
    ASSERT_EQ(card.visibleButtons().size(), 3);
    // The row sits in the tile's bottom-left corner, 3 points in, 4 apart.
    EXPECT_EQ(card.buttonRect(0).topLeft(), QPointF(3.5 + 3, 3.5 + 50 - 3 - 17));
    // QRectF::right() is left + width, without QRect's minus one, so the difference is the gap
    // itself.
    EXPECT_DOUBLE_EQ(card.buttonRect(1).left() - card.buttonRect(0).right(), 4);

    // Index 2 is reveal. A click that a button takes must not open the file as well, hence the
    // check that opened is still empty.
    rig.click(card, card.buttonRect(2).center());
    EXPECT_EQ(revealed, QStringList{"Screenshot 1.png"});
    EXPECT_TRUE(opened.isEmpty());
    rig.click(card, card.buttonRect(1).center());
    EXPECT_TRUE(rig.pasteboard.types().contains(QStringLiteral("text/uri-list")));
    EXPECT_TRUE(opened.isEmpty());
    // At y 20 this is on the card but above the button row, which starts at 33.5.
    rig.click(card, QPointF(card.width() - 10, 20));
    EXPECT_EQ(opened, QStringList{"Screenshot 1.png"});

    // Not hovered: a press where a button would be opens the file.
    card.setHovered(false);
    // buttonRect() still gives the place while the button is hidden, so this is the same point
    // that revealed the file before.
    rig.click(card, card.buttonRect(2).center());
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(revealed.size(), 1);

    // For assistive technology: one button named by the file, pressed to open.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&card);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Screenshot 1.png");
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // The press action has to reach the same open callback as a click: the third opening, after
    // two by mouse.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened.size(), 3);
}

TEST(MenuBarCardsTest, ShieldMasksNamesBlursThumbnailsAndMarksCopies)
{
    struct Case {
        const char* label;
        bool active;
        bool options;
    };
    // Masking needs both the shield and its options. The first and last case have just one of the
    // two and must behave as if there were no shield.
    for (const Case& c : {Case{"shield off", false, true}, Case{"shield on", true, true},
                          Case{"shield on, options off", true, false}}) {
        SCOPED_TRACE(c.label);
        CardRig rig;
        rig.shield.setIsActive(c.active);
        rig.shield.setMaskTitles(c.options);
        rig.shield.setBlurThumbnails(c.options);
        // Off in every case, so the expected blur depends on the active state and the options
        // alone.
        rig.shield.setHideVisualSearchPreviews(false);
        rig.shield.setTransientClipboard(c.options);
        const bool holds = c.active && c.options;
        MenuBarMediaCard card(rig.item("ann.lee@example.com.png", false), 100, false, {}, {}, rig.services);
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        card.setThumbnail(picture);
        EXPECT_EQ(card.blursThumbnail(), holds);
        EXPECT_EQ(card.shownName().contains(QStringLiteral("ann.lee")), !holds);
        // A screen reader must not be given the name that the card hides.
        EXPECT_EQ(card.accessibleName(), card.shownName());
        // Makes the card paint itself with and without the blur. Only that an image comes out is
        // checked, not its pixels.
        EXPECT_FALSE(card.grab().isNull());

        card.copyFile();
        EXPECT_EQ(rig.pasteboard.types().contains(SafeClipboard::transientType), holds);
        ASSERT_FALSE(rig.spoken.isEmpty());
        // The toast is announced either way; only the name inside it changes when the shield
        // holds.
        EXPECT_TRUE(rig.spoken.last().startsWith(QStringLiteral("Copied ")));
        EXPECT_EQ(rig.spoken.last().contains(QStringLiteral("ann.lee")), !holds);
    }
}

TEST(MenuBarCardsTest, RecognisedTextIsTrimmedCopiedAndCounted)
{
    struct Case {
        const char* recognised;
        const char* toast;
        const char* clipboard;  // null: left as it was
    };
    // "Invoice 42" is 7 letters, a space and 2 digits, so a count of 10 shows that trimming comes
    // before counting. Text of nothing but whitespace is treated like no text at all.
    const Case cases[]{
        {"  Invoice 42\n", "Extracted 10 characters", "Invoice 42"},
        {" \n\t ", "No text detected", nullptr},
        {"", "No text detected", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        CardRig rig;
        // Known content to start from, so a blank result that emptied or overwrote the pasteboard
        // would show.
        rig.pasteboard.writeObjects({QStringLiteral("before")});
        const QString recognised = QString::fromUtf8(c.recognised);
        // Captured by value, so the function stays valid whenever the extraction calls it.
        rig.services.recognise = [recognised](const QString&) { return recognised; };
        auto card = std::make_unique<MenuBarMediaCard>(rig.item("Screenshot 2.png"), 100, true, nullptr, nullptr,
                                                       rig.services);
        // No events run between this call and the reset, so a result delivered through the event
        // loop finds the card already destroyed.
        card->copyRecognisedText();
        // The extraction finishes and reports even when the card is gone.
        card.reset();
        rig.waitForSpeech(1);
        ASSERT_EQ(rig.spoken.size(), 1);
        EXPECT_EQ(rig.spoken[0], c.toast);
        EXPECT_EQ(rig.pasteboard.mimeData().text(), c.clipboard ? QString::fromUtf8(c.clipboard) : "before");
    }
}

} // namespace

namespace {

// A picture already in the thumbnail memory cache is on the card as it is
// made, before any paint or load; otherwise the load fills it in later.
TEST(MenuBarCardsTest, ThumbnailFromTheMemoryCacheFirst)
{
    CardRig rig;
    rig.services.loadsThumbnails = true;
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = rig.folder.file(QStringLiteral("Screenshot cached.png"));
    // The picture has to be a real file here, because the first card loads it from disk.
    ASSERT_TRUE(image.save(path));
    RecentMediaItem item = rig.item(QStringLiteral("Screenshot cached.png"));

    MenuBarMediaCard first(item, 100, true, nullptr, nullptr, rig.services);
    EXPECT_TRUE(first.thumbnail().isNull());
    first.show();
    QElapsedTimer timer;
    timer.start();
    while (first.thumbnail().isNull() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The loop above also ends after 10 seconds, and this tells a loaded picture from a timeout.
    ASSERT_FALSE(first.thumbnail().isNull());

    // This card is neither shown nor given any events before the check, so its picture must have
    // been set during construction.
    MenuBarMediaCard second(item, 100, true, nullptr, nullptr, rig.services);
    EXPECT_FALSE(second.thumbnail().isNull());
}

} // namespace
