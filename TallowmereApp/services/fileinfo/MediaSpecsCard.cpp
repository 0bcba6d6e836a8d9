// MediaSpecsCard: see MediaSpecsCard.h.
#include "fileinfo/MediaSpecsCard.h"

#include "components/StringTable.h"

using StringTable::localized;

MediaSpecsCard::MediaSpecsCard(const FileMetadataSnapshot& snapshot, QWidget* parent)
    : DrawerCard(QStringLiteral("Media & Visual Specs"), QStringLiteral("tv"), parent)
{
    setObjectName(QStringLiteral("mediaSpecsCard"));
    for (const auto& [label, value] : rows(snapshot)) addSpecRow(label, value);
}

bool MediaSpecsCard::isPresent(const FileMetadataSnapshot& snapshot)
{
    return snapshot.pixelWidth.has_value() || snapshot.videoCodec.has_value() || snapshot.audioCodec.has_value() ||
           snapshot.formattedDuration.has_value();
}

QList<QPair<QString, QString>> MediaSpecsCard::rows(const FileMetadataSnapshot& s)
{
    QList<QPair<QString, QString>> out;
    auto add = [&out](const QString& label, const QString& value) { out.append({label, value}); };
    if (s.pixelWidth && s.pixelHeight)
        add(QStringLiteral("Dimensions"), QStringLiteral("%1 × %2").arg(*s.pixelWidth).arg(*s.pixelHeight));
    if (s.aspectRatioString) add(QStringLiteral("Aspect Ratio"), *s.aspectRatioString);
    if (s.megapixelsString) add(QStringLiteral("Megapixels"), *s.megapixelsString);
    if (s.videoCodec) add(QStringLiteral("Video Codec"), *s.videoCodec);
    if (s.frameRate && *s.frameRate > 0) add(QStringLiteral("Framerate"), QString::asprintf("%.2f fps", *s.frameRate));
    if (s.formattedDuration) add(QStringLiteral("Duration"), *s.formattedDuration);
    if (s.videoBitrate && *s.videoBitrate >= 1) add(QStringLiteral("Video Bitrate"), formatBitrate(*s.videoBitrate));
    if (s.audioCodec) add(QStringLiteral("Audio Codec"), *s.audioCodec);
    if (s.audioChannels) {
        const int channels = *s.audioChannels;
        const QString value = channels == 2   ? localized(QStringLiteral("Stereo (2 ch)"))
                              : channels == 1 ? localized(QStringLiteral("Mono (1 ch)"))
                                              : StringTable::formatted(QStringLiteral("%lld channels"), {qint64(channels)});
        add(localized(QStringLiteral("Audio Channels")), value);
    }
    if (s.audioSampleRate && *s.audioSampleRate > 0)
        add(QStringLiteral("Sample Rate"), QString::asprintf("%.1f kHz", *s.audioSampleRate / 1000.0));
    if (s.colorModel) add(QStringLiteral("Color Model"), *s.colorModel);
    if (s.colorProfileName) add(QStringLiteral("Color Profile"), *s.colorProfileName);
    if (s.dpi) add(QStringLiteral("DPI Resolution"), QStringLiteral("%1 DPI").arg(*s.dpi));
    if (s.hasAlpha)
        add(localized(QStringLiteral("Transparency (Alpha)")),
            *s.hasAlpha ? localized(QStringLiteral("Yes (Transparent)")) : localized(QStringLiteral("No")));
    return out;
}

QString MediaSpecsCard::formatBitrate(std::int64_t bitsPerSecond)
{
    if (bitsPerSecond < 1'000'000) return QStringLiteral("%1 kbps").arg(bitsPerSecond / 1000);
    return QString::asprintf("%.1f Mbps", double(bitsPerSecond) / 1'000'000.0);
}
