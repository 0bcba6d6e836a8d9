// Every symbol name the application's sources pass must have a bundled
// drawing; a name without one draws the stand-in square. The check reads
// the sources of TallowmereApp/ and TallowmereKit/ (the core hands symbol
// names to the views in its records: tags, groups, query pills, origins)
// and looks each name up through SymbolIcons, with every folder's symbol
// resources registered as in the running application.
//
// What counts as a symbol name:
//   - any string literal shaped like one ("doc.on.doc", "arrow.uturn.backward.circle.fill"):
//     lower-case words joined by dots, except web domains ("github.com"),
//     reverse-DNS names ("org.freedesktop.portal"), extended attribute names
//     ("user.xdg.tags"), file names ("index.sqlite", "package.json") and the
//     command identifiers of the key table ("file.trash", "results.stage");
//   - a single word ("xmark", "globe") handed straight to a drawing call
//     (SymbolIcons::pixmap, ComponentPainter::symbol, ...) or assigned to a
//     variable or field named after an icon or symbol.
#include "components/SymbolIcons.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString sourceRoot() { return QStringLiteral(TALLOWMERE_TEST_DATA "/.."); }

// The text with comments blanked out; string and character literals kept.
QString withoutComments(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            while (j < n && text[j] != c && text[j] != u'\n') {
                if (text[j] == u'\\')
                    ++j;
                ++j;
            }
            out += text.mid(i, j + 1 - i);
            i = j + 1;
        } else if (text.mid(i, 2) == u"//") {
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (text.mid(i, 2) == u"/*") {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            out += u' ';
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool isOtherDottedText(const QString& literal) {
    static const QSet<QString> domains{"com", "org", "net", "co", "io", "be", "it", "edu", "gov", "store", "dev", "ai", "me", "tv"};
    // Reverse names, attribute name spaces and Qt's logging categories ("qt.gui.imageio").
    static const QSet<QString> reverseDns{"org", "com", "net", "io", "user", "trusted", "security", "system", "qt"};
    static const QSet<QString> fileTypes{"json", "txt", "py", "toml", "xml", "log", "sqlite", "mod", "gradle", "kts",
                                         "png", "jpg", "tar", "gz", "ini", "env", "eps", "svg", "svgz", "md", "plist",
                                         "yaml", "yml", "cfg", "conf", "db", "zip", "pdf", "html", "js", "ts", "cpp",
                                         "h", "desktop", "service", "mp4", "mov", "m4a", "gif", "lock", "noindex", "save", "sh",
                                         "safetensors"};
    // The identifiers of CommandKeys: the menu bar's items ("file.trash",
    // "view.grid") and the keys the window and the panel take ("results.stage").
    static const QSet<QString> menuIdentifiers{"file",    "edit",    "view",   "item",  "tools", "window",
                                               "help",    "results", "history", "browse", "media", "panel"};
    // SQL column references that happen to look the same.
    static const QSet<QString> sql{"excluded.value"};
    const QStringList parts = literal.split(u'.');
    if (sql.contains(literal) || reverseDns.contains(parts.first()) || domains.contains(parts.last()) ||
        (parts.size() == 2 && menuIdentifiers.contains(parts.first())))
        return true;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (fileTypes.contains(parts[i]))
            return true;
    return false;
}

// Symbol name → the first source file that passes it.
QMap<QString, QString> symbolNamesInSources() {
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    static const QRegularExpression dotted(QStringLiteral(R"re(^[a-z][a-z0-9]*(\.[a-z0-9]+)+$)re"));
    static const QRegularExpression drawingCall(QStringLiteral(
        R"re((?:SymbolIcons::pixmap|symbol|Symbol|glyph|Glyph)\s*\(\s*(?:painter\s*,\s*)?(?:QStringLiteral\(|u)"([a-z][a-z0-9]*)")re"));
    static const QRegularExpression namedAssignment(QStringLiteral(
        R"re(\b[A-Za-z_]*(?:icon|Icon|symbol|Symbol)[A-Za-z_]*\s*(?:=|\{)[^;=]*?(?:QStringLiteral\(|\bu)"([a-z][a-z0-9]*)")re"));
    QMap<QString, QString> names;
    for (const char* folder : {"TallowmereApp", "TallowmereKit"}) {
        QDirIterator files(sourceRoot() + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // The embedding worker draws nothing; its dotted texts name
            // sections of its model files.
            if (path.contains(QLatin1String("/TallowmereKit/worker/")))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString code = withoutComments(QString::fromUtf8(file.readAll()));
            const QString where = path.mid(sourceRoot().size() + 1);
            for (auto it = literal.globalMatch(code); it.hasNext();) {
                const QString text = it.next().captured(1);
                if (dotted.match(text).hasMatch() && !isOtherDottedText(text) && !names.contains(text))
                    names.insert(text, where);
            }
            for (const QString& line : code.split(u'\n')) {
                if (line.contains(QLatin1String("fromTheme")))
                    continue;  // desktop theme icons, not our symbols
                for (const QRegularExpression* pattern : {&drawingCall, &namedAssignment})
                    for (auto it = pattern->globalMatch(line); it.hasNext();) {
                        const QString word = it.next().captured(1);
                        if (!names.contains(word))
                            names.insert(word, where);
                    }
            }
        }
    }
    return names;
}

} // namespace

TEST(SymbolCoverage, EverySymbolTheSourcesPassHasADrawing) {
    const QMap<QString, QString> names = symbolNamesInSources();
    // The scan itself must see the known call sites, or it proves nothing.
    for (const char* known : {"trash.fill", "archivebox.fill", "arrow.uturn.backward.circle.fill", "tag.fill",
                              "doc.on.doc.fill", "doc.on.clipboard.fill", "checkmark.circle", "bolt.fill",
                              "bolt.slash", "lock.open.fill", "thermometer.medium", "externaldrive.fill", "xmark", "globe"})
        EXPECT_TRUE(names.contains(QLatin1String(known))) << known << " was not found in the sources";
    EXPECT_FALSE(names.contains(QStringLiteral("github.com")));
    EXPECT_FALSE(names.contains(QStringLiteral("index.sqlite")));
    EXPECT_FALSE(names.contains(QStringLiteral("org.freedesktop.appearance")));

    QStringList missing;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (!SymbolIcons::has(it.key()))
            missing << it.key() + QStringLiteral(" (") + it.value() + u')';
    EXPECT_TRUE(missing.isEmpty()) << "symbols without a drawing:\n  " << missing.join(QStringLiteral("\n  ")).toStdString();
}

// A bundled drawing must draw something, and a different thing from the
// stand-in square that an unknown name gets.
TEST(SymbolCoverage, BundledDrawingsAreNotTheStandIn) {
    const auto inked = [](const QPixmap& pixmap) {
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 128;
        return count;
    };
    const QImage standIn = SymbolIcons::pixmap(QStringLiteral("no.such.symbol"), 32, Qt::black).toImage();
    for (const QString& name : SymbolIcons::names()) {
        const QPixmap drawn = SymbolIcons::pixmap(name, 32, Qt::black);
        EXPECT_GT(inked(drawn), 20) << name.toStdString() << " draws (almost) nothing";
        if (name != u"app") {
            EXPECT_NE(drawn.toImage(), standIn) << name.toStdString() << " draws the stand-in";
        }
    }
}
