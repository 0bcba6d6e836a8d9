// The one error type of the PDF page tools: the page-range parser, the page
// cuts and their publication raise it. Its message is the sentence the PDF cut
// sheet shows the user unchanged. Plain value; any thread.
#pragma once

#include "Platform/Error.h"

class PDFManipulatorError : public TallowmereError {
public:
    // In declaration order; the four first carry a text.
    enum class Kind {
        fileNotFound,                 // a path
        unreadable,                   // a reason
        invalidPageRangeExplanation,  // a whole sentence, shown as it is
        writeFailed,                  // a reason
        passwordLocked,
        invalidPageRange,
        noPagesSelected,
        cannotOverwriteSource,
    };

    static PDFManipulatorError fileNotFound(const QString& path) { return {Kind::fileNotFound, path}; }
    static PDFManipulatorError unreadable(const QString& reason) { return {Kind::unreadable, reason}; }
    static PDFManipulatorError invalidPageRangeExplanation(const QString& sentence) {
        return {Kind::invalidPageRangeExplanation, sentence};
    }
    static PDFManipulatorError writeFailed(const QString& reason) { return {Kind::writeFailed, reason}; }
    static PDFManipulatorError passwordLocked() { return {Kind::passwordLocked, {}}; }
    static PDFManipulatorError invalidPageRange() { return {Kind::invalidPageRange, {}}; }
    static PDFManipulatorError noPagesSelected() { return {Kind::noPagesSelected, {}}; }
    static PDFManipulatorError cannotOverwriteSource() { return {Kind::cannotOverwriteSource, {}}; }

    Kind kind() const { return m_kind; }
    // The path, reason or sentence; empty for the cases without one.
    const QString& payload() const { return m_payload; }

    // Same case and, for the cases with a text, the same text.
    bool operator==(const PDFManipulatorError& other) const {
        return m_kind == other.m_kind && m_payload == other.m_payload;
    }

private:
    PDFManipulatorError(Kind kind, const QString& payload);
    static QString describe(Kind kind, const QString& payload);

    Kind m_kind;
    QString m_payload;
};
