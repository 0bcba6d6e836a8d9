// The weights reader: a tensor's values come back the same whether or not the
// file's header leaves them on a float's boundary (the format lets a header
// have any length, and some published files' headers don't pad it).
#include "worker/layers/SafetensorsFile.h"

#include "support/TestSupport.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QByteArray safetensors(int headerPadding, const std::vector<float>& values) {
    QByteArray header = QByteArrayLiteral("{\"w\":{\"dtype\":\"F32\",\"shape\":[")
        + QByteArray::number(qsizetype(values.size())) + QByteArrayLiteral("],\"data_offsets\":[0,")
        + QByteArray::number(qsizetype(values.size() * sizeof(float))) + QByteArrayLiteral("]}}");
    header += QByteArray(headerPadding, ' ');
    QByteArray file(8, '\0');
    const quint64 length = quint64(header.size());
    std::memcpy(file.data(), &length, 8);
    file += header;
    file += QByteArray(reinterpret_cast<const char*>(values.data()), qsizetype(values.size() * sizeof(float)));
    return file;
}

} // namespace

TEST(SafetensorsFile, ValuesReadTheSameWhereverTheHeaderEnds) {
    const std::vector<float> values{1.5f, -2.25f, 3.0f, 1e-7f, 65504.0f};
    TempFolder folder;
    for (int padding = 0; padding < 4; ++padding) {
        const QString path = folder.write(QStringLiteral("w%1.safetensors").arg(padding), safetensors(padding, values));
        const SafetensorsFile weights(path);
        const std::span<const float> read = weights.floats("w", {int64_t(values.size())});
        ASSERT_EQ(read.size(), values.size()) << "padding " << padding;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(read.data()) % alignof(float), 0u) << "padding " << padding;
        EXPECT_EQ(std::memcmp(read.data(), values.data(), values.size() * sizeof(float)), 0) << "padding " << padding;
    }
}
