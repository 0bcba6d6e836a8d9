// The one error type the core throws. Every subsystem's error (database,
// worker, extraction, indexing...) derives from it and carries a short,
// user-readable message that what() returns as UTF-8.
#pragma once

#include <QString>
#include <exception>
#include <string>

class TallowmereError : public std::exception {
public:
    explicit TallowmereError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// The text to show for a failure: the message of one of our own errors,
// else whatever the library put in what().
inline QString failureText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const TallowmereError*>(&error)) return own->message();
    return QString::fromUtf8(error.what());
}
