// One value bound to a parameter of a prepared statement. Every piece of
// outside text (paths, names, keys, texts) reaches SQLite through one of
// these, never through the statement text.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

class SQLValue {
public:
    // `utf8` is a text already in UTF-8 (made on another thread, say), bound
    // as a text.
    enum class Type { int_, double_, text, blob, null, utf8 };

    SQLValue() : m_value(std::monostate{}) {}
    SQLValue(std::nullptr_t) : m_value(std::monostate{}) {}
    SQLValue(int value) : m_value(std::int64_t(value)) {}
    SQLValue(std::int64_t value) : m_value(value) {}
    SQLValue(long long value) : m_value(std::int64_t(value)) {}
    SQLValue(double value) : m_value(value) {}
    SQLValue(QString value) : m_value(std::move(value)) {}
    SQLValue(const char16_t* value) : m_value(QString::fromUtf16(value)) {}
    SQLValue(QByteArray value) : m_value(std::in_place_index<3>, std::move(value)) {}

    static SQLValue int64(std::int64_t value) { return SQLValue(value); }
    static SQLValue real(double value) { return SQLValue(value); }
    static SQLValue text(QString value) { return SQLValue(std::move(value)); }
    static SQLValue blob(QByteArray value) { return SQLValue(std::move(value)); }
    static SQLValue utf8(QByteArray text) {
        SQLValue value;
        value.m_value.emplace<5>(std::move(text));
        return value;
    }
    static SQLValue null() { return SQLValue(); }

    // An optional becomes NULL when absent.
    template <typename T>
    static SQLValue optional(const std::optional<T>& value) {
        return value ? SQLValue(*value) : SQLValue();
    }

    Type type() const {
        switch (m_value.index()) {
        case 0: return Type::int_;
        case 1: return Type::double_;
        case 2: return Type::text;
        case 3: return Type::blob;
        case 5: return Type::utf8;
        default: return Type::null;
        }
    }
    std::int64_t asInt() const { return std::get<0>(m_value); }
    double asDouble() const { return std::get<1>(m_value); }
    const QString& asText() const { return std::get<2>(m_value); }
    const QByteArray& asBlob() const { return std::get<3>(m_value); }
    const QByteArray& asUtf8() const { return std::get<5>(m_value); }

    bool operator==(const SQLValue&) const = default;

private:
    std::variant<std::int64_t, double, QString, QByteArray, std::monostate, QByteArray> m_value;
};
