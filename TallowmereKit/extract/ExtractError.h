// Why a reader yields nothing for a file. The indexing pipeline records the
// description as the file's detail: `leftOut` and `tooSmall` count as skipped,
// every other case as failed.
#pragma once

#include "Platform/Error.h"

class ExtractError : public TallowmereError {
public:
    enum class Case { unreadable, tooSmall, empty, leftOut, locked };

    static ExtractError unreadable(const QString& reason);
    static ExtractError tooSmall(int width, int height);
    static ExtractError empty(const QString& message);
    static ExtractError leftOut(const QString& message);
    static ExtractError locked();

    Case errorCase() const noexcept { return m_case; }
    // The reason or message the case carries (empty for `locked` and `tooSmall`).
    const QString& detail() const noexcept { return m_detail; }
    int width() const noexcept { return m_width; }
    int height() const noexcept { return m_height; }
    // The description text; same as message().
    const QString& description() const noexcept { return message(); }

private:
    ExtractError(Case errorCase, QString description, QString detail, int width = 0, int height = 0);

    Case m_case;
    QString m_detail;
    int m_width;
    int m_height;
};
