// The error thrown when a file's tags cannot be written.
#pragma once

#include "Platform/Error.h"

class TagWriteError : public TallowmereError {
public:
    // `systemError` is the errno of the failed call, 0 when none applies.
    TagWriteError(QString message, int systemError)
        : TallowmereError(std::move(message)), m_systemError(systemError) {}
    int systemError() const { return m_systemError; }

private:
    int m_systemError;
};
