// The organizer's scan: the listing, each candidate's folder under the recipe,
// sidecars by stem, targets and the plan's order.
#include "organize/SmartOrganizerScanner.h"

#include "Platform/SystemError.h"
#include "extract/CarriedDate.h"
#include "index/SafeSpecManager.h"
#include "organize/OrganizerError.h"
#include "organize/OrganizerFolderRules.h"
#include "organize/OrganizerProtectedItems.h"
#include "organize/OrganizerResourceValues.h"
#include "organize/OrganizerSidecarOwners.h"
#include "organize/OrganizerSorting.h"
#include "organize/OrganizerTargets.h"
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

namespace {

QString lastComponent(const QString& path) { return QFileInfo(path).fileName(); }
// The lower-cased name up to its last dot, the key that pairs sidecars with candidates whatever
// their case: "IMG_1.JPG" and "img_1.xmp" both give "img_1", while "a.b.jpg" gives "a.b".
QString stemOf(const QString& path) { return QFileInfo(path).completeBaseName().toLower(); }

// One movable item between the choice of its folder and its action. `url` is a plain path joined
// to the folder as given and is used for disk access; `key` is the same item under the
// standardised folder and is what the sets and maps of owners compare. `folderName` decides the
// target, `category` is only the label.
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
    // An empty text has to be refused before the next step, which would otherwise turn it into the
    // current directory.
    if (directory.isEmpty())
        throw notAFileURL();
    return directory.startsWith(QLatin1Char('/')) ? directory : QDir::current().absoluteFilePath(directory);
}

struct ListedEntry {
    QString name;
    // False does not mean a folder: links and entries whose type the file system does not report
    // also land here, and scan() then checks them by path.
    bool regularFile;  // the listing says so: no folder, no stat needed
};

// The folder's entries in listing order, hidden ones left out. A name whose
// bytes are not valid UTF-8 cannot be named again by its path text, so it
// is left out too (it stays where it is).
QList<ListedEntry> listVisible(const QString& folder) {
    const QByteArray encoded = QFile::encodeName(folder);
    // The deleter closes the directory on every way out, the throws included.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encoded.constData()), ::closedir);
    if (!dir)
        throw SystemError(errno, QStringLiteral("opendir ") + folder);
    QList<ListedEntry> names;
    // readdir returns null both at the end of the folder and on an error; only errno tells the two
    // apart, so it has to start at zero.
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        // This also drops "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray bytes(entry->d_name);
        const QString name = QFile::decodeName(bytes);
        // Decoding replaces invalid bytes, so encoding the name again gives different bytes and
        // shows that the path text would not reach this entry.
        if (QFile::encodeName(name) != bytes)
            continue;
        names.append({name, entry->d_type == DT_REG});
    }
    if (errno != 0)
        throw SystemError(errno, QStringLiteral("readdir ") + folder);
    return names;
}

} // namespace

// Leaves the clock and the date reader to the defaults set in the other constructor; only the
// origin detector is supplied here.
SmartOrganizerScanner::SmartOrganizerScanner()
    : SmartOrganizerScanner(Calendar::current(), [](const QString& path) {
          return DiscoveredSource::detect(ProvenanceInspector::inspect(path), std::nullopt);
      }) {}

