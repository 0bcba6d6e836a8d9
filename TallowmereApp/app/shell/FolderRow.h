// One folder of the chooser (FolderRow) with its direct subfolders
// (SubfolderRow) under it when open: a three-state check box, the folder's
// icon and name, a status line (kinds found, a problem, or the path) and the
// estimate's figures. The rows only read FolderChoices and call it; the
// model's changed() rebuilds them. Main thread.
#pragma once

#include <QFrame>
#include <QString>

class FolderChoices;
struct EstimateFigures;

class FolderRow : public QFrame {
    Q_OBJECT
public:
    FolderRow(FolderChoices& choices, const QString& row, bool showAll, QWidget* parent = nullptr);

Q_SIGNALS:
    void showAllRequested(const QString& row);

protected:
    // A click anywhere on the header (the name, the icon, the status line,
    // the figures) toggles the row, as its check box does.
    void mousePressEvent(class QMouseEvent* event) override;
    void mouseReleaseEvent(class QMouseEvent* event) override;

private:
    FolderChoices& m_choices;
    QString m_row;
    QWidget* m_header = nullptr;
    bool m_pressedOnHeader = false;
};

class SubfolderRow : public QFrame {
    Q_OBJECT
public:
    SubfolderRow(FolderChoices& choices, const EstimateFigures& subfolder, QWidget* parent = nullptr);

protected:
    void mousePressEvent(class QMouseEvent* event) override;
    void mouseReleaseEvent(class QMouseEvent* event) override;

private:
    FolderChoices& m_choices;
    QString m_folder;
    bool m_pressed = false;
};

// "12 images · 3 PDFs": one compact count per kind above zero.
QString kindCountsText(const QMap<QString, qint64>& counts);
