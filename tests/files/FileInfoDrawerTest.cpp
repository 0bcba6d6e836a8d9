// The file information drawer offscreen over fake snapshots: which cards a
// snapshot brings and in what order, the rows and formats of the media,
// camera and document cards, the name masking of the identity card, the
// empty and loading states, and the load order when the row changes while
// an older extraction is still running.
#include "fileinfo/FileInfoDrawer.h"

#include "components/StudioInspectorButtons.h"
#include "fileinfo/CameraExifCard.h"
#include "fileinfo/DocumentMetricsCard.h"
#include "fileinfo/DrawerFooterBar.h"
#include "fileinfo/FileIdentityCard.h"
#include "fileinfo/MediaSpecsCard.h"
#include "assembly/PanelSheetRegistry.h"
#include "panel/PanelSheetPresenter.h"
#include "panel/PanelTestSupport.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewSheets.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

namespace {

using Rows = QList<QPair<QString, QString>>;

// The id falls back to the path, so two rows for one file count as the same row unless a test
// passes its own id. The name is whatever follows the last slash: "/files/a.png" gives "a.png".
ResultRow rowFor(const QString& path, FileKind kind, const QString& id = {})
{
    ResultRow row;
    row.id = id.isEmpty() ? path : id;
    row.url = path;
    row.name = path.section(u'/', -1);
    row.kind = kind;
    return row;
}

// Fills only the address, name and size texts. The optional fields that call up the media, camera
// and document cards stay unset, so such a card in a test comes from a field that test set itself.
FileMetadataSnapshot snapshotOf(const QString& path)
{
    FileMetadataSnapshot snapshot;
    snapshot.url = path;
    snapshot.fileName = path.section(u'/', -1);
    snapshot.formattedSize = QStringLiteral("12 KB");
    snapshot.exactBytesString = QStringLiteral("12,000 bytes");
    return snapshot;
}

// An extractor whose answers the test hands out one path at a time.
class GatedExtractor {
public:
    // The returned function holds a bare pointer to this gate and blocks the thread that calls it.
    // The gate therefore has to outlive every extraction it started: tests declare it before the
    // drawer, and release each path they asked for.
    FileInfoDrawer::Extractor extractor()
    {
        return [this](const QString& path, FileKind) {
            std::unique_lock lock(m_mutex);
            // Counted before the wait, so calls() tells how many extractions have started,
            // including those still held back. The A-to-B test depends on this to know that both
            // are in flight.
            ++m_calls;
            // The wait gives up the mutex, so other extractions and release() can get in
            // meanwhile. Testing the map rather than a bare wake-up also covers a path released
            // before it was asked for, which returns at once.
            m_opened.wait(lock, [&] { return m_released.count(path) > 0; });
            return m_released.at(path);
        };
    }
    void release(const QString& path, const FileMetadataSnapshot& snapshot)
    {
        {
            std::lock_guard lock(m_mutex);
            // A released path is never taken out again, so a later extraction of the same path
            // gets this answer without another release.
            m_released[path] = snapshot;
        }
        // Extractions of different paths sleep on the same condition variable, so all are woken
        // and each looks for its own path. Waking just one could pick a thread whose path is still
        // held, and the right one would sleep on.
        m_opened.notify_all();
    }
    int calls()
    {
        // The count is written on the extracting threads and read from the test's thread, hence
        // the lock for a plain read.
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    std::map<QString, FileMetadataSnapshot> m_released;
    int m_calls = 0;
};

FileInfoDrawer::Extractor returning(const FileMetadataSnapshot& snapshot)
{
    // The snapshot is captured by value, so the function may run after the caller's variable is
    // gone. The answer takes the address it was asked for, which lets a default-made snapshot
    // serve for whichever row is loaded.
    return [snapshot](const QString& path, FileKind) {
        FileMetadataSnapshot copy = snapshot;
        copy.url = path;
        return copy;
    };
}

const QString documentTitle = QStringLiteral("Document & Text Metrics");
const QString mediaTitle = QStringLiteral("Media & Visual Specs");
const QString cameraTitle = QStringLiteral("Camera & EXIF");
const QString originTitle = QStringLiteral("Download & Origin");
const QString systemTitle = QStringLiteral("File System & Storage");

// MARK: card presence

TEST(FileInfoDrawerCards, TheSnapshotsContentDecidesWhichCardsShowAndInWhatOrder)
{
    struct Case {
        const char* name;
        FileKind kind;
        std::function<void(FileMetadataSnapshot&)> fill;
        QStringList specCards;  // after identity and tags
    };
    // One field is often enough, but not every field counts. A camera model, a lens or an ISO
    // speed brings the camera card, while the maker alone, or aperture, shutter and date without
    // those, does not. A width alone (10 in the last case) brings the media card; a height alone
    // does not.
    const Case cases[] = {
        {"nothing readable", FileKind::doc, [](FileMetadataSnapshot&) {}, {originTitle, systemTitle}},
        {"small text file", FileKind::code,
         [](FileMetadataSnapshot& s) {
             s.lineCount = 12;
             s.characterCount = 300;
             s.encoding = QStringLiteral("UTF-8");
         },
         {documentTitle, originTitle, systemTitle}},
        {"photograph with a camera", FileKind::image,
         [](FileMetadataSnapshot& s) {
             s.pixelWidth = 4032;
             s.pixelHeight = 3024;
             s.cameraMake = QStringLiteral("Acme");
             s.cameraModel = QStringLiteral("Shooter 9");
         },
         {mediaTitle, cameraTitle, originTitle, systemTitle}},
        {"only the camera maker", FileKind::image,
         [](FileMetadataSnapshot& s) {
             s.pixelWidth = 640;
             s.pixelHeight = 480;
             s.cameraMake = QStringLiteral("Acme");
         },
         {mediaTitle, originTitle, systemTitle}},
        {"aperture, shutter and date alone", FileKind::image,
         [](FileMetadataSnapshot& s) {
             s.fNumber = QStringLiteral("ƒ/1.8");
             s.exposureTime = QStringLiteral("1/250s");
             s.dateTaken = QStringLiteral("2023:07:14 18:02:55");
         },
         {originTitle, systemTitle}},
        {"an ISO speed alone", FileKind::image, [](FileMetadataSnapshot& s) { s.iso = 100; },
         {cameraTitle, originTitle, systemTitle}},
        {"a height without a width", FileKind::image, [](FileMetadataSnapshot& s) { s.pixelHeight = 480; },
         {originTitle, systemTitle}},
        {"a duration alone", FileKind::audio,
         [](FileMetadataSnapshot& s) { s.formattedDuration = QStringLiteral("3:05"); },
         {mediaTitle, originTitle, systemTitle}},
        {"a PDF with an empty title", FileKind::pdf, [](FileMetadataSnapshot& s) { s.pdfTitle = QString(); },
         {documentTitle, originTitle, systemTitle}},
        {"a picture that is also a document", FileKind::doc,
         [](FileMetadataSnapshot& s) {
             s.pixelWidth = 10;
             s.pageCount = 2;
             s.lensModel = QStringLiteral("Wide");
         },
         {mediaTitle, cameraTitle, documentTitle, originTitle, systemTitle}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileMetadataSnapshot snapshot = snapshotOf(QStringLiteral("/files/item"));
        c.fill(snapshot);
        FileInfoDrawer drawer(rowFor(QStringLiteral("/files/item"), c.kind), false, {}, false, returning(snapshot));
        // The answer arrives some time after construction, so the cards can be compared only once
        // the snapshot is in. By then the loading row has to be gone and the footer present, which
        // the next checks take without further waiting.
        ASSERT_TRUE(waitFor([&] { return drawer.snapshot().has_value(); }));
        EXPECT_FALSE(drawer.isLoading());
        EXPECT_FALSE(drawer.showsLoadingRow());
        EXPECT_TRUE(drawer.showsFooter());
        // These two cards stand first whatever the snapshot holds, so the table lists only what
        // follows them.
        QStringList expected{QStringLiteral("Identity"), QStringLiteral("Finder Tags")};
        expected << c.specCards;
        EXPECT_EQ(drawer.cardTitles(), expected);
    }
}

// Assigning QString() gives the optional a value, an empty one. Presence asks whether there is a
// value, whereas the row list leaves out empty text, so the two answers differ here and a card
// with a heading alone is the expected result.
TEST(FileInfoDrawerCards, AnEmptyPdfTitleGivesTheCardWithItsTitleAndNoRows)
{
    FileMetadataSnapshot snapshot;
    snapshot.pdfTitle = QString();
    EXPECT_TRUE(DocumentMetricsCard::isPresent(snapshot));
    EXPECT_TRUE(DocumentMetricsCard::rows(snapshot).isEmpty());
    DocumentMetricsCard card(snapshot);
    EXPECT_EQ(card.title(), documentTitle);
    // The search goes through all descendants, so the labels of even a single row would raise the
    // count above two.
    EXPECT_EQ(card.findChildren<QLabel*>().size(), 2);  // the symbol and the title
}

// MARK: rows and formats

TEST(FileInfoDrawerCards, MediaRowsFollowTheirOrderAndFormats)
{
    // Every field is set at once because this comparison checks the order of the rows as well as
    // their text. A new row in the media card has to be added to the expected list at its exact
    // place.
    FileMetadataSnapshot video;
    video.pixelWidth = 3840;
    video.pixelHeight = 2160;
    video.aspectRatioString = QStringLiteral("16:9");
    video.megapixelsString = QStringLiteral("8.3 MP");
    video.videoCodec = QStringLiteral("HEVC (H.265)");
    video.frameRate = 29.97;
    video.formattedDuration = QStringLiteral("1:02:05");
    video.videoBitrate = 2'540'000;
    video.audioCodec = QStringLiteral("AAC");
    video.audioChannels = 2;
    video.audioSampleRate = 44'100;
    video.audioBitrate = 128'000;  // never shown
    video.colorModel = QStringLiteral("RGB");
    video.colorProfileName = QStringLiteral("sRGB IEC61966-2.1");
    video.dpi = 72;
    // False is a value of its own here: it gives the row "No", whereas an unset field gives no
    // row, as the single-field cases below show.
    video.hasAlpha = false;
    const Rows expected{{"Dimensions", "3840 × 2160"},
                        {"Aspect Ratio", "16:9"},
                        {"Megapixels", "8.3 MP"},
                        {"Video Codec", "HEVC (H.265)"},
                        {"Framerate", "29.97 fps"},
                        {"Duration", "1:02:05"},
                        {"Video Bitrate", "2.5 Mbps"},
                        {"Audio Codec", "AAC"},
                        {"Audio Channels", "Stereo (2 ch)"},
                        {"Sample Rate", "44.1 kHz"},
                        {"Color Model", "RGB"},
                        {"Color Profile", "sRGB IEC61966-2.1"},
                        {"DPI Resolution", "72 DPI"},
                        {"Transparency (Alpha)", "No"}};
    EXPECT_EQ(MediaSpecsCard::rows(video), expected);

    // One field at a time: the row it gives, or none.
    struct Case {
        const char* name;
        std::function<void(FileMetadataSnapshot&)> fill;
        Rows rows;
    };
    // Zero is not treated alike everywhere: a sample rate, frame rate or bit rate of 0 gives no
    // row, but 0 channels is still shown. An empty colour model also keeps its row, with a blank
    // value, unlike the empty texts of the document card.
    const Case cases[] = {
        {"width without height", [](FileMetadataSnapshot& s) { s.pixelWidth = 640; }, {}},
        {"mono", [](FileMetadataSnapshot& s) { s.audioChannels = 1; }, {{"Audio Channels", "Mono (1 ch)"}}},
        {"six channels", [](FileMetadataSnapshot& s) { s.audioChannels = 6; }, {{"Audio Channels", "6 channels"}}},
        {"no channels", [](FileMetadataSnapshot& s) { s.audioChannels = 0; }, {{"Audio Channels", "0 channels"}}},
        {"48 kHz", [](FileMetadataSnapshot& s) { s.audioSampleRate = 48'000; }, {{"Sample Rate", "48.0 kHz"}}},
        {"sample rate 0", [](FileMetadataSnapshot& s) { s.audioSampleRate = 0; }, {}},
        {"frame rate 0", [](FileMetadataSnapshot& s) { s.frameRate = 0; }, {}},
        {"bit rate 0", [](FileMetadataSnapshot& s) { s.videoBitrate = 0; }, {}},
        {"bit rate 1,500", [](FileMetadataSnapshot& s) { s.videoBitrate = 1'500; }, {{"Video Bitrate", "1 kbps"}}},
        {"bit rate 999", [](FileMetadataSnapshot& s) { s.videoBitrate = 999; }, {{"Video Bitrate", "0 kbps"}}},
        {"transparent", [](FileMetadataSnapshot& s) { s.hasAlpha = true; },
         {{"Transparency (Alpha)", "Yes (Transparent)"}}},
        {"empty colour model", [](FileMetadataSnapshot& s) { s.colorModel = QString(); }, {{"Color Model", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new snapshot for each case, so that a field left from the case before cannot add a
        // row.
        FileMetadataSnapshot snapshot;
        c.fill(snapshot);
        EXPECT_EQ(MediaSpecsCard::rows(snapshot), c.rows);
    }

    // The unit changes at exactly 1,000,000 bits. Below it the value is cut to whole thousands,
    // not rounded: 999,999 gives 999 kbps rather than 1000. From there on one decimal is shown, so
    // 12,345,678 becomes 12.3 Mbps.
    const std::pair<std::int64_t, const char*> bitrates[] = {
        {999'999, "999 kbps"}, {1'000'000, "1.0 Mbps"}, {2'540'000, "2.5 Mbps"}, {12'345'678, "12.3 Mbps"}};
    for (const auto& [bits, text] : bitrates) EXPECT_EQ(MediaSpecsCard::formatBitrate(bits), QString::fromUtf8(text));
}

TEST(FileInfoDrawerCards, CameraAndDocumentRowsFollowTheirOrderAndFormats)
{
    // The Device row shows the model alone; the maker is set here to prove that it is not put in
    // front. The ISO speed 12800 is written without a thousands separator.
    FileMetadataSnapshot photo;
    photo.cameraMake = QStringLiteral("Acme");
    photo.cameraModel = QStringLiteral("Shooter 9");
    photo.lensModel = QStringLiteral("Wide 4mm");
    photo.focalLength = QStringLiteral("4.3 mm");
    photo.fNumber = QStringLiteral("ƒ/1.8");
    photo.exposureTime = QStringLiteral("1/250s");
    photo.iso = 12800;
    photo.dateTaken = QStringLiteral("2023:07:14 18:02:55");
    const Rows camera{{"Device", "Shooter 9"},        {"Lens", "Wide 4mm"},          {"Focal Length", "4.3 mm"},
                      {"Aperture", "ƒ/1.8"},          {"Shutter Speed", "1/250s"}, {"ISO Sensitivity", "12800"},
                      {"Date Taken", "2023:07:14 18:02:55"}};
    EXPECT_EQ(CameraExifCard::rows(photo), camera);

    FileMetadataSnapshot pdf;
    pdf.pageCount = 1;
    pdf.pdfTitle = QStringLiteral("Annual Report");
    pdf.pdfAuthor = QString();  // empty: no row
    pdf.pdfCreator = QStringLiteral("Writer");
    pdf.isEncrypted = false;
    pdf.lineCount = 1234;
    pdf.characterCount = 56789;
    pdf.encoding = QStringLiteral("UTF-8");
    const Rows document{{"Page Count", "1 page"},          {"PDF Title", "Annual Report"}, {"Creator Software", "Writer"},
                        {"Encrypted", "No"},               {"Lines of Code", "1234"},      {"Characters", "56789"},
                        {"Text Encoding", "UTF-8"}};
    EXPECT_EQ(DocumentMetricsCard::rows(pdf), document);

    // Clears every field set above, so just the two set next can give rows. The page count of 0 is
    // a real value and reads "0 pages"; the singular is for exactly 1.
    pdf = {};
    pdf.pageCount = 0;
    pdf.isEncrypted = true;
    EXPECT_EQ(DocumentMetricsCard::rows(pdf), (Rows{{"Page Count", "0 pages"}, {"Encrypted", "Yes (Protected)"}}));
    pdf.pageCount = 12;
    EXPECT_EQ(DocumentMetricsCard::rows(pdf).front().second, QStringLiteral("12 pages"));
}

// A QLabel left at its default text format guesses from the content, and a title holding tags
// would be drawn as rich text. The title comes from the file, so the label has to be set to plain
// text explicitly.
TEST(FileInfoDrawerCards, ValuesFromTheFileAreShownAsPlainText)
{
    FileMetadataSnapshot pdf;
    pdf.pdfTitle = QStringLiteral("<b>Quarterly</b> <img src=\"/etc/passwd\">");
    DocumentMetricsCard card(pdf);
    QLabel* value = nullptr;
    // Matching the label by the whole title also shows that the markup reached it unchanged,
    // neither stripped nor escaped.
    for (QLabel* label : card.findChildren<QLabel*>())
        if (label->text() == *pdf.pdfTitle) value = label;
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->textFormat(), Qt::PlainText);
}

// MARK: identity

TEST(FileInfoDrawerIdentity, TheNameIsMaskedOnlyWithTheShieldOnAndTitleMaskingOn)
{
    // The store is shared by the whole process, so its setting is remembered here and put back at
    // the end; otherwise later tests would run with whatever the last case left.
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    const bool before = store.maskTitles();
    const QString name = QStringLiteral("invoice for jane.doe@example.com.pdf");
    const QString masked = FileIdentityCard::shownName(name, true, true);
    // If masking left this name as it is, the comparisons below would pass whether or not the
    // drawer masked anything.
    ASSERT_NE(masked, name);
    struct Case {
        bool shield;
        bool maskTitles;
        bool isMasked;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    ResultRow row = rowFor(QStringLiteral("/files/") + name, FileKind::pdf);
    row.name = name;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shield " << c.shield << ", mask titles " << c.maskTitles);
        store.setMaskTitles(c.maskTitles);
        FileInfoDrawer drawer(row, c.shield, {}, false, returning(snapshotOf(row.url)));
        EXPECT_EQ(drawer.identityCard()->nameText(), c.isMasked ? masked : name);
        // Turning title masking over while the drawer shows follows at once.
        store.setMaskTitles(!c.maskTitles);
        // Each drawer passes through three states. With shield on and title masking off it opens
        // with the plain name, is masked once title masking goes on, and is plain again when the
        // shield goes off. The name is compared right after each change, so the card has to update
        // within the call.
        EXPECT_EQ(drawer.identityCard()->nameText(), c.shield && !c.maskTitles ? masked : name);
        // As does the host's new shield state.
        drawer.setPrivacyShieldActive(!c.shield);
        EXPECT_EQ(drawer.identityCard()->nameText(), !c.shield && !c.maskTitles ? masked : name);
    }
    store.setMaskTitles(before);
    // The drawers above are destroyed without waiting for their loads, so work may still be
    // running on the pool when the loop ends.
    QThreadPool::globalInstance()->waitForDone();
}

TEST(FileInfoDrawerIdentity, TheBadgeNamesTheKindAndTheSizeComesWithTheSnapshot)
{
    const std::pair<FileKind, const char*> badges[] = {
        {FileKind::screenshot, "Screenshot"}, {FileKind::image, "Image"}, {FileKind::pdf, "PDF"},
        {FileKind::doc, "Document"},          {FileKind::audio, "Audio"}, {FileKind::video, "Video"},
        {FileKind::code, "Code"}};
    for (const auto& [kind, title] : badges) {
        FileIdentityCard card(rowFor(QStringLiteral("/files/x"), kind), false);
        EXPECT_EQ(card.kindText(), QString::fromUtf8(title));
    }

    GatedExtractor gate;
    FileInfoDrawer drawer(rowFor(QStringLiteral("/files/a.png"), FileKind::image), false, {}, false, gate.extractor());
    EXPECT_EQ(drawer.identityCard()->kindText(), QStringLiteral("Image"));
    // The gate holds the extraction back, so the size is sure to be missing at this point, while
    // the kind is already there because it comes from the row.
    EXPECT_EQ(drawer.identityCard()->sizeText(), std::nullopt);
    gate.release(QStringLiteral("/files/a.png"), snapshotOf(QStringLiteral("/files/a.png")));
    ASSERT_TRUE(waitFor([&] { return drawer.snapshot().has_value(); }));
    EXPECT_EQ(drawer.identityCard()->sizeText(), QStringLiteral("12 KB"));
    QThreadPool::globalInstance()->waitForDone();
}

TEST(FileInfoDrawerIdentity, TheIconComesFromTheFilesDetectedTypeReadOffTheGuiThread)
{
    TempFolder folder;
    // No extension: only the file's bytes tell that it is a PNG picture.
    const QString path = folder.file(QStringLiteral("picture"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The format is named because the path has no suffix from which QImage could choose one.
    ASSERT_TRUE(image.save(path, "PNG"));
    EXPECT_TRUE(FileIdentityCard::detectedIconNames(path).contains(QStringLiteral("image-png")));
    EXPECT_TRUE(FileIdentityCard::detectedIconNames(folder.path()).contains(QStringLiteral("inode-directory")));

    FileInfoDrawer drawer(rowFor(path, FileKind::image), false, {}, false, returning(snapshotOf(path)));
    // Checked straight after construction, with no wait in between: the drawer has to come up with
    // another icon first and change it when the detected type arrives.
    EXPECT_FALSE(drawer.identityCard()->showsDetectedIcon());
    EXPECT_TRUE(waitFor([&] { return drawer.identityCard()->showsDetectedIcon(); }));
    QThreadPool::globalInstance()->waitForDone();
}

// MARK: states and loads

TEST(FileInfoDrawerStates, WithoutARowOnlyTheHeaderAndTheEmptyStateShow)
{
    int closed = 0;
    FileInfoDrawer drawer(std::nullopt, false, [&] { ++closed; }, false, returning(FileMetadataSnapshot{}));
    EXPECT_TRUE(drawer.showsEmptyState());
    EXPECT_FALSE(drawer.showsLoadingRow());
    EXPECT_FALSE(drawer.showsFooter());
    EXPECT_TRUE(drawer.cardTitles().isEmpty());
    // FileInfoDrawer declares a minimumWidth of its own, which hides the function of QWidget, so
    // the widget's actual minimum is read through the base class.
    EXPECT_EQ(static_cast<QWidget&>(drawer).minimumWidth(), 260);
    {
        // A host's layout never makes it narrower.
        QWidget host;
        auto* line = new QHBoxLayout(&host);
        line->setContentsMargins(0, 0, 0, 0);
        auto* hosted = new FileInfoDrawer(std::nullopt, false, {}, false, returning(FileMetadataSnapshot{}), &host);
        line->addWidget(hosted);
        // Asks for far less than the drawer's 260. The layout passes the drawer's minimum up to
        // the host, and activate() makes it take effect now instead of with a later event.
        host.resize(120, 400);
        host.show();
        host.layout()->activate();
        EXPECT_GE(host.minimumSizeHint().width(), 260);
        EXPECT_GE(hosted->width(), 260);
    }

    auto* close = drawer.header()->findChild<StudioInspectorCloseButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close Info Drawer (Ctrl+I)"));
    close->click();
    EXPECT_EQ(closed, 1);

    // The fourth argument marks a drawer embedded in a host. Its header has no close button, even
    // though a close callback is passed.
    FileInfoDrawer embedded(std::nullopt, false, [&] { ++closed; }, true, returning(FileMetadataSnapshot{}));
    EXPECT_EQ(embedded.header()->findChild<StudioInspectorCloseButton*>(), nullptr);
}

TEST(FileInfoDrawerStates, ANewRowShowsIdentityAndTagsAtOnceThenTheLoadingRowThenItsCards)
{
    GatedExtractor gate;
    const QString a = QStringLiteral("/files/a.txt");
    const QString b = QStringLiteral("/files/b.txt");
    FileInfoDrawer drawer(std::nullopt, false, {}, false, gate.extractor());

    drawer.setRow(rowFor(a, FileKind::code));
    EXPECT_FALSE(drawer.showsEmptyState());
    EXPECT_TRUE(drawer.showsLoadingRow());
    EXPECT_EQ(drawer.cardTitles(), (QStringList{"Identity", "Finder Tags"}));
    EXPECT_FALSE(drawer.showsFooter());

    FileMetadataSnapshot textA = snapshotOf(a);
    textA.lineCount = 3;
    gate.release(a, textA);
    ASSERT_TRUE(waitFor([&] { return !drawer.isLoading(); }));
    EXPECT_EQ(drawer.cardTitles(), (QStringList{"Identity", "Finder Tags", documentTitle, originTitle, systemTitle}));
    ASSERT_TRUE(drawer.showsFooter());
    EXPECT_TRUE(drawer.footer()->isEnabled());

    // Another file: its cards go, A's size is not shown for B, and A's footer
    // stays in place but does nothing until B's snapshot lands.
    drawer.setRow(rowFor(b, FileKind::code));
    EXPECT_TRUE(drawer.showsLoadingRow());
    EXPECT_EQ(drawer.cardTitles(), (QStringList{"Identity", "Finder Tags"}));
    // The old snapshot is kept until the new one lands, which is what keeps the footer in place.
    // The identity card must not take its size from it, since the address belongs to another file.
    EXPECT_EQ(drawer.snapshot()->url, a);
    EXPECT_EQ(drawer.identityCard()->sizeText(), std::nullopt);
    ASSERT_TRUE(drawer.showsFooter());
    EXPECT_FALSE(drawer.footer()->isEnabled());
    gate.release(b, snapshotOf(b));
    ASSERT_TRUE(waitFor([&] { return !drawer.isLoading(); }));
    EXPECT_EQ(drawer.snapshot()->url, b);
    EXPECT_TRUE(drawer.footer()->isEnabled());

    // Another row of the same file (a different match in it): the size stays.
    drawer.setRow(rowFor(b, FileKind::code, QStringLiteral("b#line-40")));
    EXPECT_TRUE(drawer.isLoading());
    EXPECT_EQ(drawer.identityCard()->sizeText(), QStringLiteral("12 KB"));
    ASSERT_TRUE(waitFor([&] { return !drawer.isLoading(); }));

    // The same id again only redraws; nothing is read.
    const int calls = gate.calls();
    ResultRow renamed = rowFor(b, FileKind::code, QStringLiteral("b#line-40"));
    renamed.name = QStringLiteral("b renamed.txt");
    drawer.setRow(renamed);
    EXPECT_FALSE(drawer.isLoading());
    EXPECT_EQ(drawer.identityCard()->nameText(), QStringLiteral("b renamed.txt"));
    // An extraction started by mistake would run on the pool, so the pool is emptied before the
    // count is compared.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(gate.calls(), calls);

    // No row: the empty state, no footer.
    drawer.setRow(std::nullopt);
    EXPECT_TRUE(drawer.showsEmptyState());
    EXPECT_FALSE(drawer.showsFooter());
    EXPECT_EQ(drawer.snapshot(), std::nullopt);
}

TEST(FileInfoDrawerStates, SwitchingFromAToBEndsOnBEvenWhenAFinishesLast)
{
    GatedExtractor gate;
    const QString a = QStringLiteral("/files/a.jpg");
    const QString b = QStringLiteral("/files/b.pdf");
    int shown = 0;
    FileInfoDrawer drawer(rowFor(a, FileKind::image), false, {}, false, gate.extractor());
    // A's load began in the constructor, before this connection, but the gate holds it, so no
    // signal can be missed.
    QObject::connect(&drawer, &FileInfoDrawer::snapshotShown, [&] { ++shown; });
    drawer.setRow(rowFor(b, FileKind::pdf));
    // Without this wait B could be released before A had started, and the test would no longer
    // cover an older extraction that overlaps a newer one. Both block at once, so the pool needs
    // two free threads.
    ASSERT_TRUE(waitFor([&] { return gate.calls() == 2; }));  // both extractions are running

    FileMetadataSnapshot pdf = snapshotOf(b);
    pdf.pageCount = 4;
    gate.release(b, pdf);
    ASSERT_TRUE(waitFor([&] { return !drawer.isLoading(); }));
    // A's answer would bring the media and camera cards, so taking it by mistake would show in the
    // card titles as well as in the snapshot.
    FileMetadataSnapshot photo = snapshotOf(a);
    photo.pixelWidth = 10;
    photo.cameraModel = QStringLiteral("Shooter 9");
    gate.release(a, photo);
    QThreadPool::globalInstance()->waitForDone();
    waitFor([] { return false; }, 50);  // A's late answer is delivered, and dropped

    EXPECT_EQ(drawer.snapshot(), pdf);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(drawer.isLoading());
    EXPECT_EQ(drawer.cardTitles(), (QStringList{"Identity", "Finder Tags", documentTitle, originTitle, systemTitle}));
}

// MARK: the preview actions' sheet

TEST(FileInfoDrawerSheet, TheFileInfoSheetHoldsTheDrawerForItsRowAndShieldAndClosesFromIt)
{
    registerPanelSheets();
    ASSERT_TRUE(PreviewSheets::has(QStringLiteral("fileInfo")));
    TempFolder folder;
    const QString path = folder.write(QStringLiteral("notes.txt"), "one\ntwo\n");
    PreviewSheets::Request request;
    request.row = rowFor(path, FileKind::doc);
    request.privacyShieldActive = true;
    std::unique_ptr<QDialog> sheet(PreviewSheets::makeDialog(QStringLiteral("fileInfo"), request));
    ASSERT_NE(sheet, nullptr);
    auto* drawer = sheet->findChild<FileInfoDrawer*>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->isPrivacyShieldActive());
    ASSERT_TRUE(drawer->row().has_value());
    EXPECT_EQ(drawer->row()->url, path);
    // No extractor is handed in here, so the sheet's drawer reads the file in the temporary folder
    // itself.
    ASSERT_TRUE(waitFor([&] { return drawer->snapshot().has_value(); }));
    EXPECT_TRUE(drawer->snapshot()->lineCount.has_value());

    // open() returns at once, whereas exec() would wait inside its own event loop and the click
    // below would never be reached.
    sheet->open();
    auto* close = drawer->header()->findChild<StudioInspectorCloseButton*>();
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace
