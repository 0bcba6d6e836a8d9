// Linux side of the user-defaults store: the suite file under the XDG config
// folder, read on creation and on reload, replaced atomically on every change
// (temporary file in the same folder, fsync, rename, fsync of the folder).
// Another process (`furrow defaults write`) may change the same file while
// this one runs, so a change is applied to the file as it is on disk, under
// a lock shared by every writer, and only the changed key is written.
#include "Platform/UserDefaults.h"

#include "Platform/Error.h"
#include "Platform/FileSystem.h"
#include "Platform/AppPaths.h"
#include "Platform/StoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using json = nlohmann::json;

// What one suite holds in memory. Lookups try arguments before values; only values goes to the
// file.
struct UserDefaults::State {
    QString suite;
    QString folder;
    QString path;
    // Not recursive: code that holds it must not call a public method that locks again, such as
    // value().
    mutable std::mutex lock;
    json values = json::object();     // guarded by lock
    json arguments = json::object();  // launch-argument layer, fixed at creation
    bool corrupt = false;             // the file on disk could not be read; keep it aside before writing
    std::map<int, Observer> observers;  // guarded by lock
    // Only ever counts up, so the token of a removed observer is not handed out again.
    int nextToken = 1;
};

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

void warn(const QString& message) {
    QTextStream(stderr) << "defaults: " << message << '\n';
}

// write may take fewer bytes than asked, so each round continues after those already written; an
// interrupted call is repeated.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(written);
    }
    return true;
}

// Writes the file whole: a reader sees the old contents or the new, never a part.
std::optional<QString> writeAtomically(const QString& folder, const QString& path, const std::string& bytes) {
    // A folder that cannot be made becomes an error text like the other failures here, so callers
    // need no handler of their own.
    try {
        FileSystem::createPrivateFolder(folder);
    } catch (const std::exception&) {
        return QStringLiteral("cannot create ") + folder;
    }
    std::random_device random;
    // Process number and random value keep writers apart; a random value of 255 is written as
    // 000000ff. O_EXCL below refuses a name that exists rather than writing into it.
    const QString temporary = path + QStringLiteral(".tmp-%1-%2").arg(::getpid()).arg(random(), 8, 16, QLatin1Char('0'));
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return QStringLiteral("cannot write %1: %2").arg(temporary, QString::fromLocal8Bit(std::strerror(errno)));
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept before close, which may change errno.
    const int error = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
        const int cause = ok ? errno : error;
        ::unlink(temporaryName.constData());
        return QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(cause)));
    }
    // The new file is already in place here, so a folder that cannot be opened is not reported as
    // a failed write.
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

// A missing file is an ordinary empty suite. One that cannot be read or parsed, or whose top value
// is not an object, such as [1], also gives an empty object but sets corrupt, so that the next
// write moves it aside first.
json readSuite(const QString& path, bool& corrupt) {
    corrupt = false;
    StoreFile::Json read = StoreFile::readJson(path);
    if (std::holds_alternative<StoreFile::Missing>(read)) return json::object();
    if (const auto* damaged = std::get_if<StoreFile::Damaged>(&read)) {
        warn(QStringLiteral("%1 %2; it is kept aside and the suite starts empty").arg(path, damaged->reason));
        corrupt = true;
        return json::object();
    }
    json& parsed = std::get<json>(read);
    if (!parsed.is_object()) {
        warn(QStringLiteral("%1 is not a JSON object; it is kept aside and the suite starts empty").arg(path));
        corrupt = true;
        return json::object();
    }
    return std::move(parsed);
}

// Reads "-key value" pairs. From -size 12 file -wide YES it takes size as 12, passes over file and
// takes wide as true. A word starting with "--" is skipped alone, a last word has no value and is
// ignored, and a repeated key keeps its last value. The word after a key is its value even if it
// starts with a dash.
json launchLayer(const QStringList& arguments) {
    json layer = json::object();
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.size() < 2 || !argument.startsWith(QLatin1Char('-')) || argument.startsWith(QLatin1String("--")))
            continue;
        layer[utf8(argument.mid(1))] = UserDefaults::parseArgumentValue(arguments[i + 1]);
        // Steps over the value, so that it is not read as a key in its turn.
        ++i;
    }
    return layer;
}

} // namespace

