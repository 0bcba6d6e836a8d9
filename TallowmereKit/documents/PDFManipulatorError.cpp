// Sentences of the PDF page tools' errors.
#include "documents/PDFManipulatorError.h"

// The message is built once, before the members exist, which works because describe is static and
// uses only its arguments. The base class takes the finished sentence, while the kind and the
// payload are kept beside it for comparison and for callers that branch on the case.
PDFManipulatorError::PDFManipulatorError(Kind kind, const QString& payload)
    : TallowmereError(describe(kind, payload)), m_kind(kind), m_payload(payload) {}

QString PDFManipulatorError::describe(Kind kind, const QString& payload) {
    switch (kind) {
    case Kind::fileNotFound: return QStringLiteral("File not found at path: ") + payload;
    case Kind::unreadable: return QStringLiteral("Unable to read PDF: ") + payload;
    case Kind::invalidPageRangeExplanation: return payload;
    case Kind::writeFailed: return QStringLiteral("Failed to save the new PDF document: ") + payload;
    case Kind::passwordLocked:
        return QStringLiteral("The PDF is password-locked and cannot be manipulated without a password.");
    case Kind::invalidPageRange: return QStringLiteral("The specified page range is invalid for this document.");
    case Kind::noPagesSelected: return QStringLiteral("No valid pages were selected for extraction.");
    case Kind::cannotOverwriteSource:
        return QStringLiteral("Cannot overwrite the source PDF. Please choose a different destination.");
    }
    // Reached only by a value outside the enumerators, as each declared kind returns above.
    return {};
}