// `now` and `readCarriedDate` may be empty and are then replaced below. `detectSource` has no
// fallback: an empty one makes a sourceOrigin scan throw as soon as there is a candidate.
SmartOrganizerScanner::SmartOrganizerScanner(Calendar calendar, SourceDetector detectSource, std::function<double()> now,
                                             CarriedDateReader readCarriedDate)
    : m_calendar(std::move(calendar)), m_detectSource(std::move(detectSource)), m_now(std::move(now)),
      m_readCarriedDate(std::move(readCarriedDate)) {
    // Seconds since the epoch with their fraction: 1500 ms gives 1.5.
    if (!m_now)
        m_now = [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
    // Captures a copy of `m_calendar`: the parameter has been moved from by now, and a copy does
    // not tie the function to this object's lifetime.
    if (!m_readCarriedDate)
        m_readCarriedDate = [calendar = m_calendar](const QString& path) { return CarriedDate::read(path, calendar); };
}

// Must name the same recipes whose cases in scan() call `datedValues`; the others choose a folder
// without reading dates.
bool SmartOrganizerScanner::readsFileDates(OrganizerRecipe recipe) {
    return recipe == OrganizerRecipe::timelineMonth || recipe == OrganizerRecipe::timelineYear;
}

// The order of the steps matters. Origins are counted before folders are chosen because a folder
// depends on the totals, folders are known before sidecars are matched because a match depends on
// them, and sidecars are attached before targets are resolved because they are part of that call.
// Throws when the directory is refused or cannot be listed.
OrganizerPlan SmartOrganizerScanner::scan(const QString& directory, OrganizerRecipe recipe) const {
    const QString root = localFolder(directory);
    QString base = root;
    // "/a/b//" becomes "/a/b", but "/" stays whole. The plan's `rootDirectory` keeps the untrimmed
    // text.
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString standardBase = SafeSpecManager::standardized(base);
    auto keyOf = [&](const QString& name) { return OrganizerTargets::joined(standardBase, name); };

    OrganizerPlan plan;
    plan.rootDirectory = root;
    plan.recipe = recipe;

    // 1. Sort the listing into skipped items, sidecars and candidates.
    QStringList stemOrder;
    QHash<QString, QStringList> sidecarPile;  // stem → sidecar paths, listing order
    QStringList candidates;                   // names, listing order
    for (const auto& [name, regularFile] : listVisible(base)) {
        const QString path = OrganizerTargets::joined(base, name);
        // A regular file is judged by its name alone; anything else needs its path looked at,
        // since it may be a package.
        if (regularFile ? OrganizerProtectedItems::isProtectedName(name)
                        : OrganizerProtectedItems::isProtectedOrPackage(path)) {
            // A protected item without a visible reason is left out of the plan altogether.
            if (const auto reason = OrganizerProtectedItems::visibleSkipReason(path))
                plan.skipped.append({path, *reason});
            continue;
        }
        if (OrganizerProtectedItems::isSidecarName(name)) {
            const QString stem = stemOf(name);
            auto& pile = sidecarPile[stem];
            // The first sidecar of a stem records the stem, so `stemOrder` has no duplicates and
            // gives steps 4 and 6 a fixed order that the hash itself cannot.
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
            // Detection runs once per file; step 3 reuses the stored result.
            DiscoveredSource source = m_detectSource(OrganizerTargets::joined(base, name));
            sourceCount[source.id] += 1;
            sourceOf.insert(name, std::move(source));
        }
    }

    // 3. Candidates in the user's order, each with its folder and label.
    {
        // The sort key is built once per name instead of in every comparison. Names with equal
        // keys keep their listing order.
        QList<std::pair<QByteArray, QString>> keyed;
        keyed.reserve(candidates.size());
        for (const QString& name : candidates)
            keyed.append({OrganizerSorting::localizedCaseInsensitiveKey(name), name});
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        candidates.clear();
        for (const auto& entry : keyed)
            candidates.append(entry.second);
    }
    // Read once, so that every file of the scan is dated against the same moment.
    const double now = m_now();
    // The timeline recipes' dates: what the file carries first, then the
    // file system's dates.
    const auto datedValues = [this](const QString& path) {
        std::optional<OrganizerResourceValues> values = OrganizerResourceValues::read(path);
        // Folders get no carried date, and values that could not be read are passed on empty for
        // the folder rule to deal with.
        if (values && !values->isDirectory)
            values->carriedDate = m_readCarriedDate(path);
        return values;
    };
    QList<PlannedCandidate> planned;
    planned.reserve(candidates.size());
    QHash<QString, qsizetype> plannedByPath;
    QHash<QString, QStringList> groups;  // stem → candidate paths, in the order above
    for (const QString& name : candidates) {
        PlannedCandidate candidate;
        candidate.url = OrganizerTargets::joined(base, name);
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
            candidate.folderName =
                OrganizerFolderRules::timelineMonthFolderName(datedValues(candidate.url), m_calendar, now);
            candidate.category = OrganizerFolderRules::extensionLabel(name);
            break;
        case OrganizerRecipe::timelineYear:
            candidate.folderName =
                OrganizerFolderRules::timelineYearFolderName(datedValues(candidate.url), m_calendar, now);
            candidate.category = OrganizerFolderRules::extensionLabel(name);
            break;
        case OrganizerRecipe::sourceOrigin: {
            // Step 2 stored a source for every candidate under this same recipe, so the lookup
            // finds one.
            const DiscoveredSource& source = sourceOf[name];
            // A source with too few files gets no folder of its own: its files go to the shared
            // folder but still show the source's title as their label.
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
        // The size before the append is the index this candidate is about to take. It must be
        // stored before the move below empties `candidate`.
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
        // No candidate has this stem; step 6 reports these sidecars as unmatched.
        if (group.isEmpty())
            continue;
        QStringList sidecars = sidecarPile.value(stem);
        std::stable_sort(sidecars.begin(), sidecars.end(), [](const QString& a, const QString& b) {
            return OrganizerSorting::scalar(lastComponent(a), lastComponent(b)) < 0;
        });
        for (const QString& sidecar : sidecars) {
            // Relies on at least one owner coming back, each a path from `group`, because
            // `first()` needs an element and the owners are looked up in `plannedByPath`.
            const QStringList owners = OrganizerSidecarOwners::compatibleOwners(sidecar, group);
            const QString firstFolder = planned[plannedByPath.value(owners.first())].folderName;
            const bool oneFolder = std::all_of(owners.begin(), owners.end(), [&](const QString& owner) {
                return planned[plannedByPath.value(owner)].folderName == firstFolder;
            });
            // Say a.jpg and a.mov are both possible owners of a.xmp. If they share a folder, a.xmp
            // travels with the first of them; if their folders differ, all three stay where they
            // are.
            if (oneFolder) {
                attachments[planned[plannedByPath.value(owners.first())].key].append(sidecar);
                continue;
            }
            AmbiguousSidecarGroup& entry = ambiguous[stem];
            entry.stem = stem;
            entry.sidecarURLs.append(sidecar);
            for (const QString& owner : owners) {
                ambiguousOwners.insert(planned[plannedByPath.value(owner)].key);
                // Two sidecars of one stem can name the same owner, which is listed once.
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
        // Moving this owner would part it from a sidecar that may belong to it, so it gets no
        // action.
        if (ambiguousOwners.contains(candidate.key))
            continue;
        OrganizerAction action;
        action.sourceURL = candidate.url;
        action.folderName = candidate.folderName;
        action.category = candidate.category;
        action.sidecarURLs = attachments.value(candidate.key);
        action.targetURL = OrganizerTargets::resolveCollision(candidate.url, OrganizerTargets::joined(base, candidate.folderName),
                                                             action.sidecarURLs,
                                            allocated);
        action.sourceFingerprint = OrganizerFileFingerprint::capture(candidate.url);
        for (const QString& sidecar : std::as_const(action.sidecarURLs)) {
            const QString key = keyOf(lastComponent(sidecar));
            // Filled from actions, not from `attachments`: a sidecar attached to an owner that
            // stays behind because of another sidecar never gets here, so step 6 still lists it as
            // skipped.
            travelling.insert(key);
            // A sidecar whose fingerprint cannot be taken still travels; it just has no entry in
            // the map.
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
    // The hash yields its groups in no dependable order; stems are unique, so this sort makes the
    // result repeatable.
    std::sort(plan.ambiguousSidecars.begin(), plan.ambiguousSidecars.end(),
              [](const auto& a, const auto& b) { return OrganizerSorting::scalar(a.stem, b.stem) < 0; });
    for (const PlannedCandidate& candidate : planned)
        if (ambiguousOwners.contains(candidate.key))
            plan.skipped.append({candidate.url, OrganizerSkippedItem::Reason::sharedCompanion});
    // Every sidecar from the listing ends up either in an action or in `skipped` once; shared ones
    // also appear in `ambiguousSidecars`.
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
    // A stable sort, so actions within one folder keep the name order from step 3.
    std::stable_sort(plan.actions.begin(), plan.actions.end(), [](const auto& a, const auto& b) {
        return OrganizerSorting::scalar(a.folderName, b.folderName) < 0;
    });
    return plan;
}
