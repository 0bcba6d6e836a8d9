/*
 * Opens a safetensors file of weights and hands out its tensors as typed views. The constructor
 * maps the file, checks the header and each tensor's type, shape and byte range, and throws at the
 * first thing that doesn't fit, so the lookups can rely on the table it leaves. Tensor ranges are
 * kept as offsets from the start of the file, even when the values are read from an aligned copy.
 */
#include "SafetensorsFile.h"

#include "Platform/Error.h"
#include "Platform/MappedFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <nlohmann/json.hpp>

// The header's length and the tensors' values are taken as they lie in the file, with no byte
// swapping.
static_assert(std::endian::native == std::endian::little, "safetensors files hold little-endian values");

namespace {

size_t typeBytes(const std::string& dtype) {
    if (dtype == "F64" || dtype == "I64" || dtype == "U64") return 8;
    if (dtype == "F32" || dtype == "I32" || dtype == "U32") return 4;
    if (dtype == "F16" || dtype == "BF16" || dtype == "I16" || dtype == "U16") return 2;
    if (dtype == "I8" || dtype == "U8" || dtype == "BOOL") return 1;
    // Zero marks an unknown type; the constructor rejects it before it uses the size as a divisor.
    return 0;
}

} // namespace

SafetensorsFile::SafetensorsFile(const QString& path) : m_path(path) {
    const auto damaged = [&](const QString& why) { return TallowmereError(QStringLiteral("the weights %1 are damaged: %2").arg(path, why)); };
    QString error;
    m_file = MappedFile::open(path, false, &error);
    if (!m_file) throw TallowmereError(QStringLiteral("can't read the weights %1: %2").arg(path, error));
    const size_t size = m_file->size();
    // This test must come first: the 8 bytes are read next, and size - 8 below would wrap round
    // for a shorter file.
    if (size < 8) throw damaged(QStringLiteral("shorter than its header"));
    uint64_t headerBytes = 0;
    std::memcpy(&headerBytes, m_file->data(), 8);
    if (headerBytes > size - 8 || headerBytes > (uint64_t(100) << 20)) throw damaged(QStringLiteral("its header runs past the file"));
    const size_t dataStart = 8 + size_t(headerBytes);
    // The format leaves the header's length free: where the tensors don't
    // start on a float's boundary they are read through an aligned copy.
    if (dataStart % alignof(float) != 0) {
        // A header of 61 bytes puts the data at 69, which is no multiple of 4, so everything after
        // the header is copied. The buffer is counted in floats, rounded up: 10 bytes take 3.
        const size_t dataBytes = size - dataStart;
        m_aligned = std::make_unique<float[]>((dataBytes + sizeof(float) - 1) / sizeof(float));
        std::memcpy(m_aligned.get(), m_file->data() + dataStart, dataBytes);
        m_alignedShift = dataStart;
    }
    const char* header = m_file->data() + 8;
    // With exceptions turned off, a parse failure comes back as a discarded value, so it is
    // reported as damage like the other faults.
    const nlohmann::json table = nlohmann::json::parse(header, header + headerBytes, nullptr, false);
    if (table.is_discarded() || !table.is_object()) throw damaged(QStringLiteral("its header is not a JSON object"));
    std::vector<std::pair<size_t, size_t>> ranges;
    for (const auto& [name, entry] : table.items()) {
        if (name == "__metadata__") continue;
        const QString what = QString::fromStdString(name);
        if (!entry.is_object() || !entry.contains("dtype") || !entry["dtype"].is_string() || !entry.contains("shape")
            || !entry["shape"].is_array() || !entry.contains("data_offsets") || !entry["data_offsets"].is_array()
            || entry["data_offsets"].size() != 2)
            throw damaged(QStringLiteral("the tensor %1 is not described as a tensor").arg(what));
        Tensor tensor;
        tensor.dtype = entry["dtype"].get<std::string>();
        const size_t unit = typeBytes(tensor.dtype);
        if (unit == 0) throw damaged(QStringLiteral("the tensor %1 has the unknown type %2").arg(what, QString::fromStdString(tensor.dtype)));
        // An empty shape stands for one value, hence the start at 1; a dimension of 0 makes the
        // count 0, and the byte range must then be empty too.
        uint64_t count = 1;
        for (const auto& dim : entry["shape"]) {
            if (!dim.is_number_unsigned() || dim.get<uint64_t>() > (uint64_t(1) << 32))
                throw damaged(QStringLiteral("the tensor %1 has a bad shape").arg(what));
            tensor.shape.push_back(int64_t(dim.get<uint64_t>()));
            count *= dim.get<uint64_t>();
            if (count > (uint64_t(1) << 34)) throw damaged(QStringLiteral("the tensor %1 is too large").arg(what));
        }
        const auto& offsets = entry["data_offsets"];
        if (!offsets[0].is_number_unsigned() || !offsets[1].is_number_unsigned())
            throw damaged(QStringLiteral("the tensor %1 has a bad range").arg(what));
        const uint64_t begin = offsets[0].get<uint64_t>(), end = offsets[1].get<uint64_t>();
        if (begin > end || end > size - dataStart) throw damaged(QStringLiteral("the tensor %1 runs past the file").arg(what));
        if (end - begin != count * unit) throw damaged(QStringLiteral("the tensor %1 has %2 bytes for its shape's %3").arg(what).arg(end - begin).arg(count * unit));
        // The offset counts from the start of the data. Since that start is on a float's boundary,
        // or its copy is, an F32 tensor that passes here can be read in place as floats.
        if (begin % unit != 0) throw damaged(QStringLiteral("the tensor %1 is not aligned for its values").arg(what));
        tensor.begin = dataStart + size_t(begin);
        tensor.end = dataStart + size_t(end);
        ranges.emplace_back(tensor.begin, tensor.end);
        m_tensors.emplace(name, std::move(tensor));
    }
    std::sort(ranges.begin(), ranges.end());
    // Once sorted, comparing neighbours is enough to find any overlap. Ranges [100, 140) and [140,
    // 180) pass, while [100, 140) and [136, 180) throw; gaps between tensors are allowed.
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].first < ranges[i - 1].second) throw damaged(QStringLiteral("two tensors share bytes"));
}

