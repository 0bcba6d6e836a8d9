// A model's weights in the safetensors format, mapped rather than read: an
// eight-byte little-endian header length, a JSON header naming each tensor's
// type, shape and byte range, then the tensors' bytes. Every range is checked
// against the file and against its type and shape when the file is opened,
// so a tensor handed out always lies whole inside it. Only 32-bit floats are
// read as weights; other tensors (a model's position ids) may be present and
// are left alone. Immutable once open; any thread.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class MappedFile;

class SafetensorsFile {
public:
    // Throws TallowmereError naming the file and what is wrong with it: it
    // can't be read, its header is cut short or not JSON, or a tensor's
    // range lies outside the file, overlaps another or doesn't fit its shape.
    explicit SafetensorsFile(const QString& path);
    ~SafetensorsFile();
    SafetensorsFile(const SafetensorsFile&) = delete;
    SafetensorsFile& operator=(const SafetensorsFile&) = delete;

    bool contains(const std::string& name) const { return m_tensors.count(name) > 0; }
    // The values of a float tensor of exactly this shape; throws
    // TallowmereError when there is none, or it has another type or shape.
    // Aligned for floats: where the file's tensors aren't, the values come
    // from a copy of them made when the file is opened.
    std::span<const float> floats(const std::string& name, const std::vector<int64_t>& shape) const;
    // The shape of a tensor; empty when there is none.
    std::vector<int64_t> shape(const std::string& name) const;

    const QString& path() const { return m_path; }
    // The whole file's bytes.
    std::span<const char> bytes() const;

private:
    struct Tensor {
        std::string dtype;
        std::vector<int64_t> shape;
        size_t begin = 0; // in the file
        size_t end = 0;
    };
    QString m_path;
    std::unique_ptr<MappedFile> m_file;
    std::map<std::string, Tensor> m_tensors;
    // The tensors' bytes, copied when the file's aren't aligned for floats,
    // and where they start in the file.
    std::unique_ptr<float[]> m_aligned;
    size_t m_alignedShift = 0;
};
