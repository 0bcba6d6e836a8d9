// The folder checklist of the chooser: one FolderRow per row of the
// choices, an add button with the caller's title, and the choices' note.
// Rebuilt whenever the model changes. Main thread.
#pragma once

#include <QSet>
#include <QWidget>
#include <functional>

class FolderChoices;

// A remark with the information symbol, wrapped over the full width.
QWidget* infoNote(const QString& text);
class QVBoxLayout;

class FolderList : public QWidget {
    Q_OBJECT
public:
    FolderList(FolderChoices& choices, const QString& addTitle, std::function<void()> add, QWidget* parent = nullptr);

private:
    void rebuild();

    FolderChoices& m_choices;
    QString m_addTitle;
    std::function<void()> m_add;
    QVBoxLayout* m_layout;
    QSet<QString> m_showAll;
};
