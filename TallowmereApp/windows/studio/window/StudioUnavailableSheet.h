// The sheet shown for a tool the browsing window can ask for but this build
// does not have yet (standard rename, crop and search, timeline export,
// version compare, keyboard shortcuts): it names the tool, says plainly that
// it is not available yet, lists what the tool would have worked on, and
// closes with "OK" or Escape. It does nothing else. GUI thread.
#pragma once

#include <QDialog>
#include <QStringList>

class QAbstractButton;

class StudioUnavailableSheet : public QDialog {
    Q_OBJECT
public:
    // `title` names the tool ("Rename"); `details` are short lines about its
    // subject (a file name, "3 files selected").
    StudioUnavailableSheet(const QString& symbol, const QString& title, const QStringList& details,
                           QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QStringList& details() const { return m_details; }
    QString message() const;
    QAbstractButton* okButton() const { return m_ok; }

private:
    QString m_title;
    QStringList m_details;
    QAbstractButton* m_ok = nullptr;
};
