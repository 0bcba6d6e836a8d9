// Rules: see Rules.h. The platform calls (lstat, listing, extended
// attributes, reading a file's head) go through Platform/FileSystem.h and
// Platform/FileAttributes.h.
#include "index/Rules.h"

#include "Platform/AppPaths.h"
#include "Platform/FileAttributes.h"
#include "Platform/FileSystem.h"
#include "index/SafeSpecManager.h"
#include "Platform/PathText.h"

#include <QMimeDatabase>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

const QString developerFolder = QStringLiteral("developer folder");

// Compares with case. The callers here pass lower-cased text, so the prefixes must be written in
// lower case to match at all.
bool startsWithAny(const QString& text, std::initializer_list<const char*> prefixes) {
    for (const char* prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix))) return true;
    return false;
}

// A path p is under folder f when it equals f or starts with f followed by "/".
bool isUnder(const QString& path, const QString& folder) {
    if (path == folder) return true;
    // Needed for "/" as the folder: the test below would look for a second slash at index 1 of
    // "/home" and fail.
    if (folder.endsWith(QLatin1Char('/'))) return path.startsWith(folder);
    // The slash test keeps siblings apart: "/a/bc" starts with "/a/b", but the character at index
    // 4 is "c", so it is not under it.
    return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
}

// Mime types that stand for source code or scripts. shared-mime-info has no
// common parent type for either, so both are recognised by name and by the
// names of their ancestors.
bool isSourceOrScript(const QMimeType& type) {
    static const QSet<QString> names{
        QStringLiteral("text/x-csrc"), QStringLiteral("text/x-chdr"), QStringLiteral("text/x-c++src"),
        QStringLiteral("text/x-c++hdr"), QStringLiteral("text/x-objcsrc"), QStringLiteral("text/x-java"),
        QStringLiteral("text/x-go"), QStringLiteral("text/rust"), QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"), QStringLiteral("text/x-csharp"), QStringLiteral("text/x-kotlin"),
        QStringLiteral("text/x-scala"), QStringLiteral("text/x-swift"), QStringLiteral("text/x-haskell"),
        QStringLiteral("text/x-lua"), QStringLiteral("text/x-tcl"), QStringLiteral("text/x-makefile"),
        QStringLiteral("text/x-cmake"), QStringLiteral("text/x-typescript"), QStringLiteral("application/x-php"),
        QStringLiteral("application/x-perl"), QStringLiteral("application/x-ruby"),
        QStringLiteral("application/x-shellscript"), QStringLiteral("application/javascript"),
        QStringLiteral("text/javascript"), QStringLiteral("application/x-executable-script")};
    // After the exact names, the endings "script", "src" and "hdr" catch languages the list
    // doesn't hold, such as "text/x-dsrc". The ending counts only in the text and application
    // families.
    auto matches = [&](const QString& name) {
        if (names.contains(name)) return true;
        if (!name.startsWith(QLatin1String("text/")) && !name.startsWith(QLatin1String("application/"))) return false;
        return name.endsWith(QLatin1String("script")) || name.endsWith(QLatin1String("src"))
            || name.endsWith(QLatin1String("hdr"));
    };
    if (matches(type.name())) return true;
    for (const QString& ancestor : type.allAncestors())
        if (matches(ancestor)) return true;
    return false;
}

// `family` must include its slash, as in "image/", because it is compared as a plain prefix. A
// type also belongs when one of its ancestors does.
bool isOfFamily(const QMimeType& type, QLatin1String family) {
    if (type.name().startsWith(family)) return true;
    for (const QString& ancestor : type.allAncestors())
        if (ancestor.startsWith(family)) return true;
    return false;
}

