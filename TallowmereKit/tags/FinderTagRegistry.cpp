// Built once per process (shared) or per test; every member takes m_lock.
#include "tags/FinderTagRegistry.h"

#include "Platform/AppPaths.h"
#include "Platform/Error.h"
#include "Platform/FileSystem.h"
#include "Platform/StoreFile.h"
#include "Platform/WriteReplacing.h"
#include "tags/FinderTag.h"
#include "tags/NaturalOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr qsizetype maxRegistryBytes = 4 * 1024 * 1024;

// De-duplication key: trimmed, lower case, "grey" read as "gray".
QString normalisedName(const QString& name) {
    // Serves de-duplication in reload only. The keys of m_colorMap are plain lower case, with
    // "gray" and "grey" as two entries, so this form must not be used to look colours up there.
    QString result = name.trimmed().toLower();
    if (result == QLatin1String("grey")) result = QStringLiteral("gray");
    return result;
}

// The registry file's object: none when nothing is there or (`damaged` set)
// when the file is unusable: too large, not a JSON object, nested too deep.
// A damaged registry is left as it is and never written over: it may hold the
// user's tags. A registry that is a link is set aside (the link itself) and
// counts as none.
std::optional<nlohmann::json> readRegistry(const QString& path, bool* damaged) {
    *damaged = false;
    StoreFile::Json read = StoreFile::readJson(path, maxRegistryBytes);
    if (std::holds_alternative<StoreFile::Missing>(read)) return std::nullopt;
    QString reason;
    if (const auto* broken = std::get_if<StoreFile::Damaged>(&read)) {
        if (broken->link) {
            const QString aside = StoreFile::setAside(path);
            // When no aside name comes back, control falls through and the link counts as damaged,
            // which keeps persist from writing.
            if (!aside.isEmpty()) {
                std::fprintf(stderr, "tag registry %s is a symbolic link; it is kept as %s\n", qPrintable(path),
                             qPrintable(aside));
                return std::nullopt;
            }
        }
        reason = broken->reason;
    }
    else if (!std::get<nlohmann::json>(read).is_object()) reason = QStringLiteral("is not a JSON object");
    // An empty reason is the sign of success, so a Damaged result must carry a non-empty one;
    // std::get would throw otherwise.
    if (reason.isEmpty()) return std::move(std::get<nlohmann::json>(read));
    std::fprintf(stderr, "tag registry %s %s\n", qPrintable(path), qPrintable(reason));
    *damaged = true;
    return std::nullopt;
}

} // namespace

FinderTagRegistry& FinderTagRegistry::shared() {
    // Built on the first call, which also reads the file. Nothing that reload calls may call
    // shared(), because re-entering the initialisation of a local static is undefined.
    static FinderTagRegistry instance(defaultRegistryFile());
    return instance;
}

QString FinderTagRegistry::defaultRegistryFile() {
    return AppPaths::applicationSupport() + QStringLiteral("/tag-registry.json");
}

FinderTagRegistry::FinderTagRegistry(QString registryFile) : m_file(std::move(registryFile)) {
    reload();
}

// Returns false only for a damaged file; a missing one returns true with both lists untouched.
// hasFavorites tells a stored empty list from one that is absent or malformed.
bool FinderTagRegistry::readFile(QStringList* favorites, bool* hasFavorites, QList<StoredTag>* tags) const {
    *hasFavorites = false;
    bool damaged = false;
    const std::optional<nlohmann::json> root = readRegistry(m_file, &damaged);
    if (!root) return !damaged;
    if (const auto it = root->find("FavoriteTagNames"); it != root->end() && it->is_array()) {
        // One entry that is not a string discards the whole favourites list, while blank names are
        // merely skipped. Bad entries under "FinderTags" are dropped one by one instead.
        bool allStrings = true;
        for (const auto& entry : *it) allStrings = allStrings && entry.is_string();
        if (allStrings) {
            *hasFavorites = true;
            for (const auto& entry : *it) {
                const QString name = QString::fromStdString(entry.get<std::string>());
                if (!name.trimmed().isEmpty()) *favorites << name;
            }
        }
    }
    if (const auto it = root->find("FinderTags"); it != root->end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_object()) continue;
            const auto name = entry.find("n");
            if (name == entry.end() || !name->is_string()) continue;
            const auto label = entry.find("l");
            int colour = 0;
            if (label != entry.end() && label->is_number_integer()) {
                const auto value = label->get<long long>();
                // Saturates before narrowing: 4294967298 becomes INT_MAX and is later clamped to
                // 7, where a plain cast would wrap it to 2.
                colour = value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : int(value));
            }
            *tags << StoredTag{QString::fromStdString(name->get<std::string>()), colour};
        }
    }
    return true;
}

void FinderTagRegistry::sortByName(QList<FinderTagItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const FinderTagItem& a, const FinderTagItem& b) {
        return NaturalOrder::compare(a.name, b.name) < 0;
    });
}

