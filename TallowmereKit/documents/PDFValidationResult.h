// What the PDF cut sheet learns about a file before it opens on it.
// Plain value; any thread.
#pragma once

#include <QString>
#include <optional>

struct PDFValidationResult {
    bool isValid = false;
    int pageCount = 0;
    bool isLocked = false;
    std::optional<QString> errorMessage;

    static PDFValidationResult valid(int pageCount) { return {true, pageCount, false, std::nullopt}; }
    static PDFValidationResult invalid(const QString& message, bool isLocked = false) {
        return {false, 0, isLocked, message};
    }
    bool operator==(const PDFValidationResult&) const = default;
};
