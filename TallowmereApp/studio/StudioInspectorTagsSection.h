// The inspector's tags section: one chip per tag on the file (a press
// removes it), the add menu of the standard colour tags and the user's
// other known tags, and the inline field for a new tag name. Every change is
// written to the file at once, read back, and the window's results refreshed.
// The inspector owns it, loads the row's tags and hands them in. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "tags/FileTag.h"

#include <QWidget>
#include <vector>

class SearchModel;

class StudioInspectorTagsSection : public QWidget {
    Q_OBJECT
public:
    explicit StudioInspectorTagsSection(SearchModel& search, QWidget* parent = nullptr);

    // The inspected row changed (or was rebuilt); the chips keep the old tags
    // until `setTags` brings the new row's.
    void setRow(const ResultRow& row, bool isPrivacyShieldActive);
    // The tags the inspector loaded for the current row, in file order.
    void setTags(const std::vector<FileTag>& tags);
    const std::vector<FileTag>& tags() const { return m_tags; }

Q_SIGNALS:
    // A change was written and read back: the file's tags now.
    void tagsChanged(const std::vector<FileTag>& tags);

private:
    SearchModel& m_search;
    ResultRow m_row;
    bool m_shieldActive = false;
    std::vector<FileTag> m_tags;
};
