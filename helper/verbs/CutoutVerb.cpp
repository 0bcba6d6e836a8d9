// `furrow cutout PICTURE [--to OUT.png]`: lifts the picture's subject out
// onto a transparent background and writes it as PNG, by default beside the
// picture as "<name> (Cutout).png". The PNG is written whole to a hidden
// staged file and then published; an existing file is never replaced.
#include "Verb.h"

#include "Platform/SystemError.h"
#include "Platform/TerminalText.h"
#include "documents/ExportPublication.h"
#include "documents/ImageSubjectCutout.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUuid>
#include <cerrno>

namespace {

// Works out the destination, cuts the subject out, saves it to a staged file and publishes that.
// Status 2 means bad arguments, 1 a failure in the work.
int run(const QStringList& args) {
    QString picture;
    QString to;
    for (int i = 0; i < args.size(); ++i) {
        // An argument that fits neither branch, such as a second picture or a "--to" without a
        // value, clears the picture and ends the loop, which leads to the usage text.
        if (args[i] == QLatin1String("--to") && i + 1 < args.size()) to = args[++i];
        else if (picture.isEmpty() && !args[i].startsWith(QLatin1String("--"))) picture = args[i];
        else picture.clear(), i = int(args.size());
    }
    if (picture.isEmpty()) {
        QTextStream(stderr) << "usage: furrow cutout PICTURE [--to OUT.png]\n";
        return 2;
    }
    const QFileInfo source(picture);
    // completeBaseName drops only the last suffix, so "cat.v2.jpg" becomes "cat.v2 (Cutout).png".
    const QString destination = to.isEmpty()
        ? source.absolutePath() + QLatin1Char('/') + source.completeBaseName() + QStringLiteral(" (Cutout).png")
        : QFileInfo(to).absoluteFilePath();
    try {
        const QImage cutout = ImageSubjectCutout::extractCutout(source.absoluteFilePath());
        // Staged in the destination's own folder, so publishing needn't cross file systems; the
        // fresh UUID keeps two runs from sharing a staged file.
        const QString staged = QFileInfo(destination).absolutePath() + QStringLiteral("/.cutout-")
                             + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png");
        // Declared before the save so that a half-written file also goes when the save or the
        // publishing throws. If the staged name is already gone, remove() merely returns false.
        struct Removal {
            QString path;
            ~Removal() { QFile::remove(path); }
        } removal{staged};
        // save() reports only true or false, so EIO stands in as the code; it also keeps this
        // failure apart from the EEXIST case below.
        if (!cutout.save(staged, "PNG")) throw SystemError(EIO, QStringLiteral("write ") + staged);
        ExportPublication::publish(staged, destination);
    } catch (const SystemError& e) {
        QTextStream(stderr) << "furrow cutout: "
                            << (e.code() == EEXIST ? TerminalText::printable(destination) + QStringLiteral(" already exists")
                                                   : TerminalText::printable(e.message()))
                            << '\n';
        return 1;
    } catch (const TallowmereError& e) {
        QTextStream(stderr) << "furrow cutout: " << TerminalText::printable(e.message()) << '\n';
        return 1;
    }
    QTextStream(stdout) << TerminalText::printable(destination) << '\n';
    return 0;
}

} // namespace

static VerbRegistration cutoutVerb({QStringLiteral("cutout"), QStringLiteral("PICTURE [--to OUT.png]"),
                                    QStringLiteral("write the picture's subject on a transparent background as PNG"), run});
