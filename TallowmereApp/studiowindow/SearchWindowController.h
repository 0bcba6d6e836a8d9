// Owns the one browsing window of the application: builds it on the first
// show, opens it with a query, a kind or a picture, keeps its size limits and
// frame, routes its keys to the key commands and closes it cleanly. The
// window's model lives as long as the controller. Main thread.
#pragma once

#include <QObject>

class SearchModel;

class SearchWindowController : public QObject {
    Q_OBJECT
public:
    explicit SearchWindowController(SearchModel& search, QObject* parent = nullptr);

    SearchModel& search() { return m_search; }

private:
    SearchModel& m_search;
};
