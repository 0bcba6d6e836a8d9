// SystemError: see SystemError.h.
#include "Platform/SystemError.h"

#include <cstring>

QString SystemError::describe(int code) {
    char buffer[256];
    // GNU strerror_r returns the text, which may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

SystemError::SystemError(int code, const QString& context)
    : TallowmereError(context.isEmpty() ? describe(code) : context + QStringLiteral(": ") + describe(code)),
      m_code(code) {}