UserDefaults::UserDefaults(const QString& suite, const QString& folder, const QStringList& launchArguments)
    : m_state(std::make_unique<State>()) {
    // The suite name becomes a file name, so a separator, a dot name or a NUL that could lead to
    // another path is refused before anything is read.
    if (suite.isEmpty() || suite == QLatin1String(".") || suite == QLatin1String("..")
        || suite.contains(QLatin1Char('/')) || suite.contains(QChar(0)))
        throw TallowmereError(QStringLiteral("invalid defaults suite name: ") + suite);
    m_state->suite = suite;
    m_state->folder = folder;
    m_state->path = QDir(folder).filePath(suite + QStringLiteral(".json"));
    m_state->values = readSuite(m_state->path, m_state->corrupt);
    m_state->arguments = launchLayer(launchArguments);
}

UserDefaults::~UserDefaults() = default;

// Built on the first call and kept from then on. The launch arguments are taken at that moment, so
// the application object must exist by then, or this layer stays empty for the whole run. mid(1)
// drops the program's own name.
UserDefaults& UserDefaults::standard() {
    static UserDefaults shared(standardSuiteName(), defaultFolder(),
                               QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList());
    return shared;
}

QString UserDefaults::defaultFolder() {
    return AppPaths::preferences();
}

QString UserDefaults::suite() const {
    return m_state->suite;
}

QString UserDefaults::filePath() const {
    return m_state->path;
}

// Null has no type here, and since the setters ask this first, a null cannot be stored through
// them. Signed and unsigned numbers are both integers, because the parser reads 5 as unsigned and
// -5 as signed.
std::optional<UserDefaults::Type> UserDefaults::typeOf(const json& value) {
    switch (value.type()) {
    case json::value_t::boolean: return Type::boolean;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return Type::integer;
    case json::value_t::number_float: return Type::real;
    case json::value_t::string: return Type::text;
    case json::value_t::array: return Type::array;
    case json::value_t::object: return Type::dictionary;
    default: return std::nullopt;
    }
}

// YES and NO become booleans, 12 an integer, 1.5 a real and [1,2] an array. The word null parses
// but has no type, so it stays text, as does anything that is not JSON. Text is returned
// untrimmed, with its outer spaces.
json UserDefaults::parseArgumentValue(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("YES")) return true;
    if (trimmed == QLatin1String("NO")) return false;
    // Bounded like the stores themselves: a value nested past the limit stays text.
    const std::optional<json> parsed = StoreFile::parseJson(trimmed.toUtf8());
    if (parsed && typeOf(*parsed)) return *parsed;
    return utf8(text);
}

// A launch argument hides the stored value of the same key. The result is a copy, so it stays
// valid after the lock is released.
std::optional<json> UserDefaults::value(const QString& key) const {
    const std::string name = utf8(key);
    std::lock_guard guard(m_state->lock);
    if (auto found = m_state->arguments.find(name); found != m_state->arguments.end()) return *found;
    if (auto found = m_state->values.find(name); found != m_state->values.end()) return *found;
    return std::nullopt;
}

// Looks at the launch layer alone, which lets a caller tell an override from a stored value.
std::optional<json> UserDefaults::launchArgument(const QString& key) const {
    const std::string name = utf8(key);
    std::lock_guard guard(m_state->lock);
    if (auto found = m_state->arguments.find(name); found != m_state->arguments.end()) return *found;
    return std::nullopt;
}

// Leaves out the launch layer, so an overridden key shows what is stored for it.
json UserDefaults::persistentValues() const {
    std::lock_guard guard(m_state->lock);
    return m_state->values;
}

// Also true for a key given only as a launch argument.
bool UserDefaults::contains(const QString& key) const {
    return value(key).has_value();
}

std::optional<UserDefaults::Type> UserDefaults::type(const QString& key) const {
    auto found = value(key);
    return found ? typeOf(*found) : std::nullopt;
}

