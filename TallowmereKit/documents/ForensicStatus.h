// The verdict on an answer of the document analysis library, with the text of
// its badge. Plain value.
#pragma once

#include <QString>
#include <cstdint>

struct ForensicStatus {
    enum class Case { unverifiedQuotesFound, partialScanWarning, verified, notFoundInDocument };

    Case kind = Case::notFoundInDocument;
    std::int64_t count = 0;  // unverifiedQuotesFound
    QString details;         // partialScanWarning

    static ForensicStatus unverifiedQuotesFound(std::int64_t count) { return {Case::unverifiedQuotesFound, count, {}}; }
    static ForensicStatus partialScanWarning(const QString& details) { return {Case::partialScanWarning, 0, details}; }
    static ForensicStatus verified() { return {Case::verified, 0, {}}; }
    static ForensicStatus notFoundInDocument() { return {Case::notFoundInDocument, 0, {}}; }

    QString badgeLabel() const;
    // The case name as the library's callers print it ("verified", ...).
    QString caseName() const;

    bool operator==(const ForensicStatus&) const = default;
};
