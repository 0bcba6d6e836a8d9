#include "search/MeaningGate.h"

#include <QStringView>

namespace {

struct Row {
    const char* model;
    const char* revision;  // the first seven characters are compared
    double z;
    const char* basis;
};

// Measured with `furrow meaning-gate` on an index of a mixed folder; a new
// embedder or a new revision of one gets its own row.
const Row table[] = {
    // 479 files (400 software texts, 79 pictures), 1,434 vector rows, 108
    // queries, 46,746 unrelated pairs: z median 0.37, p99 2.6, p99.9 3.4; the
    // best unrelated file per query at z 3.2 (median), 3.8 (p90), 4.53 (max).
    {"tallowmere-hash-768", "16f0db9", 4.75, "built-in feature hashing, 108 queries on 479 files"},
};

} // namespace

std::optional<MeaningGate> MeaningGate::forModel(const QString& model, const QString& revision)
{
    const QStringView prefix = QStringView(revision).left(7);
    for (const Row& row : table)
        if (model == QLatin1String(row.model) && prefix == QLatin1String(row.revision).left(7))
            return MeaningGate{row.z, QString::fromUtf8(row.basis)};
    return std::nullopt;
}

std::optional<MeaningGate> MeaningGate::forVectorSource(const std::optional<QString>& source)
{
    if (!source)
        return std::nullopt;
    const qsizetype at = source->indexOf(u'@');
    if (at <= 0)
        return std::nullopt;
    const qsizetype space = source->indexOf(u' ', at);
    return forModel(source->left(at), source->mid(at + 1, space < 0 ? -1 : space - at - 1));
}
