// Which page of each PDF result the user has paged to, for the length of the
// run, so the preview picture, the action bar, the menus and the inspector
// agree on the current page. Keyed by the row's id; pages count from 1. It
// keeps whatever number it is given: the pager keeps pages within the
// document, and the renderer shows the first page for one past the end.
// One shared instance; GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QHash>
#include <QObject>

class PDFPreviewState : public QObject {
    Q_OBJECT
public:
    static PDFPreviewState& shared();
    explicit PDFPreviewState(QObject* parent = nullptr) : QObject(parent) {}

    // The remembered page, else the row's matched page, else 1.
    int currentPage(const ResultRow& row) const;
    // Stores the page and announces it, even when it is unchanged.
    void setPage(int page, const ResultRow& row);

    const QHash<QString, int>& pages() const { return m_pages; }
    // Announces a change only when the new pages differ.
    void setPages(const QHash<QString, int>& pages);

Q_SIGNALS:
    void pagesChanged();

private:
    QHash<QString, int> m_pages;
};