// Builds all three tables in local variables and moves them into the members at the end, under one
// lock, so readers see either the old set or the new one. The lock is also held while the file is
// read, so they wait for that.
void FinderTagRegistry::reload() {
    std::lock_guard guard(m_lock);
    QHash<QString, int> colorMap;
    // Seeding the standard names makes registerDiscoveredTag treat them as known, so it does not
    // save them, and lets the sidebar find their colours.
    for (const FinderTag tag : FinderTag::allCases()) colorMap.insert(tag.rawValue().toLower(), tag.colorIndex());
    colorMap.insert(QStringLiteral("grey"), 1);
    colorMap.insert(QStringLiteral("gray"), 1);

    QStringList favorites;
    bool hasFavorites = false;
    QList<StoredTag> stored;
    if (!readFile(&favorites, &hasFavorites, &stored)) {
        std::fprintf(stderr, "tag registry %s is unreadable; using the standard colours\n",
                     qPrintable(m_file));
        favorites.clear();
        stored.clear();
        hasFavorites = false;
    }
    // A stored empty list is not replaced here: no item in the full list is then pinned, but the
    // sidebar still falls back to the seven standard colours further down.
    if (!hasFavorites) favorites = FinderTag::standardNames();

    QSet<QString> pinnedKeys;
    for (const QString& favorite : favorites) pinnedKeys.insert(normalisedName(favorite));

    QList<FinderTagItem> all;
    QSet<QString> taken;
    for (const StoredTag& tag : stored) {
        colorMap.insert(tag.name.toLower(), tag.colorIndex);
        const QString key = normalisedName(tag.name);
        // The first stored spelling is the one listed. A stored "Grey" takes the key "gray", so
        // the loop below does not add the standard Gray beside it.
        if (taken.contains(key)) continue;
        taken.insert(key);
        all << FinderTagItem{tag.name, FinderTag::clampColorIndex(tag.colorIndex), pinnedKeys.contains(key), false};
    }
    for (const FinderTag tag : FinderTag::allCases()) {
        const QString key = normalisedName(tag.rawValue());
        if (taken.contains(key)) continue;
        taken.insert(key);
        QString name = tag.rawValue();
        // A standard colour missing from the file is listed under the user's own spelling: with
        // the favourite "grey" the item is named "grey", has colour 1 and is pinned.
        for (const QString& favorite : favorites)
            if (normalisedName(favorite) == key) {
                name = favorite;
                break;
            }
        all << FinderTagItem{name, tag.colorIndex(), pinnedKeys.contains(key), false};
    }
    sortByName(all);

    QList<FinderTagItem> sidebar;
    QSet<QString> sidebarTaken;
    // The sidebar keeps the order of the favourites, unlike the sorted full list, and shows "Gray"
    // and "grey" once, as whichever comes first.
    for (const QString& favorite : favorites) {
        const QString key = normalisedName(favorite);
        if (sidebarTaken.contains(key)) continue;
        sidebarTaken.insert(key);
        // The map is searched without trimming, so the fallback serves names with blanks: " Red "
        // misses "red" but still gets 6. A name unknown to both gets 0.
        int colour = colorMap.value(favorite.toLower(), FinderTag::standardColorIndex(favorite).value_or(0));
        sidebar << FinderTagItem{favorite, FinderTag::clampColorIndex(colour), true, false};
    }
    if (sidebar.isEmpty())
        for (const FinderTag tag : FinderTag::allCases())
            sidebar << FinderTagItem{tag.rawValue(), tag.colorIndex(), true, false};

    m_colorMap = std::move(colorMap);
    m_allTags = std::move(all);
    m_sidebarTags = std::move(sidebar);
}

// Returns a copy made under the lock, so the caller can walk it while another thread changes the
// registry.
QList<FinderTagItem> FinderTagRegistry::allTags() const {
    std::lock_guard guard(m_lock);
    return m_allTags;
}

QList<FinderTagItem> FinderTagRegistry::sidebarTags() const {
    std::lock_guard guard(m_lock);
    return m_sidebarTags;
}

int FinderTagRegistry::colorIndex(const QString& name) const {
    // Standard names are answered before the map is consulted, so a colour stored in the file
    // cannot change them here.
    if (const auto standard = FinderTag::standardColorIndex(name)) return *standard;
    std::lock_guard guard(m_lock);
    // The result is not clamped: a stored 12 comes back as 12, and parseTagString, for one, clamps
    // it itself.
    return m_colorMap.value(name.trimmed().toLower(), 0);
}

void FinderTagRegistry::registerDiscoveredTag(const QString& name, int colorIndex) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return;
    const QString key = trimmed.toLower();
    {
        // The inner block releases m_lock before persist runs, so readers do not wait for disk
        // access or for another process's lock file.
        std::lock_guard guard(m_lock);
        // A new name with a colour below 1 ends up with 0, since the standard names are already in
        // the map.
        if (colorIndex < 1)
            colorIndex = m_colorMap.value(key, FinderTag::standardColorIndex(key).value_or(0));
        // Test and insert share one lock, so when two threads bring the same new name only one
        // goes on to save it.
        if (m_colorMap.contains(key)) return;
        m_colorMap.insert(key, colorIndex);
        const bool known = std::any_of(m_allTags.cbegin(), m_allTags.cend(), [&](const FinderTagItem& item) {
            return FinderTag::areTagsEqual(item.name, trimmed);
        });
        if (!known) {
            m_allTags << FinderTagItem{trimmed, FinderTag::clampColorIndex(colorIndex), false, true};
            sortByName(m_allTags);
        }
    }
    persist(trimmed, colorIndex, false);
}