// A compressed wrapper ("figure.eps.gz", "drawing.svgz"): the picture, sound
// and video readers cannot open it, whatever the type inside says.
bool isCompressed(const QMimeType& type) {
    static const QSet<QString> compressions{
        QStringLiteral("application/gzip"),       QStringLiteral("application/x-gzip"),
        QStringLiteral("application/x-bzip"),     QStringLiteral("application/x-bzip2"),
        QStringLiteral("application/x-bzip3"),    QStringLiteral("application/x-xz"),
        QStringLiteral("application/x-lzma"),     QStringLiteral("application/x-lzip"),
        QStringLiteral("application/zstd"),       QStringLiteral("application/x-zstd-compressed-tar"),
        QStringLiteral("application/x-compress"), QStringLiteral("application/x-lz4"),
        QStringLiteral("application/x-lzop"),     QStringLiteral("application/zip")};
    if (compressions.contains(type.name())) return true;
    for (const QString& ancestor : type.allAncestors())
        if (compressions.contains(ancestor)) return true;
    return false;
}

// Extensions shared by video streams and, for "ts" and "mts", TypeScript sources. The name can't
// settle these, so classifyBy() looks at the bytes.
bool isTransportStreamExtension(const QString& ext) {
    return ext == QLatin1String("ts") || ext == QLatin1String("mts") || ext == QLatin1String("m2ts");
}

// Code that is let in here gets the kind `doc`; the kind `code` comes from classifyCode() alone.
Classification codeRule(const IndexOptions& options) {
    if (options.includeCode) return Classification::index(FileKind::doc);
    return Classification::skip(QStringLiteral("code or data file"));
}

// The screenshot prefixes must be followed by a separator (anything but a
// letter) or end the name, so that ordinary words that merely begin with a
// prefix ("Kaplan.jpg", "Kapstadt.jpg", "Skitching.png") are not taken for
// captures. "SCR-" carries its own separator.
bool startsWithScreenshotPrefix(const QString& name) {
    // The array size must match the entries: a spare one would be an empty prefix, which every
    // name starts with. The comparison keeps case, so "screenshot.png" doesn't match.
    static const std::array<QString, 21> prefixes{
        QStringLiteral("Screenshot"), QStringLiteral("Screen Shot"), QStringLiteral("CleanShot"),
        QStringLiteral("Shottr"), QStringLiteral("Snagit"), QStringLiteral("Monosnap"),
        QStringLiteral("Lightshot"), QStringLiteral("Skitch"), QStringLiteral("Gyazo"), QStringLiteral("Kap"),
        QStringLiteral("Xnapper"), QStringLiteral("FlameShot"), QStringLiteral("ShareX"), QStringLiteral("SCR-"),
        QString::fromUtf8("Capture d\u2019\u00e9cran"), QString::fromUtf8("Capture d'\u00e9cran"),
        QStringLiteral("Captura de pantalla"), QStringLiteral("Bildschirmfoto"), QStringLiteral("Istantanea"),
        QStringLiteral("Schermafbeelding"), QStringLiteral("Zrzut ekranu")};
    for (const QString& prefix : prefixes) {
        if (!name.startsWith(prefix)) continue;
        // The length test also guards the at() below, which would otherwise read past the end of a
        // name that is exactly the prefix.
        if (prefix.endsWith(QLatin1Char('-')) || name.size() == prefix.size()) return true;
        // "Kap 2.png" has a space at index 3 and matches. "Kaplan.jpg" has "l" there, so the loop
        // goes on to the other prefixes.
        if (!name.at(prefix.size()).isLetter()) return true;
    }
    return false;
}

} // namespace

// Both skip and ignore give nullopt; reason() or description() tells the two apart.
std::optional<FileKind> Classification::kind() const {
    if (m_case == Case::index) return m_kind;
    return std::nullopt;
}

std::optional<QString> Classification::reason() const {
    if (m_case == Case::skip) return m_reason;
    return std::nullopt;
}

// Gives texts such as "index pdf", "skip (minified)" or "ignore".
QString Classification::description() const {
    switch (m_case) {
    case Case::index: return QStringLiteral("index ") + toText(m_kind);
    case Case::skip: return QStringLiteral("skip (") + m_reason + QLatin1Char(')');
    case Case::ignore: break;
    }
    return QStringLiteral("ignore");
}

