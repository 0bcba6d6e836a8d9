// Organizer scan, protected items, collision-free targets and plan editing.
#include "organize/SmartOrganizerScanner.h"

#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "index/SafeSpecManager.h"
#include "organize/OrganizerError.h"
#include "organize/OrganizerFolderRules.h"
#include "organize/OrganizerResourceValues.h"
#include "organize/OrganizerSorting.h"
#include "tags/ProvenanceInspector.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

using PathText::extensionOf;
using PathText::lastComponent;

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The name without its extension ("archive.tar.gz" → "archive.tar").
QString baseName(const QString& name) { return PathText::stemOf(name); }
QString stemOf(const QString& path) { return baseName(lastComponent(path)).toLower(); }

// Something (a file, folder or even a dangling link) occupies the path. A
// dangling link counts: a move onto it would fail, so it is never chosen.
bool occupied(const QString& path) { return FileSystem::exists(path); }

QString joined(const QString& folder, const QString& name) {
    return folder == QStringLiteral("/") ? folder + name : folder + QLatin1Char('/') + name;
}

enum class Kind { video, audio, image };

const QHash<QString, Kind>& mainKinds() {
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> made;
        for (const char* e : {"mp4", "mov", "m4v", "mkv", "avi", "webm", "mxf", "mts", "braw", "r3d"})
            made.insert(QString::fromLatin1(e), Kind::video);
        for (const char* e : {"mp3", "wav", "m4a", "flac", "aif", "aiff", "aac", "ogg"})
            made.insert(QString::fromLatin1(e), Kind::audio);
        for (const char* e : {"jpg", "jpeg", "png", "heic", "webp", "tiff", "tif", "gif", "dng", "cr2", "cr3", "nef",
                              "arw", "raf", "orf", "rw2", "psd"})
            made.insert(QString::fromLatin1(e), Kind::image);
        return made;
    }();
    return kinds;
}

// The kinds of main file a sidecar extension may belong to; none when the
// extension is not in the table.
std::optional<QList<Kind>> ownerKinds(const QString& extension) {
    static const QHash<QString, QList<Kind>> table{
        {"srt", {Kind::video, Kind::audio}}, {"vtt", {Kind::video, Kind::audio}},
        {"edl", {Kind::video, Kind::audio}}, {"sup", {Kind::video, Kind::audio}},
        {"lrc", {Kind::audio}},              {"cue", {Kind::audio}},
        {"xmp", {Kind::video, Kind::image}}, {"xml", {Kind::video, Kind::image}},
    };
    const auto found = table.constFind(extension);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

struct PlannedCandidate {
    QString url;
    QString key;  // standardised path
    QString stem;
    QString folderName;
    QString category;
};

OrganizerError notAFileURL() {
    return OrganizerError(OrganizerError::organizerDomain, 1, QStringLiteral("Target must be a local file URL."));
}

// The folder path a scan works in: a "file:" URL's path, or the path given
// made absolute. Other URLs are refused.
QString localFolder(const QString& directory) {
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):/"));
    const auto match = scheme.match(directory);
    if (match.hasMatch()) {
        if (match.captured(1).compare(QStringLiteral("file"), Qt::CaseInsensitive) != 0)
            throw notAFileURL();
        const QUrl url(directory);
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            throw notAFileURL();
        return url.toLocalFile();
    }
    if (directory.isEmpty())
        throw notAFileURL();
    return directory.startsWith(QLatin1Char('/')) ? directory : QDir::current().absoluteFilePath(directory);
}

struct ListedEntry {
    QString name;
    bool regularFile;  // the listing says so: no folder, no stat needed
};