// Takes one of three ways: an unchanged colour returns without touching the disk, a new name goes
// to registerDiscoveredTag, and a changed colour updates both lists and replaces the one in the
// file.
void FinderTagRegistry::recordTagColor(const QString& name, int colorIndex) {
    const QString trimmed = name.trimmed();
    // An index below 1 means no colour and must not erase a recorded one; standard names keep
    // their fixed colours.
    if (trimmed.isEmpty() || colorIndex < 1 || FinderTag::standardColorIndex(trimmed)) return;
    const QString key = trimmed.toLower();
    bool isNew = false;
    {
        std::lock_guard guard(m_lock);
        const auto known = m_colorMap.constFind(key);
        // writeTags calls this for the tags it has just written, so this test spares a file
        // rewrite for each colour already known.
        if (known != m_colorMap.cend() && *known == colorIndex) return;
        // Settled before the insert below, which may invalidate the iterator.
        isNew = known == m_colorMap.cend();
        if (!isNew) {
            m_colorMap.insert(key, colorIndex);
            const int clamped = FinderTag::clampColorIndex(colorIndex);
            for (FinderTagItem& item : m_allTags)
                if (FinderTag::areTagsEqual(item.name, trimmed)) item.colorIndex = clamped;
            for (FinderTagItem& item : m_sidebarTags)
                if (FinderTag::areTagsEqual(item.name, trimmed)) item.colorIndex = clamped;
        }
    }
    // Must stay outside the block above, because registerDiscoveredTag takes m_lock itself.
    if (isNew) registerDiscoveredTag(trimmed, colorIndex);
    else persist(trimmed, colorIndex, true);
}

// Expects a trimmed name. The tables in memory have already changed, so when saving fails the new
// colour holds for this process only. With replaceColor false, a colour already in the file wins.
void FinderTagRegistry::persist(const QString& name, int colorIndex, bool replaceColor) {
    // Other copies of the program write the same file: take the lock file,
    // read what is there now, change one entry, write it back whole.
    const QFileInfo info(m_file);
    try {
        FileSystem::createPrivateFolder(info.absolutePath());  // the support folder is private
    } catch (const std::exception&) {
        return;
    }
    // The mutex keeps threads of this process apart, the lock file separate processes. Both are
    // held from the read to the end of the write; otherwise an entry saved in between would be
    // lost.
    std::lock_guard writer(m_fileLock);
    QLockFile fileLock(m_file + QStringLiteral(".lock"));
    fileLock.setStaleLockTime(30000);
    // Waits at most 5 seconds, then gives up; a lock file older than 30 seconds may be taken over
    // as stale.
    if (!fileLock.tryLock(5000)) {
        std::fprintf(stderr, "tag registry %s is locked; tag colour not saved\n", qPrintable(m_file));
        return;
    }
    bool damaged = false;
    std::optional<nlohmann::json> parsed = readRegistry(m_file, &damaged);
    // Never replace a file we cannot read: it may hold the user's tags.
    if (damaged) {
        std::fprintf(stderr, "tag registry %s is unreadable; tag colour not saved\n", qPrintable(m_file));
        return;
    }
    nlohmann::json root = parsed ? std::move(*parsed) : nlohmann::json::object();
    // Indexing creates a null value when the key is absent, and the next line turns that into an
    // array. Other keys, the favourites among them, stay in root and are written back.
    nlohmann::json& tags = root["FinderTags"];
    if (!tags.is_array()) tags = nlohmann::json::array();
    const std::string key = name.toLower().toStdString();
    bool found = false;
    // There is no early exit, so every entry whose name differs only in case or outer blanks gets
    // the new colour and duplicates stay in agreement.
    for (auto& entry : tags) {
        if (!entry.is_object() || !entry.contains("n") || !entry["n"].is_string()) continue;
        if (QString::fromStdString(entry["n"].get<std::string>()).trimmed().toLower().toStdString() != key) continue;
        found = true;
        if (replaceColor) entry["l"] = colorIndex;
    }
    // Another copy of the program has saved this tag already; its colour stands and the file is
    // not rewritten.
    if (found && !replaceColor) return;
    if (!found) tags.push_back({{"n", name.toStdString()}, {"l", colorIndex}});
    const std::string text = root.dump(2) + "\n";
    try {
        writeReplacing(QByteArray::fromStdString(text), m_file, 0600);
    } catch (const TallowmereError& error) {
        std::fprintf(stderr, "tag registry %s could not be written: %s\n", qPrintable(m_file), error.what());
    }
}
