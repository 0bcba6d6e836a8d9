// A file-care action that a typed query asks for (find duplicates, tidy a
// folder, analyse storage, open an application, rename screenshots). A plain
// value made by the query parser and offered by the search panel.
#pragma once

#include <QString>
#include <optional>

struct ActionIntent {
    struct Kind {
        enum class Case { duplicates, organize, storage, openApp, renameScreenshots };

        Case kind = Case::duplicates;
        // duplicates: the mode ("all"); organize: the target; storage: the
        // category; openApp: the application name; renameScreenshots: none.
        std::optional<QString> argument;

        static Kind duplicates(const QString& mode) { return {Case::duplicates, mode}; }
        static Kind organize(const std::optional<QString>& target) { return {Case::organize, target}; }
        static Kind storage(const std::optional<QString>& category) { return {Case::storage, category}; }
        static Kind openApp(const QString& appName) { return {Case::openApp, appName}; }
        static Kind renameScreenshots() { return {Case::renameScreenshots, std::nullopt}; }

        QString caseName() const;
        bool operator==(const Kind& other) const;
    };

    Kind kind;
    QString title;
    QString detail;
    QString systemImage;
    QString matchedPhrase;

    bool operator==(const ActionIntent& other) const;
};
