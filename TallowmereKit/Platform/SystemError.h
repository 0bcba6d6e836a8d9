// An operating-system call that failed: the errno value and the system's own
// description, optionally after what was being done ("open /x/y: No such file
// or directory"). Thrown where a caller is told "the file system's error".
#pragma once

#include "Platform/Error.h"

class SystemError : public TallowmereError {
public:
    SystemError(int code, const QString& context);
    int code() const noexcept { return m_code; }
    // The system's description of an errno value.
    static QString describe(int code);

private:
    int m_code;
};