namespace Rules {

// Judges this one folder, not the folders above it, except against the `excluded` list. A walk
// from the top stops at "/usr" and so never asks about "/usr/share", which on its own would give
// no reason here. Paths are compared as text, so they must come without a trailing slash.
std::optional<QString> skipReason(const QString& folder, const QString& home, const QStringList& excluded) {
    const QString name = PathText::lastComponent(folder);
    if (skippedFolderNames().contains(name)) return developerFolder;
    if (name.endsWith(QLatin1String(".noindex"))) return QStringLiteral(".noindex folder");
    if (folder == home + QLatin1String("/Library")) return QStringLiteral("~/Library");
    // Files moved into the private collection must never reach the index.
    if (folder == AppPaths::privateCollection()) return QStringLiteral("private collection");
    if (folder == QLatin1String("/Applications") || folder == home + QLatin1String("/Applications"))
        return QStringLiteral("Applications folder");
    // The other platform's system folders, and what stands for them here:
    // the kernel's live views (/proc, /sys, /dev, /run) which hold nothing
    // to find and never end, the installed system (/usr, /bin, /sbin, /lib*,
    // /boot, /etc, /snap) and the system's own state (/var/lib, /var/cache,
    // /var/log, /lost+found). /tmp, /var/tmp, /home, /media, /mnt and /srv
    // hold people's files and are walked.
    static const QSet<QString> systemFolders{
        QStringLiteral("/System"), QStringLiteral("/Library"), QStringLiteral("/private"),
        QStringLiteral("/usr"), QStringLiteral("/bin"), QStringLiteral("/sbin"), QStringLiteral("/opt"),
        QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"), QStringLiteral("/run"),
        QStringLiteral("/boot"), QStringLiteral("/etc"), QStringLiteral("/snap"), QStringLiteral("/lost+found"),
        QStringLiteral("/lib"), QStringLiteral("/lib32"), QStringLiteral("/lib64"), QStringLiteral("/libx32"),
        QStringLiteral("/var/lib"), QStringLiteral("/var/cache"), QStringLiteral("/var/log")};
    if (systemFolders.contains(folder)) return QStringLiteral("system folder");
    for (const QString& path : excluded) {
        // Matches the excluded folder itself or anything below it; the slash test keeps
        // "/data/old2" when "/data/old" is excluded.
        if (folder == path || (folder.startsWith(path) && folder.size() > path.size()
                               && folder.at(path.size()) == QLatin1Char('/')))
            return QStringLiteral("excluded folder");
    }
    return std::nullopt;
}

bool isHiddenName(const QString& name) { return name.startsWith(QLatin1Char('.')); }

// The first hidden piece from the left decides. "/home/u/.config/a.txt" is "inside a hidden
// folder", since ".config" is not the last piece; the disk is asked only when the hidden piece is
// the last one.
std::optional<QString> hiddenReason(const QString& path) {
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!isHiddenName(pieces[i])) continue;
        if (i + 1 < pieces.size()) return QStringLiteral("inside a hidden folder");
        return FileSystem::isDirectory(path) ? QStringLiteral("hidden folder") : QStringLiteral("hidden file");
    }
    return std::nullopt;
}

std::optional<QString> codeSkipReason(const QString& folder) {
    if (codeSkippedFolderNames().contains(PathText::lastComponent(folder))) return QStringLiteral("vendored or built code");
    // An ordinary repository has a folder named ".git", while a submodule or linked worktree has a
    // plain file there that points elsewhere.
    if (FileSystem::isNonFolderEntry(folder + QStringLiteral("/.git"))) return QStringLiteral("submodule or worktree");
    return std::nullopt;
}

bool isWalked(const QString& path, const QString& root, const QString& home, const QStringList& excluded) {
    return isWalked(path, root, home, excluded, false);
}