// The typed getters do not convert: a stored 1 or "YES" is no boolean and gives nothing, the same
// as an absent key.
std::optional<bool> UserDefaults::boolValue(const QString& key) const {
    auto found = value(key);
    if (!found || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const {
    auto found = value(key);
    if (!found || !found->is_number_integer()) return std::nullopt;
    // An unsigned value past the signed range would come out wrong in the conversion below, so
    // 9223372036854775808 gives nothing, while one less is returned.
    if (found->is_number_unsigned() && found->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return found->get<qint64>();
}

// A number stored as 1 is an integer and gives nothing here; 1.0 is a real.
std::optional<double> UserDefaults::doubleValue(const QString& key) const {
    auto found = value(key);
    if (!found || !found->is_number_float()) return std::nullopt;
    return found->get<double>();
}

std::optional<QString> UserDefaults::text(const QString& key) const {
    auto found = value(key);
    if (!found || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

std::optional<json> UserDefaults::array(const QString& key) const {
    auto found = value(key);
    if (!found || !found->is_array()) return std::nullopt;
    return found;
}

// One element that is not a string rejects the whole array, so a caller never gets a shortened
// list. An empty array gives an empty list, which differs from an absent key.
std::optional<QStringList> UserDefaults::stringArray(const QString& key) const {
    auto found = array(key);
    if (!found) return std::nullopt;
    QStringList list;
    for (const json& element : *found) {
        if (!element.is_string()) return std::nullopt;
        list << QString::fromStdString(element.get<std::string>());
    }
    return list;
}

std::optional<json> UserDefaults::dictionary(const QString& key) const {
    auto found = value(key);
    if (!found || !found->is_object()) return std::nullopt;
    return found;
}

bool UserDefaults::setBool(const QString& key, bool value) {
    return setValue(key, json(value));
}

bool UserDefaults::setInteger(const QString& key, qint64 value) {
    return setValue(key, json(value));
}

bool UserDefaults::setDouble(const QString& key, double value) {
    return setValue(key, json(value));
}

// JSON strings hold UTF-8, so the text is converted before it is stored.
bool UserDefaults::setText(const QString& key, const QString& value) {
    return setValue(key, json(utf8(value)));
}

bool UserDefaults::setStringArray(const QString& key, const QStringList& value) {
    json list = json::array();
    for (const QString& element : value) list.push_back(utf8(element));
    return setValue(key, list);
}

namespace {

// Holds the writers' lock (a flock on the suite's folder, so no extra file
// is left beside the suites) for as long as it lives; when the folder cannot
// be made or opened it holds nothing and the write that follows reports it.
class WriterLock {
public:
    // Waits until the lock is free. Each instance opens the folder anew, and flock belongs to that
    // opening, so two stores in one process exclude each other as well. Suites that share a folder
    // also share the lock.
    explicit WriterLock(const QString& folder) {
        try {
            FileSystem::createPrivateFolder(folder);
        } catch (const std::exception&) {
            return;
        }
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) return;
        // A signal may end the wait early; it is then taken up again.
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~WriterLock() {
        // Closing the descriptor releases the flock.
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    int m_fd = -1;
};

// The keys whose value or type differs between two stored maps.
std::vector<std::string> changedKeys(const json& before, const json& after) {
    std::vector<std::string> changed;
    for (auto it = after.begin(); it != after.end(); ++it) {
        auto old = before.find(it.key());
        // 1 and 1.0 compare equal in this JSON library, so the type is compared separately.
        if (old == before.end() || *old != it.value() || old->type() != it.value().type()) changed.push_back(it.key());
    }
    // The first loop sees only keys present afterwards; this one adds those that were removed.
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key())) changed.push_back(it.key());
    return changed;
}

// One change under the lock: applies it to the file as it is now, writes the
// file, and hands back the observers to call (with the changed keys, another
// process's among them) once the lock is released.
template <typename Change>
bool commit(UserDefaults::State& state, Change change,
            std::vector<std::pair<UserDefaults::Observer, QString>>& toNotify) {
    // The mutex is taken before the folder lock and released after it. Both last until the return,
    // so the read, the change and the write form one step for other writers.
    std::lock_guard guard(state.lock);
    WriterLock writer(state.folder);
    bool corrupt = false;
    // Suppose memory holds a=1 while another process has added b=2 to the file. Setting a to 3
    // then writes both keys, and observers hear of a and b. Starting from memory would lose b.
    json current = readSuite(state.path, corrupt);
    // An unreadable file merges nothing: the change goes on the values in
    // memory, and the file is kept aside below.
    if (corrupt) current = state.values;
    state.corrupt = corrupt;
    // The callback edits current in place and returns whether there is anything to write. If not,
    // the file is left alone, yet memory still takes over what was read from it.
    const bool changes = change(current);
    std::optional<QString> error;
    if (changes) {
        if (state.corrupt) {
            // Keep the unreadable file for the user instead of overwriting it.
            if (StoreFile::setAside(state.path, QStringLiteral(".corrupt")).isEmpty()) {
                // Writing now would destroy the only copy of the unreadable file, so the change
                // stays in memory and the caller gets false.
                warn(QStringLiteral("cannot keep %1 aside; the change is not saved").arg(state.path));
                state.values = std::move(current);
                return false;
            }
            state.corrupt = false;
        }
        error = writeAtomically(state.folder, state.path, current.dump(2) + "\n");
    }
    // Must run before the move below, while state.values still holds the old contents. Observers
    // are copied, so the list can be used without the lock.
    for (const std::string& key : changedKeys(state.values, current))
        for (const auto& [token, observer] : state.observers) toNotify.emplace_back(observer, QString::fromStdString(key));
    // Memory takes the change even when the write failed; the false returned below says that it is
    // not on disk.
    state.values = std::move(current);
    if (error) {
        warn(*error);
        return false;
    }
    return true;
}

} // namespace

// Returns true when the value is stored, including when an equal one of the same type was already
// there, and false for a value without a type or a failed save.
bool UserDefaults::setValue(const QString& key, const json& value) {
    if (!typeOf(value)) return false;
    std::vector<std::pair<Observer, QString>> toNotify;
    const std::string name = utf8(key);
    const bool ok = commit(*m_state, [&](json& values) {
        auto found = values.find(name);
        // Equal JSON of another type (1 and 1.0) is still a change of type.
        if (found != values.end() && *found == value && found->type() == value.type()) return false;
        values[name] = value;
        return true;
    }, toNotify);
    // Runs after commit has released both locks, so an observer may read or change the store
    // itself.
    for (const auto& [observer, changed] : toNotify) observer(changed);
    return ok;
}

// The types are checked before anything is stored, so one unsuitable value leaves the whole set
// unapplied. The rest goes into a single write, and a key listed twice ends with its last value.
bool UserDefaults::setValues(const std::vector<std::pair<QString, json>>& values) {
    for (const auto& [key, value] : values)
        if (!typeOf(value)) return false;
    std::vector<std::pair<Observer, QString>> toNotify;
    const bool ok = commit(*m_state, [&](json& stored) {
        bool changed = false;
        for (const auto& [key, value] : values) {
            const std::string name = utf8(key);
            auto found = stored.find(name);
            if (found != stored.end() && *found == value && found->type() == value.type()) continue;
            stored[name] = value;
            changed = true;
        }
        return changed;
    }, toNotify);
    for (const auto& [observer, changed] : toNotify) observer(changed);
    return ok;
}

// Removing an absent key writes nothing and still succeeds. A launch argument of that name is
// untouched, so value() may go on returning it.
bool UserDefaults::remove(const QString& key) {
    std::vector<std::pair<Observer, QString>> toNotify;
    const std::string name = utf8(key);
    const bool ok = commit(*m_state, [&](json& values) { return values.erase(name) > 0; }, toNotify);
    for (const auto& [observer, changed] : toNotify) observer(changed);
    return ok;
}

// Replaces the values in memory with those in the file. A damaged file empties them, so observers
// are told of the keys that vanished; the file itself stays where it is until a later change sets
// it aside.
void UserDefaults::reload() {
    bool corrupt = false;
    json fresh = readSuite(m_state->path, corrupt);
    std::vector<std::pair<Observer, QString>> toNotify;
    {
        std::lock_guard guard(m_state->lock);
        const std::vector<std::string> changed = changedKeys(m_state->values, fresh);
        m_state->values = std::move(fresh);
        m_state->corrupt = corrupt;
        for (const std::string& key : changed)
            for (const auto& [token, observer] : m_state->observers)
                toNotify.emplace_back(observer, QString::fromStdString(key));
    }
    // Called outside the block above, so the lock is free again and observers may use the store.
    for (const auto& [observer, key] : toNotify) observer(key);
}

// The observer is called once for each changed key, on the thread that made the change or the
// reload. The token is what removeObserver needs.
int UserDefaults::addObserver(Observer observer) {
    std::lock_guard guard(m_state->lock);
    const int token = m_state->nextToken++;
    m_state->observers.emplace(token, std::move(observer));
    return token;
}

// A change already under way works on its own copies, so the observer may still be called once
// this has returned. An unknown token has no effect.
void UserDefaults::removeObserver(int token) {
    std::lock_guard guard(m_state->lock);
    m_state->observers.erase(token);
}
