/*
 * Builds a drawer card from a fixed title and symbol name handed to DrawerCard.
 */
#include "files/MediaSpecsCard.h"

MediaSpecsCard::MediaSpecsCard(const FileMetadataSnapshot& snapshot, QWidget* parent)
    : DrawerCard(QStringLiteral("Media & Visual Specs"), QStringLiteral("photo"), parent)
{
    (void)snapshot;
}