// Answers whether a walk from `root` would reach `path`, by replaying the folder rules on each
// piece below the root. The cheaper tests on the whole path come first, and one refusal anywhere
// on the way is enough.
bool isWalked(const QString& path, const QString& root, const QString& home, const QStringList& excluded,
              bool ignoreSuppression) {
    if (!ignoreSuppression && SafeSpecManager::shared().isSuppressed(path)) return false;
    if (path != root && !isUnder(path, root)) return false;
    if (noiseExtensions().contains(PathText::typeExtensionOf(path))) return false;
    // Looks at the whole path, so a match in a folder's name refuses what lies inside it as well.
    if (path.contains(QLatin1String(".sqlite.")) || path.contains(QLatin1String(".sqlite-"))) return false;
    // The root's own part is cut off, so the piece rules don't apply to the root: a hidden folder
    // chosen as the root is still walked.
    const QStringList pieces = path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString running = root;
    for (const QString& piece : pieces) {
        // A root of "/" already ends in a slash; adding another would give "//usr", which matches
        // none of the folders skipReason() compares with.
        if (!running.endsWith(QLatin1Char('/'))) running += QLatin1Char('/');
        running += piece;
        if (isHiddenName(piece)) return false;
        if (packageExtensions().contains(PathText::typeExtensionOf(piece))) return false;
        // Needs the full path so far, not just the piece: under the root "/home/u", "Library" is
        // refused only because `running` is "/home/u/Library".
        if (skipReason(running, home, excluded)) return false;
    }
    return true;
}

// Goes by the name alone and doesn't open the file, so the answer can be had for a path that
// doesn't exist.
std::optional<QMimeType> contentType(const QString& path) {
    static const QMimeDatabase database;
    // By the name as its type extension reads it: white space after the
    // extension ("report.pdf ") does not hide what the file is.
    QString name = PathText::lastComponent(path);
    if (!PathText::extensionOf(name).isEmpty())
        while (!name.isEmpty() && name.back().isSpace()) name.chop(1);
    const QMimeType type = database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // The default type is what the database gives when nothing matches. Turning it into nullopt
    // lets classify() treat it as unknown instead of as a real type.
    if (!type.isValid() || type.isDefault()) return std::nullopt;
    return type;
}

// Nullopt means nothing special, and that includes a missing entry. The switch has no default, so
// a compiler that warns about unhandled enumerators points here when an entry type is added.
std::optional<QString> specialEntryReason(const QString& path) {
    switch (FileSystem::entryType(path)) {
    case FileSystem::EntryType::missing:
    case FileSystem::EntryType::regularFile:
    case FileSystem::EntryType::folder: return std::nullopt;
    case FileSystem::EntryType::link: return QStringLiteral("link, not followed");
    case FileSystem::EntryType::brokenLink: return QStringLiteral("broken link");
    case FileSystem::EntryType::loopingLink: return QStringLiteral("link that loops");
    case FileSystem::EntryType::namedPipe: return QStringLiteral("named pipe");
    case FileSystem::EntryType::socket: return QStringLiteral("socket");
    case FileSystem::EntryType::device: return QStringLiteral("device");
    }
    return std::nullopt;
}

