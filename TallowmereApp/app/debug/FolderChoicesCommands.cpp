// FolderChoicesCommands: the "-debugChoices" grammar and the chooser's log line.
#include "debug/FolderChoicesCommands.h"

#include "engine/Estimates.h"
#include "index/FolderSelection.h"
#include "folders/FolderChoices.h"
#include "appcore/LogText.h"

namespace FolderChoicesCommands {

std::vector<Command> parse(const QString& text) {
    std::vector<Command> commands;
    for (const QString& command : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        qsizetype start = 0;
        while (start < command.size() && command[start] == QLatin1Char(':')) ++start;
        const qsizetype colon = command.indexOf(QLatin1Char(':'), start);
        if (colon < 0) continue;
        const QString argument = command.mid(colon + 1);
        if (argument.isEmpty()) continue;
        commands.push_back({command, command.mid(start, colon - start), argument});
    }
    return commands;
}

QString rowNamed(const FolderChoices& choices, const QString& name) {
    const QString ending = QLatin1Char('/') + name;
    for (const QString& row : choices.rows())
        if (row.endsWith(ending)) return row;
    return {};
}

namespace {

// "click:Documents/Receipts": the row "Documents" and its subfolder
// "Receipts"; empty when the row is not there or the subfolder has no name.
QString subfolderNamed(const FolderChoices& choices, const QString& argument) {
    const qsizetype slash = argument.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || slash == argument.size() - 1) return {};
    const QString row = rowNamed(choices, argument.left(slash));
    if (row.isEmpty()) return {};
    return row + QLatin1Char('/') + argument.mid(slash + 1);
}

} // namespace

QStringList perform(const Command& command, FolderChoices& choices) {
    QStringList lines;
    const QString& verb = command.verb;
    const QString& argument = command.argument;
    const auto noFolder = [&] { lines << QStringLiteral("choices: no folder ") + argument; };
    if (verb == u"open") {
        const QString row = rowNamed(choices, argument);
        if (row.isEmpty()) noFolder();
        else if (!choices.expanded().contains(row)) choices.toggleExpanded(row);
    } else if (verb == u"click") {
        if (const QString row = rowNamed(choices, argument); !row.isEmpty()) choices.toggle(row);
        else if (const QString subfolder = subfolderNamed(choices, argument); !subfolder.isEmpty()) choices.toggleSubfolder(subfolder);
        else noFolder();
    } else if (verb == u"add") {
        choices.add({FolderSelection::canonicalURL(argument)}, true);
    } else if (verb == u"skip") {
        choices.skip({FolderSelection::canonicalURL(argument)}, true);
    } else if (verb == u"unskip") {
        choices.unskip(FolderSelection::canonicalURL(argument), true);
    } else if (verb == u"types") {
        choices.setTypes(argument, true);
    } else {
        lines << QStringLiteral("choices: don't know \"%1\"").arg(verb);
    }
    lines << QStringLiteral("choices: ") + command.text + QStringLiteral(" \u2192 ") + describe(choices);
    return lines;
}

QStringList act(const QString& text, FolderChoices& choices) {
    QStringList lines;
    for (const Command& command : parse(text)) lines << perform(command, choices);
    return lines;
}

QString describe(const FolderChoices& choices) {
    QStringList rows;
    for (const QString& row : choices.rows()) {
        QString item = LogText::lastComponent(row) + QLatin1Char(' ') + toText(choices.selection().mark(row));
        if (const auto part = choices.searchedPart(row)) item += QString::asprintf(" %.1f s", part->seconds);
        rows << item;
    }
    QString line = QStringLiteral("folders ") + LogText::list(choices.roots()) + QStringLiteral(" \u00B7 skipping ")
                   + LogText::list(choices.skipped()) + QStringLiteral(" \u00B7 rows [") + rows.join(QStringLiteral(", "))
                   + QStringLiteral("] \u00B7 first pass \u2248 ") + roughDuration(choices.totalSeconds());
    if (const auto& note = choices.note()) line += QStringLiteral(" \u00B7 note: ") + *note;
    return line;
}

} // namespace FolderChoicesCommands
