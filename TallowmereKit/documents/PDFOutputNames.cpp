// Names of everything the PDF page tools create: suggested destinations and
// split folders, the free name for a taken destination and the page files of
// a split. Names stay within a byte budget by cutting the source's base name
// at a character boundary, and never name an existing item or the source.
// Only looks at the file system; any thread.
#include "documents/PDFManipulator.h"

#include "Platform/FileSystem.h"
#include "extract/TextUnits.h"
#include "index/SafeSpecManager.h"
#include "Platform/PathText.h"

#include <QFileInfo>
#include <QSet>

namespace {

// Builds a name from a shortened base, a label, a number and an extension, and tries rising
// numbers until one is free. The suggestions, freeDestination and the split all end in firstFree;
// the split folder has its own loop because an empty folder is acceptable there. Lengths are
// counted in UTF-8 bytes, not in characters. Nothing is created or reserved, so a name is free
// only as of the moment it was looked up.
int utf8Length(const QString& text) { return int(text.toUtf8().size()); }

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A slash at index 0 and no slash at all both give the root, so callers are expected to pass
    // absolute paths.
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString join(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The last path component without its extension ("Annual.Report.pdf" gives
// "Annual.Report").
QString baseNameOf(const QString& path) {
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot belongs to the name: ".pdf" stays whole instead of becoming empty.
    return dot <= 0 ? name : name.left(dot);
}

// Something is at the path; a link counts even when it leads nowhere.
using FileSystem::exists;

bool isFree(const QString& candidate, const QString& source) {
    // The second test matters when the source itself is not on disk: exists is then false for its
    // path, yet that path must not be handed out.
    return !exists(candidate) && !PDFManipulator::resolvesToSameFile(candidate, source);
}

// The first of name + label + ext, name + label + " 2" + ext, ... that is free.
QString firstFree(const QString& folder, const QString& base, const QString& label, const QString& extension,
                  const QString& source, const std::function<bool(const QString&)>& alsoTaken = {}) {
    for (qint64 n = 1;; ++n) {
        const QString number = n == 1 ? QString() : QLatin1Char(' ') + QString::number(n);
        const QString candidate = join(folder, base + label + number + extension);
        // alsoTaken is empty by default, and calling an empty std::function throws, hence the test
        // before the call.
        if (isFree(candidate, source) && !(alsoTaken && alsoTaken(candidate))) return candidate;
    }
}

QString suggested(const QString& source, const PageIndexSet& pages, const QString& prefix,
                  const std::optional<QString>& folder) {
    const QString into = folder ? *folder : folderOf(source);
    const QString label = PDFManipulator::safeSuffixLabel(pages, prefix);
    // The 4 is ".pdf" and the 8 leaves room for a space and a number of up to seven digits. The
    // label " (Page 3)" has 9 bytes, so the base may keep 248 - 21 = 227.
    const int budget = std::max(16, 248 - (utf8Length(label) + 4 + 8));
    const QString base = PDFManipulator::truncatedUTF8Prefix(baseNameOf(source), budget);
    return firstFree(into, base, label, QStringLiteral(".pdf"), source);
}

} // namespace

namespace PDFManipulator {

QString truncatedUTF8Prefix(const QString& text, int maxBytes) {
    if (utf8Length(text) <= maxBytes) return text;
    const std::vector<qsizetype> bounds = TextUnits::boundaries(text);
    int bytes = 0;
    qsizetype end = 0;
    // Adds whole pieces between neighbouring boundaries while they fit. With a budget of 3, "éab"
    // gives "éa": 2 bytes, then 1, and "b" would make 4.
    for (std::size_t i = 1; i < bounds.size(); ++i) {
        const int size = utf8Length(text.mid(bounds[i - 1], bounds[i] - bounds[i - 1]));
        if (bytes + size > maxBytes) break;
        bytes += size;
        end = bounds[i];
    }
    // Not even the first piece fitted; a fixed word keeps the name from starting with the bare
    // label.
    return end == 0 ? QStringLiteral("PDF") : text.left(end);
}

QString safeSuffixLabel(const PageIndexSet& pages, const QString& prefix) {
    // Without a label the suggestion is the source's own name, which beside the source moves on to
    // "Report 2.pdf".
    if (pages.empty()) return {};
    const QString text = prefix + formatPageRange(pages);
    // A long list of scattered pages would eat up the base name, so past 96 bytes only the count
    // is shown, as in " (40 Pages)".
    if (utf8Length(text) <= 96) return QStringLiteral(" (") + text + QLatin1Char(')');
    return QStringLiteral(" (") + prefix + QString::number(pages.size())
         + (pages.size() == 1 ? QStringLiteral(" Page") : QStringLiteral(" Pages")) + QLatin1Char(')');
}

QString defaultDestination(const QString& source, const PageIndexSet& pageIndices,
                           const std::optional<QString>& folder) {
    return suggested(source, pageIndices, QString(), folder);
}

QString defaultDestinationAfterRemoving(const QString& source, const PageIndexSet& removedIndices,
                                        const std::optional<QString>& folder) {
    return suggested(source, removedIndices, QStringLiteral("Without "), folder);
}

QString defaultSplitDirectory(const QString& source) {
    const QString parent = folderOf(source);
    const QString base = baseNameOf(source);
    // Usable means missing, or a folder that is empty. A folder whose entries cannot be listed
    // counts as taken.
    const auto usable = [](const QString& folder) {
        if (!exists(folder)) return true;
        if (FileSystem::entryType(folder) != FileSystem::EntryType::folder) return false;
        const auto names = FileSystem::entryNames(folder);
        return names && names->isEmpty();
    };
    const QString first = join(parent, truncatedUTF8Prefix(base, 210) + QStringLiteral(" (Split Pages)"));
    if (usable(first)) return first;
    for (qint64 n = 2;; ++n) {
        const QString suffix = QLatin1Char(' ') + QString::number(n);
        // The number's bytes come out of the base, so with " 2" the base gets 208 and the whole
        // name still stays within 224 bytes.
        const QString cut = truncatedUTF8Prefix(base, std::max(16, 210 - utf8Length(suffix)));
        const QString candidate = join(parent, cut + QStringLiteral(" (Split Pages)") + suffix);
        if (usable(candidate)) return candidate;
    }
}

// The requested name is tried first; if "Cut.pdf" is taken, the number goes before the extension
// and gives "Cut 2.pdf".
QString freeDestination(const QString& destination, const QString& source) {
    const QString name = destination.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot <= 0 ? QString() : name.mid(dot);
    const int budget = std::max(16, 248 - (utf8Length(extension) + 8));
    const QString base = truncatedUTF8Prefix(baseNameOf(destination), budget);
    return firstFree(folderOf(destination), base, QString(), extension, source);
}

QStringList splitPageFiles(const QString& source, int pageCount, const QString& folder) {
    // Numbers are padded to the width of the last one, so names sort in page order: with 120
    // pages, page 7 becomes " (Page 007)".
    const int width = std::max(1, int(QString::number(pageCount).size()));
    const QString base = baseNameOf(source);
    QStringList files;
    // No page file is written until the whole list is planned, so exists cannot see the earlier
    // names; this set stands in for them.
    QSet<QString> planned;
    for (int page = 1; page <= pageCount; ++page) {
        const QString suffix = QStringLiteral(" (Page %1)").arg(page, width, 10, QLatin1Char('0'));
        const QString cut = truncatedUTF8Prefix(base, std::max(16, 248 - (utf8Length(suffix) + 4 + 8)));
        const QString file = firstFree(folder, cut, suffix, QStringLiteral(".pdf"), source, [&](const QString& c) {
            return planned.contains(PathText::standardized(c));
        });
        planned.insert(PathText::standardized(file));
        files << file;
    }
    return files;
}

} // namespace PDFManipulator