namespace {

// The rules of classify(), with the content type asked of `typeOf` only once
// the name rules before it leave the verdict open.
template <typename TypeOf>
Classification classifyBy(const QString& path, TypeOf&& typeOf, const IndexOptions& options) {
    const QString name = PathText::lastComponent(path);
    // Comes before the other rules so that no option, includeCode among them, can bring a key or
    // password file into the index.
    if (isSecret(name)) return Classification::skip(QStringLiteral("key or password file"));
    const QString ext = PathText::typeExtensionOf(name);
    if (options.excludedExtensions.contains(ext)) return Classification::skip(QStringLiteral("excluded type"));
    if (isTransportStreamExtension(ext)) {
        // Reads the start of the file. One that is no stream is treated as code, whichever of the
        // three extensions it has.
        if (isMPEGTransportStream(path)) return Classification::index(FileKind::video);
        return codeRule(options);
    }
    // Tested before the content type, so that an "html" or "md" file is a document whatever family
    // the database puts its type in.
    if (docExtensions().contains(ext)) return Classification::index(FileKind::doc);
    if (codeExtensions().contains(ext)) return codeRule(options);
    const std::optional<QMimeType> type = typeOf();
    if (type && isSourceOrScript(*type)) return codeRule(options);
    if (!type) return Classification::ignore();
    // Must come before the family tests, which go by the type's name and would take "drawing.svgz"
    // for a readable picture.
    if (isCompressed(*type)) return Classification::ignore();
    if (type->inherits(QStringLiteral("application/pdf"))) return Classification::index(FileKind::pdf);
    // isScreenshot() asks the file system, so it is left until the file is known to be a picture.
    if (isOfFamily(*type, QLatin1String("image/")))
        return Classification::index(isScreenshot(path) ? FileKind::screenshot : FileKind::image);
    if (isOfFamily(*type, QLatin1String("video/"))) return Classification::index(FileKind::video);
    if (isOfFamily(*type, QLatin1String("audio/"))) return Classification::index(FileKind::audio);
    return Classification::ignore();
}

} // namespace

// For callers that already hold the type. Nullopt counts as unknown, so the file is ignored unless
// the name rules settle it first.
Classification classify(const QString& path, const std::optional<QMimeType>& type, const IndexOptions& options) {
    return classifyBy(path, [&] { return type; }, options);
}

// Passes the lookup as a function, so files settled by their name cost no database search.
Classification classify(const QString& path, const IndexOptions& options) {
    return classifyBy(path, [&] { return contentType(path); }, options);
}

// The counterpart of classify() for a code index. The refusals come first because the files they
// catch would pass the source test further down.
Classification classifyCode(const QString& path, const IndexOptions& options) {
    const QString name = PathText::lastComponent(path);
    const QString lower = name.toLower();
    const QString ext = PathText::typeExtensionOf(name);
    if (options.excludedExtensions.contains(ext)) return Classification::skip(QStringLiteral("excluded type"));
    if (isSecret(name)) return Classification::skip(QStringLiteral("key or password file"));
    // Looks at the end of the whole name, as the extension of "app.min.js" is just "js" and would
    // be indexed.
    if (lower.endsWith(QLatin1String(".min.js")) || lower.endsWith(QLatin1String(".min.mjs"))
        || lower.endsWith(QLatin1String(".min.css")))
        return Classification::skip(QStringLiteral("minified"));
    // Matches the start of the name, so "LICENSE.txt" and "COPYING.md" are caught before their
    // extensions count as code text.
    if (startsWithAny(lower, {"license", "licence", "copying", "notice"}))
        return Classification::skip(QStringLiteral("license"));
    // "m2ts" needs no test here: it is in none of the code sets below and ends as ignored.
    if ((ext == QLatin1String("ts") || ext == QLatin1String("mts")) && isMPEGTransportStream(path))
        return Classification::ignore();
    if (sourceExtensions().contains(ext) || codeTextExtensions().contains(ext) || ext == QLatin1String("ipynb")
        || codeFileNames().contains(name) || name.startsWith(QLatin1String("Dockerfile")))
        return Classification::index(FileKind::code);
    // What is left of codeExtensions after the source and text sets, such as "json" or "csv". It
    // is skipped with a reason rather than ignored, so the verdict can be shown.
    if (codeExtensions().contains(ext)) return Classification::skip(QStringLiteral("data file"));
    return Classification::ignore();
}

