// `furrow index-status [--create] [--json] DIR`: opens the index folder DIR
// (its main and code index files), upgrading old files as every open does,
// and prints each file's schema version, size, counts and meta values.
// Without --create a missing index file is reported as not created (the code
// index exists only once code folders were chosen); a folder holding neither
// file is an error, not a new index.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "index/IndexSchema.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "Platform/JsonText.h"

#include <QFileInfo>
#include <QTextStream>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Builds one JSON document for the folder and prints it either as it is or as readable text, so
// both outputs come from the same values. run checks the arguments and which index files exist,
// then adds one entry per file, made by describe from an open store or by notCreated from the path
// alone. printReadable looks the entries up by key, so a key renamed or retyped in describe must
// be changed there too. Nothing goes to standard output until both files have been handled.
nlohmann::json describe(IndexStore& store) {
    nlohmann::json out;
    out["file"] = store.file().toStdString();
    out["created"] = true;
    out["schema"] = IndexSchema::storedVersion(store.db());
    out["bytes"] = IndexStore::size(store.file());
    const IndexStore::Counts counts = store.counts();
    // Made as an object so that an index without files still gives {} and not null.
    nlohmann::json files = nlohmann::json::object();
    std::int64_t total = 0;
    for (const auto& [kind, states] : counts.byKindAndState) {
        for (const auto& [state, n] : states) {
            files[kind.toStdString()][state.toStdString()] = n;
            // The total is summed from the groups: one kind with states of 3 and 1 and another
            // with 2 give 6.
            total += n;
        }
    }
    out["files"] = total;
    out["byKindAndState"] = files;
    out["segments"] = counts.segments;
    out["vectors"] = counts.vectors;
    out["pending"] = store.pendingCount();
    out["unfinished"] = counts.unfinished;
    out["left"] = counts.left;
    nlohmann::json meta = nlohmann::json::object();
    store.db().query(QStringLiteral("SELECT key, value FROM meta ORDER BY key"), {}, [&](Statement& s) {
        // A NULL key or value becomes an empty string, so printReadable can read each value as a
        // string.
        meta[s.text(0).value_or(QString()).toStdString()] = s.text(1).value_or(QString()).toStdString();
    });
    out["meta"] = meta;
    return out;
}

// Holds only the path and the flag. Readers must test "created" before they touch any other key.
nlohmann::json notCreated(const QString& path) {
    nlohmann::json out;
    out["file"] = path.toStdString();
    out["created"] = false;
    return out;
}

void printReadable(QTextStream& out, const nlohmann::json& index) {
    out << TerminalText::printable(QString::fromStdString(index["file"].get<std::string>())) << '\n';
    // The return matters: the entry is const, and looking up a missing key with [] on a const JSON
    // object is undefined behaviour.
    if (!index.value("created", true)) {
        out << "  not created\n";
        return;
    }
    out << "  schema version  " << index["schema"].get<int>() << '\n';
    out << "  size on disk    " << index["bytes"].get<std::int64_t>() << " bytes\n";
    out << "  files           " << index["files"].get<std::int64_t>() << " (pending "
        << index["pending"].get<std::int64_t>() << ", unfinished " << index["unfinished"].get<std::int64_t>()
        << ", parts left " << index["left"].get<std::int64_t>() << ")\n";
    // The JSON library keeps object keys sorted, so kinds and states come out in key order.
    for (const auto& [kind, states] : index["byKindAndState"].items()) {
        out << "    " << QString::fromStdString(kind) << ':';
        for (const auto& [state, n] : states.items())
            out << ' ' << QString::fromStdString(state) << ' ' << n.get<std::int64_t>();
        out << '\n';
    }
    out << "  segments        " << index["segments"].get<std::int64_t>() << " (with vectors "
        << index["vectors"].get<std::int64_t>() << ")\n";
    out << "  meta" << (index["meta"].empty() ? "            none" : "") << '\n';
    for (const auto& [key, value] : index["meta"].items())
        out << "    " << QString::fromStdString(key) << " = " << TerminalText::printable(QString::fromStdString(value.get<std::string>())) << '\n';
}

int run(const QStringList& args) {
    bool create = false, json = false;
    QString folder;
    for (const QString& arg : args) {
        // Options may stand before or after the folder. An unknown option starting with two
        // dashes, or a second folder, ends in the usage text.
        if (arg == QLatin1String("--create")) create = true;
        else if (arg == QLatin1String("--json")) json = true;
        else if (arg.startsWith(QLatin1String("--")) || !folder.isEmpty()) {
            QTextStream(stderr) << "usage: furrow index-status [--create] [--json] DIR\n";
            return 2;
        } else folder = arg;
    }
    if (folder.isEmpty()) {
        QTextStream(stderr) << "usage: furrow index-status [--create] [--json] DIR\n";
        return 2;
    }
    // Made absolute once, so the paths in the output don't depend on the directory the command was
    // started in.
    folder = QFileInfo(folder).absoluteFilePath();
    nlohmann::json result;
    result["folder"] = folder.toStdString();
    result["indexes"] = nlohmann::json::array();
    const QStringList names{IndexStore::mainFile, IndexStore::codeFile};
    // Decided before any store is opened, so a mistyped folder gets an error and no index files.
    if (!create && std::none_of(names.begin(), names.end(), [&](const QString& name) {
            return QFileInfo(folder + QLatin1Char('/') + name).isFile();
        })) {
        QTextStream(stderr) << "index-status: no index file in " << TerminalText::printable(folder) << " (use --create to make one)\n";
        return 1;
    }
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        // With --create this test is skipped, and opening the store below is what makes the file.
        // Without it, one file may be missing as long as the other exists.
        if (!create && !QFileInfo(path).isFile()) {
            result["indexes"].push_back(notCreated(path));
            continue;
        }
        try {
            // The store lives for one pass of the loop, so the main index is closed before the
            // code index is opened.
            IndexStore store(folder, name);
            result["indexes"].push_back(describe(store));
        } catch (const Database::Failure& failure) {
            // A failure on either file ends the run with 1 and drops what was gathered: if the
            // second can't be opened, the first isn't printed either.
            QTextStream(stderr) << "index-status: " << TerminalText::printable(path) << ": " << TerminalText::printable(failure.message(), true) << '\n';
            return 1;
        }
    }
    QTextStream out(stdout);
    if (json) {
        out << QString::fromStdString(JsonText::dump(result, 2)) << '\n';
    } else {
        out << "index folder " << TerminalText::printable(folder) << '\n';
        for (const auto& index : result["indexes"]) printReadable(out, index);
    }
    return 0;
}

} // namespace

static VerbRegistration indexStatusVerb({QStringLiteral("index-status"), QStringLiteral("[--create] [--json] DIR"),
                                         QStringLiteral("open (or create) the index folder DIR and print schema "
                                                        "version, counts and meta of its index files"),
                                         run});
