// The user-defaults store: one JSON file per suite under the config folder
// ($XDG_CONFIG_HOME/Tallowmere/<suite>.json), typed values kept apart (bool,
// integer, double, text, array, dictionary), every change written whole and
// atomically, a read-only "-key value" launch-argument layer on top, and
// change callbacks. Any thread may use one instance; callbacks run on the
// thread that made the change, after the store's lock is released.
#pragma once

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class UserDefaults {
public:
    enum class Type { boolean, integer, real, text, array, dictionary };
    using Observer = std::function<void(const QString& key)>;

    // `suite` names the file ("Tallowmere" for the standard store); a name that
    // could leave the folder ("", ".", "..", one holding "/") throws
    // TallowmereError. `launchArguments` are the process arguments: every
    // "-key value" pair overrides that key for this process only.
    explicit UserDefaults(const QString& suite, const QString& folder = defaultFolder(),
                          const QStringList& launchArguments = {});
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The application's own suite, with this process's launch arguments.
    static UserDefaults& standard();
    static QString standardSuiteName() { return QStringLiteral("Tallowmere"); }
    // The application's settings folder, AppPaths::preferences(): resolved
    // once per process like the other folders.
    static QString defaultFolder();

    QString suite() const;
    QString filePath() const;

    bool contains(const QString& key) const;
    std::optional<Type> type(const QString& key) const;
    // Each getter answers only for a value of its own type.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> text(const QString& key) const;
    std::optional<nlohmann::json> array(const QString& key) const;
    // An array whose elements are all texts.
    std::optional<QStringList> stringArray(const QString& key) const;
    std::optional<nlohmann::json> dictionary(const QString& key) const;
    // The value whatever its type (launch arguments first); none when absent.
    std::optional<nlohmann::json> value(const QString& key) const;
    // The value given for this process only on the command line ("-key value"),
    // whatever the suite file holds; development switches are read from here
    // so that nothing stored can turn them on.
    std::optional<nlohmann::json> launchArgument(const QString& key) const;
    // Every stored key and value (the launch-argument layer left out).
    nlohmann::json persistentValues() const;

    // Setters write the suite file before returning; false (with a message on
    // standard error) when it cannot be written: the value stays in memory.
    bool setBool(const QString& key, bool value);
    bool setInteger(const QString& key, qint64 value);
    bool setDouble(const QString& key, double value);
    bool setText(const QString& key, const QString& value);
    bool setStringArray(const QString& key, const QStringList& value);
    // `value` must be a JSON value of one of the six types (null is refused).
    bool setValue(const QString& key, const nlohmann::json& value);
    // Several values in one write of the suite file (each write waits for
    // the disk, twice); all or none: false, and nothing changed, when one of
    // them is refused.
    bool setValues(const std::vector<std::pair<QString, nlohmann::json>>& values);
    bool remove(const QString& key);

    // Reads the suite file again (another process may have written it).
    void reload();

    int addObserver(Observer observer);
    void removeObserver(int token);

    static std::optional<Type> typeOf(const nlohmann::json& value);
    // A launch-argument or command-line text as a typed value: JSON literals
    // (true, 12, 2.5, [..], {..}, "..."), YES/NO as booleans, else text.
    static nlohmann::json parseArgumentValue(const QString& text);

    // Opaque; defined by the platform implementation.
    struct State;

private:
    std::unique_ptr<State> m_state;
};
