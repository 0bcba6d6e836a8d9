// One environment variable set (or, with a null value, unset) for the length
// of a scope; the caller's value comes back after. Tests point the model
// lookups (FURROW_MODELS, FURROW_TEXT_MODEL, HF_HUB_CACHE) with it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_saved(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name)) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~ScopedVariable() {
        if (m_wasSet) qputenv(m_name, m_saved);
        else qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_saved;
    bool m_wasSet;
};
