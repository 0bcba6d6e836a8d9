// The file information drawer's lower cards as the drawer stacks them (tags,
// provenance, file system with its checksum row, and the footer), drawn
// offscreen in light and dark: before "Calculate", while hashing, with the
// checksum shown, and in a narrow column with the compact footer. Each
// picture must hold drawn content; when TALLOWMERE_SHOTS names a folder they
// are written there as drawer-hashing-<state>-<look>.png for a look by eye.
#include "Platform/FileAttributes.h"
#include "components/ApplicationAppearance.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "fileinfo/DrawerFooterBar.h"
#include "fileinfo/DrawerTagsCard.h"
#include "fileinfo/FileSystemCard.h"
#include "fileinfo/ProvenanceCard.h"
#include "support/TestSupport.h"
#include "tags/FinderTag.h"
#include "DrawerCardsFixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The drawer's background, its 14 pt content inset and the hairline over the footer.
class DrawerColumn : public QWidget {
public:
    DrawerColumn() { setAttribute(Qt::WA_DontShowOnScreen); }
    int hairline = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(Tokens::tokenBg()));
        if (hairline > 0) painter.fillRect(QRectF(0, hairline, width(), 0.5), ComponentPainter::color(SystemColors::separator()));
    }
};

void save(const QImage& shot, const QString& state, const char* look)
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    if (outDir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(outDir));
    shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/drawer-hashing-%1-%2.png").arg(state, QLatin1String(look)));
}

void spin(int milliseconds)
{
    waitUntil([] { return false; }, milliseconds);
}

} // namespace

TEST(DrawerHashingShots, CardsAndFooter)
{
    TempFolder temp;
    if (!FileAttributes::acceptsUserAttributes(temp.path())) GTEST_SKIP() << "no user extended attributes here";
    const QString report = temp.write(QStringLiteral("Downloads/Harbor works 2026.pdf"), "%PDF-1.4 harbor works");
    FinderTag::writeTags({{QStringLiteral("Red"), 6}, {QStringLiteral("Clients"), 4}, {QStringLiteral("draft"), 0}}, report);
    // Large and hole-filled: its checksum is still running when photographed.
    const QString image = temp.file(QStringLiteral("Downloads/disk-image.img"));
    {
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(64) << 30));
    }

    FileMetadataSnapshot snapshot = drawerSnapshot(report, 48'213);
    snapshot.creationDate = 1'765'000'000;
    snapshot.modificationDate = 1'765'900'000;
    snapshot.posixPermissions = QStringLiteral("644");
    snapshot.pageCount = 12;
    snapshot.provenanceDomains = QStringList{QStringLiteral("harbor.example.org")};
    snapshot.whereFroms = QStringList{QStringLiteral("https://harbor.example.org/reports/2026/Harbor%20works%202026.pdf"),
                                      QStringLiteral("https://harbor.example.org/reports/"),
                                      QStringLiteral("https://example.org/")};

    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);

        // `width` as the drawer gives it; a narrow drawer here holds the
        // file-system card alone (the long address words need more room).
        const auto shoot = [&](const QString& path, int width, const std::function<void(FileSystemCard&)>& act,
                               const QString& state) {
            const bool narrow = width < 300;
            const ResultRow row = ResultRow::fromFile(path, FileKind::pdf);
            FileMetadataSnapshot shown = snapshot;
            shown.url = path;
            DrawerColumn column;
            auto* stack = new QVBoxLayout(&column);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(0);
            auto* content = new QVBoxLayout;
            content->setContentsMargins(14, 14, 14, 14);
            content->setSpacing(14);
            if (!narrow) {
                content->addWidget(new DrawerTagsCard(row));
                content->addWidget(new ProvenanceCard(shown, false));
            }
            auto* files = new FileSystemCard(shown, row, false);
            content->addWidget(files);
            stack->addLayout(content);
            stack->addStretch(1);
            auto* footer = new DrawerFooterBar(shown, row, false);
            auto* footerBox = new QVBoxLayout;
            footerBox->setContentsMargins(14, 10, 14, 10);
            footerBox->addWidget(footer);
            stack->addLayout(footerBox);
            column.setFixedSize(width, narrow ? 360 : 720);
            column.show();
            act(*files);
            spin(400);
            column.hairline = footer->y() - 10;
            const QImage shot = column.grab().toImage();
            EXPECT_GE(distinctColours(shot, 8), 8) << look;
            save(shot, state, look);
            if (narrow) EXPECT_TRUE(footer->isCompact());
        };

        shoot(report, 340, [](FileSystemCard&) {}, QStringLiteral("calculate"));
        shoot(image, 340, [](FileSystemCard& card) { card.calculate(); }, QStringLiteral("hashing"));
        shoot(report, 340,
              [](FileSystemCard& card) {
                  card.calculate();
                  EXPECT_TRUE(waitUntil([&] { return card.computedHash().has_value(); }));
              },
              QStringLiteral("computed"));
        shoot(report, 260,
              [](FileSystemCard& card) {
                  card.calculate();
                  EXPECT_TRUE(waitUntil([&] { return card.computedHash().has_value(); }));
              },
              QStringLiteral("narrow"));
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}
