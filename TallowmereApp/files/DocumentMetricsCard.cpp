/*
 * Hands a fixed title and symbol name to the card base class.
 */
#include "files/DocumentMetricsCard.h"

DocumentMetricsCard::DocumentMetricsCard(const FileMetadataSnapshot& snapshot, QWidget* parent)
    : DrawerCard(QStringLiteral("Document & Text Metrics"), QStringLiteral("doc.text"), parent)
{
    (void)snapshot;
}
