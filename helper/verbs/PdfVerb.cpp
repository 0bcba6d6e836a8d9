// `furrow pdf validate|extract|remove|split`: the PDF page tools from the
// command line. Pages are named as the cut sheet names them ("1-3, 5",
// counted from 1, checked strictly). Outputs go beside the source under the
// suggested names unless --to names another; an existing file is replaced
// only with --overwrite. Ctrl-C stops a cut and removes what it had staged.
#include "InterruptCancellation.h"
#include "Verb.h"

#include "Platform/TerminalText.h"
#include "documents/PDFManipulator.h"
#include "Platform/JsonText.h"

#include <QFileInfo>
#include <QTextStream>
#include <nlohmann/json.hpp>

namespace {

// Dispatches one of four actions on a PDF and turns the outcome into an exit status. The arguments
// are first sorted into options and positional words, and the first positional word picks the
// action. Extract and remove share one path, while validate and split have their own. Failures in
// the PDF code travel as exceptions to a single place, which prints them and chooses the status.
const QString usage = QStringLiteral(
    "validate FILE [--json] | extract FILE PAGES [--to PATH] [--overwrite] | remove FILE PAGES [--to PATH] "
    "[--overwrite] | split FILE [--to FOLDER]");

int usageError(const QString& why = {}) {
    QTextStream err(stderr);
    if (!why.isEmpty()) err << "furrow pdf: " << why << '\n';
    err << "usage: furrow pdf " << usage << '\n';
    return 2;
}

// The positional words keep their typed order: the action at 0, the file at 1 and, for extract and
// remove, the pages at 2. The action's own name is therefore part of the counts checked later.
struct Options {
    QStringList positional;
    std::optional<QString> to;
    bool overwrite = false;
    bool json = false;
};

// Options may stand anywhere among the words. `extract a.pdf 1-3 --to out.pdf` leaves three
// positional words and sets the destination. No value comes back for an unknown option, which the
// caller answers with the usage text.
std::optional<Options> parse(const QStringList& args) {
    Options options;
    for (int i = 0; i < args.size(); ++i) {
        // The word after `--to` is taken whatever it looks like. A `--to` at the very end fails
        // this test and falls through to the unknown-option branch.
        if (args[i] == QLatin1String("--to") && i + 1 < args.size()) options.to = QFileInfo(args[++i]).absoluteFilePath();
        else if (args[i] == QLatin1String("--overwrite")) options.overwrite = true;
        else if (args[i] == QLatin1String("--json")) options.json = true;
        else if (args[i].startsWith(QLatin1String("--"))) return std::nullopt;
        else options.positional << args[i];
    }
    return options;
}

int validate(const QString& path, bool json) {
    const PDFValidationResult result = PDFManipulator::validate(path);
    QTextStream out(stdout);
    if (json) {
        nlohmann::ordered_json record{{"isValid", result.isValid}, {"pageCount", result.pageCount}, {"isLocked", result.isLocked}};
        // The key is present in every record and is null when there is no message.
        record["errorMessage"] = result.errorMessage ? nlohmann::json(result.errorMessage->toStdString()) : nlohmann::json();
        out << QString::fromStdString(JsonText::dump(record)) << '\n';
    } else if (result.isValid) {
        out << "valid: " << result.pageCount << (result.pageCount == 1 ? " page\n" : " pages\n");
    } else {
        // Relies on an invalid result carrying a message, as `cut` does too.
        out << "invalid: " << TerminalText::printable(*result.errorMessage) << '\n';
    }
    return result.isValid ? 0 : 1;
}

// The file is validated first because its page count is needed to check the page range. A locked
// or unreadable file is thrown as an error, so `run` reports it like any other failure.
int cut(const QString& action, const Options& options) {
    if (options.positional.size() != 3) return usageError();
    const QString source = QFileInfo(options.positional[1]).absoluteFilePath();
    const PDFValidationResult check = PDFManipulator::validate(source);
    if (!check.isValid) {
        if (check.isLocked) throw PDFManipulatorError::passwordLocked();
        throw PDFManipulatorError::unreadable(*check.errorMessage);
    }
    const PageIndexSet pages = PDFManipulator::validateAndParsePageRange(options.positional[2], check.pageCount);
    const bool removing = action == QLatin1String("remove");
    QString destination;
    // An existing folder given with `--to` receives the file under the suggested name; any other
    // path is taken as the output file itself.
    if (options.to && QFileInfo(*options.to).isDir())
        destination = removing ? PDFManipulator::defaultDestinationAfterRemoving(source, pages, *options.to)
                               : PDFManipulator::defaultDestination(source, pages, *options.to);
    else if (options.to)
        destination = *options.to;
    else
        destination = removing ? PDFManipulator::defaultDestinationAfterRemoving(source, pages)
                               : PDFManipulator::defaultDestination(source, pages);
    // Must stay alive until the write below has returned, since the write watches its token.
    InterruptCancellation interrupt;
    const QString written = removing
        ? PDFManipulator::deletePages(source, pages, destination, options.overwrite, interrupt.token())
        : PDFManipulator::extractPages(source, pages, destination, options.overwrite, interrupt.token());
    QTextStream(stdout) << TerminalText::printable(written) << '\n';
    return 0;
}

int split(const Options& options) {
    if (options.positional.size() != 2) return usageError();
    const QString source = QFileInfo(options.positional[1]).absoluteFilePath();
    const QString folder = options.to ? *options.to : PDFManipulator::defaultSplitDirectory(source);
    InterruptCancellation interrupt;
    // `get` waits for the split to end, so the verb stays synchronous, and rethrows a failure here
    // for `run` to catch. Progress goes to standard error to keep standard output to the file
    // names.
    const QStringList files = PDFManipulator::splitAllPagesAsync(source, folder, [](int done, int count) {
        QTextStream(stderr) << "page " << done << " of " << count << '\n';
    }, interrupt.token()).get();
    QTextStream out(stdout);
    for (const QString& file : files) out << TerminalText::printable(file) << '\n';
    return 0;
}

int run(const QStringList& args) {
    const auto options = parse(args);
    if (!options || options->positional.isEmpty()) return usageError();
    const QString action = options->positional.first();
    try {
        if (action == QLatin1String("validate")) {
            if (options->positional.size() != 2) return usageError();
            return validate(QFileInfo(options->positional[1]).absoluteFilePath(), options->json);
        }
        if (action == QLatin1String("extract") || action == QLatin1String("remove")) return cut(action, *options);
        if (action == QLatin1String("split")) return split(*options);
    } catch (const CancellationError& e) {
        QTextStream(stderr) << "furrow pdf: " << e.what() << '\n';
        // 128 plus 2, the number of SIGINT: the status shells give a program ended by Ctrl-C.
        return 130;
    } catch (const TallowmereError& e) {
        QTextStream(stderr) << "furrow pdf: " << TerminalText::printable(e.message(), true) << '\n';
        return 1;
    }
    return usageError(QStringLiteral("unknown action '") + TerminalText::printable(action) + QLatin1Char('\''));
}

} // namespace

// Uses `usage`, so it must stay below it: objects in one source file are initialized in the order
// they are defined.
static VerbRegistration pdfVerb({QStringLiteral("pdf"), usage,
                                 QStringLiteral("check a PDF, write chosen pages or a copy without them, or split it into one PDF per page"),
                                 run});