// Case doesn't matter. Either the extension or the start of the name is enough, so ".env.local"
// and "id_rsa.pub" count as well as "server.pem".
bool isSecret(const QString& name) {
    const QString lower = name.toLower();
    static const QSet<QString> extensions{
        QStringLiteral("pem"), QStringLiteral("key"), QStringLiteral("p12"), QStringLiteral("pfx"),
        QStringLiteral("keystore"), QStringLiteral("jks"), QStringLiteral("ppk"), QStringLiteral("kdbx"),
        QStringLiteral("gpg"), QStringLiteral("asc"), QStringLiteral("crt"), QStringLiteral("cer"),
        QStringLiteral("der"), QStringLiteral("p8"), QStringLiteral("mobileprovision")};
    if (extensions.contains(PathText::typeExtensionOf(lower))) return true;
    return startsWithAny(lower, {"id_rsa", "id_dsa", "id_ecdsa", "id_ed25519", ".env", "secret", "credential",
                                 ".netrc", ".npmrc", ".pypirc", "htpasswd", ".htpasswd"});
}

bool hasScreenshotPrefix(const QString& name) {
    return startsWithScreenshotPrefix(name);
}

// Any one sign is enough: the file's attribute, its name or the folder directly around it. Folders
// further up don't count, so "Screenshots/2024/a.png" needs one of the first two.
bool isScreenshot(const QString& path) {
    if (FileSystem::isDirectory(path)) return false;
    if (FileAttributes::isScreenCapture(path)) return true;
    if (startsWithScreenshotPrefix(PathText::lastComponent(path))) return true;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A file directly in "/" or a path without a slash has no usable parent name, so the folder
    // stays empty and matches nothing.
    const QString folder = slash > 0 ? PathText::lastComponent(path.left(slash)).toLower() : QString();
    return folder == QLatin1String("screenshots") || folder == QLatin1String("screen shots")
        || folder == QLatin1String("cleanshot") || folder == QLatin1String("shottr");
}

bool isMPEGTransportStream(const QString& path) {
    const auto info = FileSystem::info(path);
    // At least 400 bytes are needed to reach offset 388 below. Folders, dataless files and short
    // ones are turned away before anything is read.
    if (!info || !info->isFile || info->dataless || info->size < 400) return false;
    const auto head = FileSystem::readHead(path, 600);
    // Checked again on what was really read, as the file may have changed since info() or the read
    // may have come back short.
    if (!head || head->size() < 400) return false;
    const QByteArray& bytes = *head;
    auto sync = [&](int a, int b, int c) {
        // Testing the size against `c` covers all three offsets as long as they are passed in
        // rising order.
        return bytes.size() > c && bytes.at(a) == 0x47 && bytes.at(b) == 0x47 && bytes.at(c) == 0x47;
    };
    // Packets are 188 bytes long and start with 0x47, so three in a row put that byte at 0, 188
    // and 376. The second form has 4 bytes ahead of each packet, a stride of 192: 4, 196 and 388.
    // 0x47 is also the letter "G", so a single match would prove nothing in a text file.
    return sync(0, 188, 376) || sync(4, 196, 388);
}

bool isProjectMarker(const QString& name) {
    static const QSet<QString> markers{
        QStringLiteral(".git"), QStringLiteral("package.json"), QStringLiteral("Package.swift"),
        QStringLiteral("pyproject.toml"), QStringLiteral("setup.py"), QStringLiteral("requirements.txt"),
        QStringLiteral("Cargo.toml"), QStringLiteral("go.mod"), QStringLiteral("pom.xml"),
        QStringLiteral("build.gradle"), QStringLiteral("build.gradle.kts"), QStringLiteral("Gemfile"),
        QStringLiteral("composer.json"), QStringLiteral("CMakeLists.txt")};
    if (markers.contains(name)) return true;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "App.xcodeproj" counts by its extension; the dot must not be the first character, so a bare
    // ".xcodeproj" doesn't.
    return dot > 0 && projectBundleExtensions().contains(name.mid(dot + 1));
}

