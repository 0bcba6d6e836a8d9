// One recognised token of a query, shown as a removable chip: its title, icon,
// what it stands for, and the exact text it was made from, so that removing
// the chip removes that text again. A plain value.
#pragma once

#include "index/Model.h"
#include "search/QueryNeighbours.h"

#include <QString>
#include <optional>

struct QueryPill {
    struct Kind {
        enum class Case { fileKind, color, negative, tag, provenance, filename, temporal, location, fileSize, exact };

        Case kind = Case::exact;
        // The value of the case: a file kind, a colour, or a text (excluded
        // term, tag as typed, lower-case origin token, name text).
        std::optional<FileKind> fileKind;
        std::optional<DominantColorName> color;
        QString text;

        static Kind ofFileKind(FileKind value) { return {Case::fileKind, value, std::nullopt, {}}; }
        static Kind ofColor(DominantColorName value) { return {Case::color, std::nullopt, value, {}}; }
        static Kind negative(const QString& term) { return {Case::negative, std::nullopt, std::nullopt, term}; }
        static Kind tag(const QString& tag) { return {Case::tag, std::nullopt, std::nullopt, tag}; }
        static Kind provenance(const QString& token) { return {Case::provenance, std::nullopt, std::nullopt, token}; }
        static Kind filename(const QString& name) { return {Case::filename, std::nullopt, std::nullopt, name}; }
        static Kind temporal() { return {Case::temporal, std::nullopt, std::nullopt, {}}; }
        static Kind location() { return {Case::location, std::nullopt, std::nullopt, {}}; }
        static Kind fileSize() { return {Case::fileSize, std::nullopt, std::nullopt, {}}; }
        static Kind exact() { return {Case::exact, std::nullopt, std::nullopt, {}}; }

        // "kind_pdf", "tag_work", "temporal" …: the private part of the id.
        QString kindLabel() const;
        QString fieldLabel() const;
        // "fileKind", "color" …: the case's name, for JSON output.
        QString caseName() const;

        bool operator==(const Kind& other) const;
    };

    QString title;
    QString systemImage;
    Kind kind;
    QString matchedPhrase;
    std::optional<QString> localizedRange;

    QString id() const { return kind.kindLabel() + QLatin1Char(':') + title; }
    QString fieldLabel() const { return kind.fieldLabel(); }
    // The chip text: the title with a field prefix unless it carries one.
    QString displayTitle() const;
    QString accessibleDescription() const;

    bool operator==(const QueryPill& other) const;
};
