// The one-line field in which the user lists the file types indexing skips.
// It shows the stored list joined with ", ", lets the user edit it freely and
// hands the whole text, unparsed, to its action when the user presses Return,
// when focus moves to another control of the window and when the field leaves
// the screen (the pane closes or the page changes tab). The action parses and
// stores; an equal list changes nothing, so handing the same text over twice
// costs nothing. Focus lost only because the window went to the background
// (switching to another application to look something up) or to a popup is
// not an end of editing and hands nothing over. A new stored list replaces
// whatever the field shows. GUI thread.
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <functional>

class TypeExclusionsEditor : public QLineEdit {
    Q_OBJECT
public:
    TypeExclusionsEditor(const QStringList& types, std::function<void(const QString&)> apply,
                         QWidget* parent = nullptr);

    // The stored list; refills the field when it differs from the last one.
    void setTypes(const QStringList& types);
    const QStringList& types() const { return m_types; }

    static QString joined(const QStringList& types);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void handOver();

    QStringList m_types;
    std::function<void(const QString&)> m_apply;
};
