// The file information drawer's "Document & Text Metrics": page count, PDF
// title, author and creator, encryption, lines, characters and the text
// encoding. A pure function of the snapshot: made anew for each snapshot the
// drawer shows. GUI thread (the static row builders on any thread).
#pragma once

#include "extract/FileMetadataSnapshot.h"
#include "fileinfo/DrawerCard.h"

#include <QList>
#include <QPair>

class DocumentMetricsCard : public DrawerCard {
    Q_OBJECT
public:
    explicit DocumentMetricsCard(const FileMetadataSnapshot& snapshot, QWidget* parent = nullptr);

    // A page count, a line count or a PDF title (even an empty one) brings the card.
    static bool isPresent(const FileMetadataSnapshot& snapshot);
    static QList<QPair<QString, QString>> rows(const FileMetadataSnapshot& snapshot);
};
