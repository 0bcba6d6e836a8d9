// The canvas the organizer's review list paints its rows on: the list's
// viewport, which assistive technology sees as a list whose items are the
// painted rows (named by their file, selected while focused), each with its
// "Will move" / "Stays" box. GUI thread.
#pragma once

#include <QUuid>
#include <QWidget>

class OrganizerReviewList;

class OrganizerReviewCanvas : public QWidget {
public:
    explicit OrganizerReviewCanvas(OrganizerReviewList* list);
    OrganizerReviewList* list() const { return m_list; }

    // Registers the canvas's accessibility interface, once per process.
    static void installAccessibility();
    // Tells assistive technology that the row `id` took the focus and the
    // selection (nothing while none listens).
    void announceFocusedRow(const QUuid& id);

private:
    OrganizerReviewList* m_list;
};
