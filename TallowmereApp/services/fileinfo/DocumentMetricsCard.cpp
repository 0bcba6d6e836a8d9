// DocumentMetricsCard: see DocumentMetricsCard.h.
#include "fileinfo/DocumentMetricsCard.h"

#include "components/StringTable.h"

using StringTable::localized;

DocumentMetricsCard::DocumentMetricsCard(const FileMetadataSnapshot& snapshot, QWidget* parent)
    : DrawerCard(QStringLiteral("Document & Text Metrics"), QStringLiteral("doc.text"), parent)
{
    setObjectName(QStringLiteral("documentMetricsCard"));
    for (const auto& [label, value] : rows(snapshot)) addSpecRow(label, value);
}

bool DocumentMetricsCard::isPresent(const FileMetadataSnapshot& snapshot)
{
    return snapshot.pageCount.has_value() || snapshot.lineCount.has_value() || snapshot.pdfTitle.has_value();
}

QList<QPair<QString, QString>> DocumentMetricsCard::rows(const FileMetadataSnapshot& s)
{
    QList<QPair<QString, QString>> out;
    auto filled = [](const std::optional<QString>& text) { return text && !text->isEmpty(); };
    if (s.pageCount) {
        const QString value = *s.pageCount == 1
                                  ? localized(QStringLiteral("1 page"))
                                  : StringTable::formatted(QStringLiteral("%lld pages"), {qint64(*s.pageCount)});
        out.append({localized(QStringLiteral("Page Count")), value});
    }
    if (filled(s.pdfTitle)) out.append({QStringLiteral("PDF Title"), *s.pdfTitle});
    if (filled(s.pdfAuthor)) out.append({QStringLiteral("Author"), *s.pdfAuthor});
    if (filled(s.pdfCreator)) out.append({QStringLiteral("Creator Software"), *s.pdfCreator});
    if (s.isEncrypted)
        out.append({localized(QStringLiteral("Encrypted")),
                    *s.isEncrypted ? localized(QStringLiteral("Yes (Protected)")) : localized(QStringLiteral("No"))});
    if (s.lineCount) out.append({QStringLiteral("Lines of Code"), QString::number(*s.lineCount)});
    if (s.characterCount) out.append({QStringLiteral("Characters"), QString::number(*s.characterCount)});
    if (s.encoding) out.append({QStringLiteral("Text Encoding"), *s.encoding});
    return out;
}