SafetensorsFile::~SafetensorsFile() = default;

// Nothing is converted: the type must be F32 and the shape equal in every dimension, or this
// throws. The span points into the mapping or the aligned copy, so it must not be used after this
// object is gone.
std::span<const float> SafetensorsFile::floats(const std::string& name, const std::vector<int64_t>& shape) const {
    const auto found = m_tensors.find(name);
    if (found == m_tensors.end())
        throw TallowmereError(QStringLiteral("the weights %1 have no tensor %2").arg(m_path, QString::fromStdString(name)));
    if (found->second.dtype != "F32" || found->second.shape != shape)
        throw TallowmereError(QStringLiteral("the tensor %1 of %2 has an unexpected type or shape").arg(QString::fromStdString(name), m_path));
    const size_t count = (found->second.end - found->second.begin) / 4;
    // The copy begins at the data, not at the file's start, so the shift is taken off: with data
    // at 69, a tensor at 77 lies at byte 8 of the copy.
    if (m_aligned)
        return {reinterpret_cast<const float*>(reinterpret_cast<const char*>(m_aligned.get()) + (found->second.begin - m_alignedShift)), count};
    return {reinterpret_cast<const float*>(m_file->data() + found->second.begin), count};
}

// An unknown name gives an empty shape instead of throwing, which looks the same as a tensor that
// holds a single value without dimensions.
std::vector<int64_t> SafetensorsFile::shape(const std::string& name) const {
    const auto found = m_tensors.find(name);
    return found == m_tensors.end() ? std::vector<int64_t>{} : found->second.shape;
}

// The whole file as mapped, header included, whether or not an aligned copy was made.
std::span<const char> SafetensorsFile::bytes() const { return {m_file->data(), m_file->size()}; }