// The folder's entries in listing order, hidden ones left out. A name whose
// bytes are not valid UTF-8 cannot be named again by its path text, so it
// is left out too (it stays where it is).
QList<ListedEntry> listVisible(const QString& folder) {
    const QByteArray encoded = QFile::encodeName(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encoded.constData()), ::closedir);
    if (!dir)
        throw SystemError(errno, QStringLiteral("opendir ") + folder);
    QList<ListedEntry> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray bytes(entry->d_name);
        const QString name = QFile::decodeName(bytes);
        if (QFile::encodeName(name) != bytes)
            continue;
        names.append({name, entry->d_type == DT_REG});
    }
    if (errno != 0)
        throw SystemError(errno, QStringLiteral("readdir ") + folder);
    return names;
}

} // namespace

SmartOrganizerScanner::SmartOrganizerScanner()
    : SmartOrganizerScanner(Calendar::current(), [](const QString& path) {
          return DiscoveredSource::detect(ProvenanceInspector::inspect(path), std::nullopt);
      }) {}

SmartOrganizerScanner::SmartOrganizerScanner(Calendar calendar, SourceDetector detectSource, std::function<double()> now)
    : m_calendar(std::move(calendar)), m_detectSource(std::move(detectSource)), m_now(std::move(now)) {
    if (!m_now)
        m_now = [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
}

const QSet<QString>& SmartOrganizerScanner::sidecarExtensions() {
    static const QSet<QString> set{"xmp", "srt", "vtt", "edl", "xml", "lrc", "cue", "sup"};
    return set;
}

const QSet<QString>& SmartOrganizerScanner::protectedExtensions() {
    static const QSet<QString> set{"photolibrary", "photoslibrary", "aplibrary", "imovielibrary", "finalcutlibrary",
                                   "fcpbundle", "band", "logicx", "migratedphotolibrary", "migratedaplibrary",
                                   "tvlibrary", "musiclibrary", "app", "framework", "bundle", "plugin", "kext",
                                   "appex", "prefpane", "qlgenerator", "mdimporter", "saver", "xcodeproj",
                                   "xcworkspace", "playground", "cclibrary"};
    return set;
}

const QSet<QString>& SmartOrganizerScanner::protectedFileNames() {
    static const QSet<QString> set{".git", ".gitignore", ".gitattributes", ".DS_Store", ".localized",
                                   ".Trash", "node_modules", "DerivedData", "Podfile", "Package.swift",
                                   "package.json", "desktop.ini", "Thumbs.db"};
    return set;
}

namespace {
// The protected test's rules that look at the name alone.
bool protectedByName(const QString& name) {
    return SmartOrganizerScanner::protectedFileNames().contains(name) || name.startsWith(QLatin1Char('.'))
        || SmartOrganizerScanner::protectedExtensions().contains(extensionOf(name).toLower());
}
} // namespace

bool SmartOrganizerScanner::isProtectedOrPackage(const QString& path) {
    if (protectedByName(lastComponent(path)))
        return true;
    // Folders (and with them every bundle) stay; stat follows links.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<OrganizerSkippedItem::Reason> SmartOrganizerScanner::visibleSkipReason(const QString& path) {
    const QString name = lastComponent(path);
    if (protectedFileNames().contains(name) || name.startsWith(QLatin1Char('.')))
        return std::nullopt;
    if (protectedExtensions().contains(extensionOf(name).toLower()))
        return OrganizerSkippedItem::Reason::appOrLibrary;
    return OrganizerSkippedItem::Reason::folder;
}

QStringList SmartOrganizerScanner::compatibleOwners(const QString& sidecar, const QStringList& candidates) {
    const auto kinds = ownerKinds(extensionOf(lastComponent(sidecar)).toLower());
    if (!kinds)
        return candidates;
    QStringList owners;
    for (const QString& candidate : candidates) {
        const auto kind = mainKinds().constFind(extensionOf(lastComponent(candidate)).toLower());
        if (kind != mainKinds().constEnd() && kinds->contains(*kind))
            owners.append(candidate);
    }
    return owners.isEmpty() ? candidates : owners;
}

QString SmartOrganizerScanner::companionTarget(const QString& target, const QString& companion) {
    const QString extension = extensionOf(lastComponent(companion));
    const QString base = baseName(lastComponent(target));
    return joined(parentOf(target), extension.isEmpty() ? base : base + QLatin1Char('.') + extension);
}

QString SmartOrganizerScanner::resolveCollision(const QString& file, const QString& folder,
                                                const QStringList& companions, QSet<QString>& allocated) {
    const QString name = lastComponent(file);
    const QString base = baseName(name);
    const QString extension = extensionOf(name);
    auto collides = [&](const QString& attempt) {
        if (allocated.contains(attempt) || occupied(attempt))
            return true;
        for (const QString& companion : companions) {
            const QString target = companionTarget(attempt, companion);
            if (allocated.contains(target) || occupied(target))
                return true;
        }
        return false;
    };
    QString chosen = joined(folder, name);
    for (quint64 n = 1; collides(chosen); ++n) {
        QString numbered = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        if (!extension.isEmpty())
            numbered += QLatin1Char('.') + extension;
        chosen = joined(folder, numbered);
    }
    allocated.insert(chosen);
    for (const QString& companion : companions)
        allocated.insert(companionTarget(chosen, companion));
    return chosen;
}

OrganizerPlan SmartOrganizerScanner::scan(const QString& directory, OrganizerRecipe recipe) const {
    const QString root = localFolder(directory);
    QString base = root;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString standardBase = PathText::standardized(base);
    auto keyOf = [&](const QString& name) { return joined(standardBase, name); };

    OrganizerPlan plan;
    plan.rootDirectory = root;
    plan.recipe = recipe;

    // 1. Sort the listing into skipped items, sidecars and candidates.
    QStringList stemOrder;
    QHash<QString, QStringList> sidecarPile;  // stem → sidecar paths, listing order
    QStringList candidates;                   // names, listing order
    for (const auto& [name, regularFile] : listVisible(base)) {
        const QString path = joined(base, name);
        if (regularFile ? protectedByName(name) : isProtectedOrPackage(path)) {
            if (const auto reason = visibleSkipReason(path))
                plan.skipped.append({path, *reason});
            continue;
        }
        if (sidecarExtensions().contains(extensionOf(name).toLower())) {
            const QString stem = stemOf(name);
            auto& pile = sidecarPile[stem];
            if (pile.isEmpty())
                stemOrder.append(stem);
            pile.append(path);
            continue;
        }
        candidates.append(name);
    }

    // 2. Origins, counted over every movable file.
    QHash<QString, DiscoveredSource> sourceOf;
    QHash<QString, int> sourceCount;
    if (recipe == OrganizerRecipe::sourceOrigin) {
        for (const QString& name : candidates) {
            DiscoveredSource source = m_detectSource(joined(base, name));
            sourceCount[source.id] += 1;
            sourceOf.insert(name, std::move(source));
        }
    }

    // 3. Candidates in the user's order, each with its folder and label.
    {
        QList<std::pair<QByteArray, QString>> keyed;
        keyed.reserve(candidates.size());
        for (const QString& name : candidates)
            keyed.append({OrganizerSorting::localizedCaseInsensitiveKey(name), name});
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        candidates.clear();
        for (const auto& entry : keyed)
            candidates.append(entry.second);
    }
    const double now = m_now();
    QList<PlannedCandidate> planned;
    planned.reserve(candidates.size());
    QHash<QString, qsizetype> plannedByPath;
    QHash<QString, QStringList> groups;  // stem → candidate paths, in the order above
    for (const QString& name : candidates) {
        PlannedCandidate candidate;
        candidate.url = joined(base, name);
        candidate.key = keyOf(name);
        candidate.stem = stemOf(name);
        switch (recipe) {
        case OrganizerRecipe::categoryTidy:
            candidate.folderName = candidate.category = OrganizerFolderRules::categoryFolderName(name);
            break;
        case OrganizerRecipe::creatorWorkflow:
            candidate.folderName = candidate.category = OrganizerFolderRules::creatorWorkflowFolderName(name);
            break;
        case OrganizerRecipe::timelineMonth:
            candidate.folderName = OrganizerFolderRules::timelineMonthFolderName(
                OrganizerResourceValues::read(candidate.url), m_calendar, now);
            candidate.category = OrganizerFolderRules::extensionLabel(name);
            break;
        case OrganizerRecipe::timelineYear:
            candidate.folderName = OrganizerFolderRules::timelineYearFolderName(
                OrganizerResourceValues::read(candidate.url), m_calendar, now);
            candidate.category = OrganizerFolderRules::extensionLabel(name);
            break;
        case OrganizerRecipe::sourceOrigin: {
            const DiscoveredSource& source = sourceOf[name];
            if (sourceCount.value(source.id) >= OrganizerFolderRules::sourceFolderThreshold && !source.isOther) {
                candidate.folderName = OrganizerFolderRules::sanitizeFolderName(source.title);
                candidate.category = source.title;
            } else {
                candidate.folderName = OrganizerFolderRules::otherSourcesFolder;
                candidate.category = source.isOther ? QStringLiteral("Other") : source.title;
            }
            break;
        }
        }
        groups[candidate.stem].append(candidate.url);
        plannedByPath.insert(candidate.url, planned.size());
        planned.append(std::move(candidate));
    }

    // 4. Sidecars go with the owner of their stem when all possible owners
    // go to one folder; otherwise the stem is ambiguous.
    QHash<QString, QStringList> attachments;  // owner key → sidecar paths
    QSet<QString> ambiguousOwners;            // owner keys
    QHash<QString, AmbiguousSidecarGroup> ambiguous;
    for (const QString& stem : stemOrder) {
        const QStringList group = groups.value(stem);
        if (group.isEmpty())
            continue;
        QStringList sidecars = sidecarPile.value(stem);
        std::stable_sort(sidecars.begin(), sidecars.end(), [](const QString& a, const QString& b) {
            return OrganizerSorting::scalar(lastComponent(a), lastComponent(b)) < 0;
        });
        for (const QString& sidecar : sidecars) {
            const QStringList owners = compatibleOwners(sidecar, group);
            const QString firstFolder = planned[plannedByPath.value(owners.first())].folderName;
            const bool oneFolder = std::all_of(owners.begin(), owners.end(), [&](const QString& owner) {
                return planned[plannedByPath.value(owner)].folderName == firstFolder;
            });
            if (oneFolder) {
                attachments[planned[plannedByPath.value(owners.first())].key].append(sidecar);
                continue;
            }
            AmbiguousSidecarGroup& entry = ambiguous[stem];
            entry.stem = stem;
            entry.sidecarURLs.append(sidecar);
            for (const QString& owner : owners) {
                ambiguousOwners.insert(planned[plannedByPath.value(owner)].key);
                if (!entry.candidateAssetURLs.contains(owner))
                    entry.candidateAssetURLs.append(owner);
            }
        }
    }

    // 5. Actions, each under a target free on disk and in the plan.
    QSet<QString> allocated;
    QSet<QString> travelling;  // sidecar keys that travel with an action
    plan.actions.reserve(planned.size());
    for (const PlannedCandidate& candidate : planned) {
        if (ambiguousOwners.contains(candidate.key))
            continue;
        OrganizerAction action;
        action.sourceURL = candidate.url;
        action.folderName = candidate.folderName;
        action.category = candidate.category;
        action.sidecarURLs = attachments.value(candidate.key);
        action.targetURL = resolveCollision(candidate.url, joined(base, candidate.folderName), action.sidecarURLs,
                                            allocated);
        action.sourceFingerprint = OrganizerFileFingerprint::capture(candidate.url);
        for (const QString& sidecar : std::as_const(action.sidecarURLs)) {
            const QString key = keyOf(lastComponent(sidecar));
            travelling.insert(key);
            if (const auto print = OrganizerFileFingerprint::capture(sidecar))
                action.sidecarFingerprints.insert(key, *print);
        }
        plan.actions.append(std::move(action));
    }

    // 6. Ambiguous groups by stem; companions left behind.
    QSet<QString> shared;
    for (auto it = ambiguous.cbegin(); it != ambiguous.cend(); ++it) {
        plan.ambiguousSidecars.append(it.value());
        for (const QString& sidecar : it.value().sidecarURLs)
            shared.insert(keyOf(lastComponent(sidecar)));
    }
    std::sort(plan.ambiguousSidecars.begin(), plan.ambiguousSidecars.end(),
              [](const auto& a, const auto& b) { return OrganizerSorting::scalar(a.stem, b.stem) < 0; });
    for (const PlannedCandidate& candidate : planned)
        if (ambiguousOwners.contains(candidate.key))
            plan.skipped.append({candidate.url, OrganizerSkippedItem::Reason::sharedCompanion});
    for (const QString& stem : stemOrder) {
        for (const QString& sidecar : sidecarPile.value(stem)) {
            const QString key = keyOf(lastComponent(sidecar));
            if (shared.contains(key))
                plan.skipped.append({sidecar, OrganizerSkippedItem::Reason::sharedCompanion});
            else if (!travelling.contains(key))
                plan.skipped.append({sidecar, OrganizerSkippedItem::Reason::unmatchedCompanion});
        }
    }

    // 7. Order: skipped by reason then natural name order; actions by folder.
    std::stable_sort(plan.skipped.begin(), plan.skipped.end(), [](const auto& a, const auto& b) {
        if (a.reason != b.reason)
            return a.reason < b.reason;
        return OrganizerSorting::localizedStandard(lastComponent(a.url), lastComponent(b.url)) < 0;
    });
    std::stable_sort(plan.actions.begin(), plan.actions.end(), [](const auto& a, const auto& b) {
        return OrganizerSorting::scalar(a.folderName, b.folderName) < 0;
    });
    return plan;
}

std::optional<QString> SmartOrganizerScanner::folderNameProblem(const QString& typed, const QString& root) {
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Enter a name for the folder.");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return QStringLiteral("Folder names can't contain \u201c/\u201d or \u201c:\u201d.");
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("Folder names can't start with a period.");
    if (name.toUtf8().size() > 255)
        return QStringLiteral("That name is too long.");
    QString folder = root;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString target = joined(folder, name);
    struct stat info {};
    if (::stat(QFile::encodeName(target).constData(), &info) != 0)
        return std::nullopt;
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("A file named \u201c") + name + QStringLiteral("\u201d is already there.");
    // No file system here marks packages; bundles are known by extension.
    if (protectedExtensions().contains(extensionOf(name).toLower()))
        return QStringLiteral("\u201c") + name + QStringLiteral("\u201d is an app or library, not a folder.");
    return std::nullopt;
}

OrganizerPlan SmartOrganizerScanner::reassign(const OrganizerPlan& plan, const QSet<QUuid>& actionIDs,
                                              const QString& folder) {
    const QString name = folder.trimmed();
    const QString canonical = name.normalized(QString::NormalizationForm_C);
    const bool used = std::any_of(plan.actions.begin(), plan.actions.end(), [&](const OrganizerAction& action) {
        return action.folderName.normalized(QString::NormalizationForm_C) == canonical;
    });
    if (!used && folderNameProblem(name, plan.rootDirectory))
        return plan;
    if (actionIDs.isEmpty())
        return plan;

    QSet<QString> allocated;
    for (const OrganizerAction& action : plan.actions) {
        if (actionIDs.contains(action.id))
            continue;
        allocated.insert(action.targetURL);
        for (const QString& sidecar : action.sidecarURLs)
            allocated.insert(companionTarget(action.targetURL, sidecar));
    }
    QString root = plan.rootDirectory;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    const QString folderPath = joined(root, name);
    OrganizerPlan changed = plan;
    for (OrganizerAction& action : changed.actions) {
        if (!actionIDs.contains(action.id))
            continue;
        action.folderName = name;
        action.targetURL = resolveCollision(action.sourceURL, folderPath, action.sidecarURLs, allocated);
    }
    return changed;
}
