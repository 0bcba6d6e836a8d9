// A TensorFlow.js graph model (model.json-style topology and one binary weight
// file) run on the processor: the constants are read once (float16-quantised
// weights widened to float32), convolution filters repacked for PackedMatrix,
// and `run` evaluates the nodes an output needs, in NHWC layout. Only the
// operations the worker's object detector uses are known; a graph with any
// other operation, attribute or shape it cannot honour is refused when read.
// Immutable after construction: `run` may be called on many threads at once.
#pragma once

#include "PackedMatrix.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

class GraphModel {
public:
    // Leaves floats uninitialised when a vector grows: the operations write
    // every value of their outputs, so zero-filling megabytes first is waste.
    // The values start on a cache line: the operations read them a vector of
    // 32 or 64 bytes at a time, and from the heap's 16-byte alignment every
    // other such load would span two lines.
    template <typename T>
    struct Uninitialised : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = Uninitialised<U>;
        };
        static constexpr std::align_val_t line{64};
        Uninitialised() = default;
        template <typename U>
        Uninitialised(const Uninitialised<U>&) noexcept {}
        T* allocate(size_t n) {
            if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
            return static_cast<T*>(::operator new(n * sizeof(T), line));
        }
        void deallocate(T* p, size_t n) noexcept { ::operator delete(p, n * sizeof(T), line); }
        template <typename U>
        void construct(U* place) noexcept {
            ::new (static_cast<void*>(place)) U;
        }
        template <typename U, typename... Args>
        void construct(U* place, Args&&... args) {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };
    using Floats = std::vector<float, Uninitialised<float>>;

    // A value flowing through the graph: floats, or 32-bit integers (truth
    // values are kept as floats 0 and 1).
    struct Tensor {
        std::vector<int64_t> shape;
        Floats floats;
        std::vector<int32_t> ints;
        bool isInt = false;
        int64_t count() const;
    };

    // Reads `jsonPath` and the weight file it names next to it. Throws
    // TallowmereError when a file is missing, unreadable or short, or the
    // graph is not one this runner can evaluate.
    explicit GraphModel(const QString& jsonPath);
    ~GraphModel();
    GraphModel(const GraphModel&) = delete;
    GraphModel& operator=(const GraphModel&) = delete;

    // Evaluates the graph for the placeholder `inputName` = `input` and returns
    // the named outputs in order. Throws TallowmereError on a shape mismatch.
    std::vector<Tensor> run(const std::string& inputName, Tensor input, const std::vector<std::string>& outputs) const;

    // Multiply-adds of the convolutions run so far by every call of run()
    // (taps outside the picture counted too), for the benchmarks' rates.
    int64_t multiplyAdds() const { return m_multiplyAdds.load(std::memory_order_relaxed); }

    // SHA-256 (hex) of the topology file and the weight file, in that order.
    const QByteArray& checksum() const { return m_checksum; }
    // The same checksum read straight from the files, without building the
    // graph. Throws TallowmereError when a file can't be read.
    static QByteArray fileChecksum(const QString& jsonPath);

private:
    struct Node;
    struct Conv;
    struct Plan;
    // `spare[i]`, when not null, is input i itself, read by no later node:
    // an operation may take its storage for its output.
    // Returns the nodes whose work a fused node took over (they stay in
    // the graph, read by no other node).
    std::map<std::string, int> readerCounts(const std::set<std::string>& skipped = {}) const;
    std::set<std::string> notRunning(const std::set<std::string>& absorbed) const;
    Node* soleRead(const std::map<std::string, int>& readers, const std::string& name, const char* op);
    std::set<std::string> fuseHardSwish();
    std::set<std::string> fusePasses();
    void fuseSeparable(const std::set<std::string>& absorbed);
    void fuseScaledHeads(const std::set<std::string>& absorbed);
    void fuseResidualAdds(const std::set<std::string>& absorbed);
    void fuseConvolutionSwish(std::set<std::string>& absorbed);
    void fuseSeparableSwish(const std::set<std::string>& absorbed);
    // The steps of a pass for these outputs, made on the first run that asks
    // for them and kept.
    std::shared_ptr<const Plan> plan(const std::string& inputName, const std::vector<std::string>& outputs) const;
    std::vector<Tensor> apply(const Node& node, const std::vector<const Tensor*>& inputs, const std::vector<Tensor*>& spare) const;

    std::map<std::string, Node> m_nodes;
    std::map<std::string, Tensor> m_constants;
    std::map<std::string, std::unique_ptr<Conv>> m_convs; // by node name
    QByteArray m_checksum;
    mutable std::atomic<int64_t> m_multiplyAdds{0};
    mutable std::mutex m_plansLock;
    mutable std::map<std::string, std::shared_ptr<const Plan>> m_plans; // by input and output names
};
