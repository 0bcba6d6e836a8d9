// The drawer's provenance card: which lines a table of snapshots brings (the
// downloading application, the domains, at most two recorded addresses, or
// that nothing was recorded), the addresses masked under the shield, and the
// addresses the extractor reads from the download attributes of a real file.
#include "fileinfo/ProvenanceCard.h"

#include "Platform/FileAttributes.h"
#include "components/ElidedLabel.h"
#include "extract/FileMetadataExtractor.h"
#include "prefs/PrivacyMasker.h"
#include "support/TestSupport.h"
#include "tags/ProvenanceInspector.h"
#include "DrawerCardsFixture.h"

#include <gtest/gtest.h>

namespace {

using Line = ProvenanceCard::Line;
using Kind = ProvenanceCard::Line::Kind;

// The last field is the tool tip, which a labelled row leaves empty.
Line labelled(const char* label, const char* value) { return {Kind::row, QString::fromUtf8(label), QString::fromUtf8(value), {}}; }
Line caption() { return {Kind::caption, {}, QStringLiteral("Where From"), {}}; }
// An address carries its full text as the tool tip too.
Line address(const char* text) { return {Kind::address, {}, QString::fromUtf8(text), QString::fromUtf8(text)}; }
Line nothing() { return {Kind::nothingRecorded, {}, QStringLiteral("No download provenance recorded for this file"), {}}; }

} // namespace

TEST(ProvenanceCard, LinesFollowWhatWasRecorded)
{
    // The three optional fields go into the snapshot as they are, so a row can tell an absent
    // value from an empty one. Both must lead to the same lines.
    struct Case {
        const char* name;
        std::optional<QString> app;
        std::optional<QStringList> domains;
        std::optional<QStringList> whereFroms;
        QList<Line> expected;
    };
    // One address more than the card shows: the third must appear in no expected line.
    const QStringList three{QStringLiteral("https://files.example.com/a.zip"), QStringLiteral("https://example.com/downloads"),
                            QStringLiteral("https://third.example.org/")};
    const std::vector<Case> cases{
        {"nothing recorded", std::nullopt, std::nullopt, std::nullopt, {nothing()}},
        {"empty texts and lists count as absent", QString(), QStringList(), QStringList{QStringLiteral(" ")}, {nothing()}},
        {"three addresses, two shown", std::nullopt, std::nullopt, three,
         {caption(), address("https://files.example.com/a.zip"), address("https://example.com/downloads")}},
        {"everything, in order", QStringLiteral("Chromium"), QStringList{QStringLiteral("example.com"), QStringLiteral("cdn.example.net")},
         QStringList{QStringLiteral("https://example.com/x")},
         {labelled("Downloaded Via", "Chromium"), labelled("Origin Domains", "example.com, cdn.example.net"), caption(),
          address("https://example.com/x")}},
        {"domains alone", std::nullopt, QStringList{QStringLiteral("example.com")}, std::nullopt,
         {labelled("Origin Domains", "example.com")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileMetadataSnapshot snapshot = drawerSnapshot(QStringLiteral("/home/ann/Downloads/a.zip"));
        snapshot.downloadApp = c.app;
        snapshot.provenanceDomains = c.domains;
        snapshot.whereFroms = c.whereFroms;
        // The lines are checked first without a widget; the card built below from the same
        // snapshot must then agree with them.
        EXPECT_EQ(ProvenanceCard::lines(snapshot, false), c.expected);
        const ProvenanceCard card(snapshot, false);
        EXPECT_EQ(card.title(), QStringLiteral("Download & Origin"));
        int addresses = 0;
        // A comparison adds 0 or 1, so the row with three recorded addresses counts 2, from its
        // two expected address lines.
        for (const Line& line : c.expected) addresses += line.kind == Kind::address;
        const auto shown = card.findChildren<ElidedLabel*>(QStringLiteral("whereFrom"));
        // A wrong number has to stop the row here, because the loop below indexes the labels
        // found.
        ASSERT_EQ(shown.size(), addresses);
        // whereFroms is read only when an address is expected, and the rows that expect one all
        // have a list. The addresses must keep their recorded order.
        for (int i = 0; i < addresses; ++i) EXPECT_EQ(shown[i]->toolTip(), c.whereFroms->at(i));
        // The notice has to be there when it is the only expected line, and absent in every other
        // row.
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("nothingRecorded")) != nullptr, c.expected == QList<Line>{nothing()});
    }
}

TEST(ProvenanceCard, AddressesAreMaskedWhileTheShieldRedacts)
{
    const QString secret = QStringLiteral("https://example.com/share?to=ann@example.com");
    FileMetadataSnapshot snapshot = drawerSnapshot(QStringLiteral("/tmp/a.pdf"));
    snapshot.whereFroms = QStringList{secret};
    // If masking left this address as it was, the masked and unmasked rows below would expect the
    // same text and prove nothing.
    ASSERT_NE(PrivacyMasker::mask(secret), secret);
    struct Case {
        bool shield, redact, masked;
    };
    // Shield, redaction, and whether the address is masked: either switch alone leaves the address
    // readable, and only both together mask it.
    for (const Case& c : std::vector<Case>{{false, true, false}, {true, false, false}, {true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.shield << c.redact);
        // The card is told of the shield directly but not of redaction, which reaches it only
        // through this scope. The scope therefore has to be set before the card is built.
        const ShieldScope scope(c.shield, false, false, c.redact);
        const ProvenanceCard card(snapshot, c.shield);
        const QString expected = c.masked ? PrivacyMasker::mask(secret) : secret;
        ASSERT_EQ(card.shownLines().size(), 2);
        EXPECT_EQ(card.shownLines()[1].text, expected);
        // The tool tip has to be masked as well, or pointing at the line would show the whole
        // address.
        EXPECT_EQ(card.shownLines()[1].toolTip, expected);
    }
}

TEST(ProvenanceCard, TheExtractorReadsTheDownloadAttributes)
{
    TempFolder temp;
    const QString path = temp.write(QStringLiteral("setup.tar.gz"), "x");
    // Zero means the attribute was written. The test cannot go on without it, for instance on a
    // file system that keeps no user attributes.
    ASSERT_EQ(FileAttributes::write(path, "user.xdg.origin.url", QByteArray("https://dl.example.org/setup.tar.gz")), 0);
    ASSERT_EQ(FileAttributes::write(path, "user.xdg.referrer.url", QByteArray("https://www.example.org/get")), 0);
    // Done after both writes and before the extraction, so that no earlier answer for this path
    // stands in for the new attributes.
    ProvenanceInspector::invalidateCache(path);
    const FileMetadataSnapshot snapshot = FileMetadataExtractor::extract(path, FileKind::doc);
    ASSERT_TRUE(snapshot.whereFroms);
    // The origin comes before the referrer.
    EXPECT_EQ(*snapshot.whereFroms,
              (QStringList{QStringLiteral("https://dl.example.org/setup.tar.gz"), QStringLiteral("https://www.example.org/get")}));
    ASSERT_TRUE(snapshot.provenanceDomains);
    EXPECT_EQ(*snapshot.provenanceDomains, (QStringList{QStringLiteral("dl.example.org"), QStringLiteral("example.org")}));
    const QList<Line> lines = ProvenanceCard::lines(snapshot, false);
    EXPECT_EQ(lines.last(), address("https://www.example.org/get"));
}