// Looks at the names directly in the folder, not below it. A folder that can't be listed is no
// project root.
bool isProjectRoot(const QString& folder) {
    const auto names = FileSystem::entryNames(folder);
    return names && std::any_of(names->begin(), names->end(), isProjectMarker);
}

// Gives the nearest project folder above `path`; `path` itself is not tested. For
// "/home/u/p/src/a.c" it tries "/home/u/p/src", then "/home/u/p", and stops at "/home/u" without
// testing it, so a ".git" in the home folder doesn't make everything there a project.
std::optional<QString> codeProjectAbove(const QString& path, const QString& home) {
    QString folder = path;
    while (true) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        // Ends the climb before "/" is tested. The path gets shorter on each turn, so the loop
        // always finishes.
        if (slash <= 0) return std::nullopt;
        folder.truncate(slash);
        if (folder == home) return std::nullopt;
        if (isProjectRoot(folder)) return folder;
    }
}

bool looksMachineNamed(const QString& stem) {
    const QString lower = stem.toLower();
    // Has to come first: "img_1234" is a person's photo, but it would fit the counter pattern
    // below.
    if (startsWithAny(lower, {"img", "dsc", "pxl", "mvimg", "vid", "gopr", "dji", "photo", "whatsapp", "screenshot"}))
        return false;
    // Unicode properties on, so that \d means any decimal digit as in ICU.
    static const QRegularExpression hashLike(QStringLiteral("^[0-9a-f]{8,}([-_][0-9a-f]{4,})*$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    // Up to 16 letters, one optional separator and at least three digits: "frame_00012" fits,
    // "frame_01" doesn't. A name like "holiday 2019" fits too, which is why datasetFolders() asks
    // for a share of the whole folder and not for one name.
    static const QRegularExpression counterLike(QStringLiteral("^[a-z]{0,16}[-_. ]?\\d{3,}([-_.]\\d+)*$"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    return hashLike.match(lower).hasMatch() || counterLike.match(lower).hasMatch();
}

// Finds folders full of machine-named media and gives each with the number of its files. Entries
// are counted per folder and kind, and each group is then judged on its own. Folders in `roots`
// are left out, whatever they hold.
QHash<QString, int> datasetFolders(const std::vector<DatasetEntry>& entries, const QSet<QString>& roots,
                                   int minimum) {
    struct Group {
        QString folder;
        int size = 0;
        int machineNamed = 0;
    };
    QHash<QString, Group> groups;  // keyed by kind text + NUL + folder
    QStringList order;
    for (const DatasetEntry& entry : entries) {
        if (entry.kind != FileKind::image && entry.kind != FileKind::audio && entry.kind != FileKind::video) continue;
        if (roots.contains(entry.folder)) continue;
        // A path can't contain NUL, so the joined key keeps kind and folder apart without doubt.
        const QString key = toText(entry.kind) + QChar(0) + entry.folder;
        auto it = groups.find(key);
        if (it == groups.end()) {
            it = groups.insert(key, Group{entry.folder});
            order.append(key);
        }
        it->size += 1;
        if (looksMachineNamed(entry.stem)) it->machineNamed += 1;
    }
    QHash<QString, int> result;
    for (const QString& key : order) {
        const Group& group = groups.value(key);
        // `minimum` applies to one kind at a time: with 300 asked for, 200 pictures and 200 sounds
        // in one folder don't qualify together.
        if (group.size < minimum) continue;
        // machineNamed / size >= 0.7, in integers so that 210 of 300 counts exactly.
        if (qint64(group.machineNamed) * 10 >= qint64(group.size) * 7) result[group.folder] += group.size;
    }
    return result;
}

// The refusals by name come before isDirectory(), so a hidden or secret name is turned away
// without touching the disk.
bool isSupportedSearchDrop(const QString& path) {
    const QString name = PathText::lastComponent(path);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    if (isSecret(name)) return false;
    if (FileSystem::isDirectory(path)) return false;
    return searchableDropExtensions().contains(PathText::typeExtensionOf(name));
}

} // namespace Rules
