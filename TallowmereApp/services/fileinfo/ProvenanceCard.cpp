// The drawer's provenance card (see the header).
#include "fileinfo/ProvenanceCard.h"

#include "components/AppTypography.h"
#include "components/ElidedLabel.h"
#include "components/StringTable.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QStringList present(const std::optional<QStringList>& list)
{
    QStringList kept;
    if (list)
        for (const QString& entry : *list)
            if (!entry.trimmed().isEmpty()) kept << entry;
    return kept;
}

} // namespace

QList<ProvenanceCard::Line> ProvenanceCard::lines(const FileMetadataSnapshot& snapshot, bool mask)
{
    using Kind = Line::Kind;
    QList<Line> out;
    if (snapshot.downloadApp && !snapshot.downloadApp->trimmed().isEmpty())
        out << Line{Kind::row, QStringLiteral("Downloaded Via"), *snapshot.downloadApp, {}};
    const QStringList domains = present(snapshot.provenanceDomains);
    if (!domains.isEmpty()) out << Line{Kind::row, QStringLiteral("Origin Domains"), domains.join(QStringLiteral(", ")), {}};
    const QStringList addresses = present(snapshot.whereFroms);
    if (!addresses.isEmpty()) {
        out << Line{Kind::caption, {}, say("Where From"), {}};
        for (const QString& address : addresses.mid(0, shownAddresses)) {
            // Addresses can carry tokens and e-mail addresses in their query.
            const QString shown = mask ? PrivacyMasker::mask(address) : address;
            out << Line{Kind::address, {}, shown, shown};
        }
    }
    if (out.isEmpty()) out << Line{Kind::nothingRecorded, {}, say("No download provenance recorded by macOS"), {}};
    return out;
}

ProvenanceCard::ProvenanceCard(const FileMetadataSnapshot& snapshot, bool isPrivacyShieldActive, QWidget* parent)
    : DrawerCard(QStringLiteral("Download & Origin"), QStringLiteral("arrow.down.circle"), parent),
      m_lines(lines(snapshot, isPrivacyShieldActive && PrivacyShieldStore::shared().redactSensitiveText()))
{
    setObjectName(QStringLiteral("provenanceCard"));
    const QFont mono = AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced);
    QVBoxLayout* block = nullptr;
    for (const Line& line : m_lines) {
        switch (line.kind) {
        case Line::Kind::row:
            addSpecRow(line.label, line.text);
            break;
        case Line::Kind::caption: {
            auto* column = new QWidget;
            block = new QVBoxLayout(column);
            block->setContentsMargins(0, 2, 0, 0);
            block->setSpacing(2);
            auto* caption = new QLabel(line.text, column);
            caption->setFont(AppTypography::system(11));
            caption->setForegroundRole(QPalette::PlaceholderText);
            block->addWidget(caption);
            addRow(column);
            break;
        }
        case Line::Kind::address: {
            auto* address = new ElidedLabel(line.text, mono, SystemColors::primary(), 1.0, Qt::ElideMiddle);
            address->setObjectName(QStringLiteral("whereFrom"));
            address->setToolTip(line.toolTip);
            if (block) block->addWidget(address);
            break;
        }
        case Line::Kind::nothingRecorded: {
            auto* empty = new QLabel(line.text);
            empty->setObjectName(QStringLiteral("nothingRecorded"));
            empty->setFont(AppTypography::system(11));
            empty->setForegroundRole(QPalette::PlaceholderText);
            empty->setWordWrap(true);
            empty->setContentsMargins(0, 2, 0, 2);
            addRow(empty);
            break;
        }
        }
    }
}
