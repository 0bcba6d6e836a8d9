// What a cleanup screen shows in place of its list: a scan running, nothing
// to do (empty or clean), an error, the locked private collection, or no
// folder chosen yet. Each case carries the texts its screen gives it; the
// fixed texts of the other cases go through the string table. Values only;
// any thread.
#pragma once

#include <QString>

class WorkflowState {
public:
    enum class Kind { scanning, empty, clean, error, locked, needsFolder };

    static WorkflowState scanning(const QString& text) { return {Kind::scanning, text, {}}; }
    static WorkflowState empty(const QString& title, const QString& message) { return {Kind::empty, title, message}; }
    static WorkflowState clean(const QString& title, const QString& message) { return {Kind::clean, title, message}; }
    static WorkflowState error(const QString& text) { return {Kind::error, text, {}}; }
    static WorkflowState locked() { return {Kind::locked, {}, {}}; }
    static WorkflowState needsFolder() { return {Kind::needsFolder, {}, {}}; }

    Kind kind() const { return m_kind; }
    // The localised title and message of the case ("" for no message).
    QString title() const;
    QString message() const;
    // The symbol drawn when the screen names none; empty for `scanning`,
    // which shows a spinner instead.
    QString defaultSymbol() const;

    // Same case and the same associated texts.
    bool operator==(const WorkflowState&) const = default;

private:
    WorkflowState(Kind kind, QString first, QString second)
        : m_kind(kind), m_first(std::move(first)), m_second(std::move(second)) {}

    Kind m_kind;
    QString m_first;   // scanning and error: the text; empty and clean: the title
    QString m_second;  // empty and clean: the message
};
