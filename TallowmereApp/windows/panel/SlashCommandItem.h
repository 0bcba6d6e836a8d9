// One command of the panel's command palette (typing "/" in the search
// field): its trigger, the title and one-line detail the list shows, its
// icon and what it does. A plain value.
#pragma once

#include <QString>

struct SlashCommandItem {
    struct SlashCommandActionKind {
        enum class Case {
            workflow,             // open the browsing window at `section`
            codeSearch,           // switch the panel to code search
            togglePrivacyShield,
            toggleExactSearch,    // the exact file-name filter ("name: ")
            toggleAISearch,       // explain that meaning search is always on
            clipboardHistory,
            finderScopeHere,      // limit the search to the front file-manager window's folder
            justLanded,
        };
        Case kind = Case::workflow;
        // For `workflow`: the browsing window's section as the window's link
        // names it: "findDuplicates", "momentStudio", "smartOrganizer",
        // "secretVault", "staleAssets:screenshots", "staleAssets:downloads",
        // "folder:<absolute path>", "library", "sources", "settings:general".
        QString section;

        static SlashCommandActionKind workflow(const QString& section) { return {Case::workflow, section}; }
        static SlashCommandActionKind simple(Case kind) { return {kind, QString()}; }
        bool operator==(const SlashCommandActionKind&) const = default;
    };

    QString id;           // the trigger without its slash
    QString trigger;      // "/paste"
    QString title;        // as shown, from the string table
    QString detail;       // as shown, from the string table
    QString systemImage;  // symbol name of the icon
    SlashCommandActionKind actionKind;

    bool operator==(const SlashCommandItem&) const = default;
};
