// The texts and symbols of the workflow states.
#include "workflows/kit/WorkflowState.h"

#include "components/StringTable.h"

using StringTable::localized;

// Maps the kind and its two stored texts to what the screen displays. Texts given by the screen
// come back unchanged, while the fixed ones are looked up on each call. The same slot has
// different roles: m_first is the title for most kinds that carry text, but the message for an
// error.
QString WorkflowState::title() const {
    switch (m_kind) {
    case Kind::scanning:
    case Kind::empty:
    case Kind::clean: return m_first;
    case Kind::error: return localized(QStringLiteral("Something Went Wrong"));
    case Kind::locked: return localized(QStringLiteral("Private Collection Is Locked"));
    case Kind::needsFolder: return localized(QStringLiteral("Choose a Folder"));
    }
    // The switch has no default, so compilers that check enum switches can point out a kind added
    // without a text.
    return {};
}

QString WorkflowState::message() const {
    switch (m_kind) {
    case Kind::scanning: return {};
    case Kind::empty:
    case Kind::clean: return m_second;
    case Kind::error: return m_first;
    case Kind::locked:
        return localized(QStringLiteral("Unlock with Touch ID or your Mac password to see your files."));
    case Kind::needsFolder: return localized(QStringLiteral("Pick a folder to get started."));
    }
    return {};
}

QString WorkflowState::defaultSymbol() const {
    switch (m_kind) {
    case Kind::scanning: return {};
    case Kind::empty: return QStringLiteral("tray");
    case Kind::clean: return QStringLiteral("checkmark.circle");
    case Kind::error: return QStringLiteral("exclamationmark.triangle");
    case Kind::locked: return QStringLiteral("lock.fill");
    case Kind::needsFolder: return QStringLiteral("folder");
    }
    return {};
}
