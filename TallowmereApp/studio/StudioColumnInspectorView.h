// The inspector column of one result row: header, hero picture with a page
// switcher for PDFs, identity, information rows with the download addresses,
// the tags section and the quick actions bar at its foot. The column browser
// ends its row of columns with it; the collection canvas and the origins
// screen build it too. Every reload (metadata, tags, picture, page count) is
// keyed on the row's id and dropped when the row has moved on. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QWidget>

class SearchModel;

class StudioColumnInspectorView : public QWidget {
    Q_OBJECT
public:
    StudioColumnInspectorView(const ResultRow& row, bool isPrivacyShieldActive, SearchModel& search,
                              bool showsHeroPreview, QWidget* parent = nullptr);

    const ResultRow& row() const { return m_row; }
    bool isPrivacyShieldActive() const { return m_shieldActive; }
    // The creator's rebuild: another row (or the same row with another
    // shield state). A new id runs the row-change reload.
    void setRow(const ResultRow& row, bool isPrivacyShieldActive);

private:
    ResultRow m_row;
    bool m_shieldActive;
    SearchModel& m_search;
    bool m_showsHeroPreview;
};
