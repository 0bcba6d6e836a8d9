// The graph runner's depthwise convolutions against the plain sum written
// out here (bias first, then the taps row by row, each product added by a
// fused multiply-add, rounded once), bit for bit: pictures narrower and
// shorter than the filter, odd channel counts, both strides and both filter
// sizes the detector uses; its top-k and max-pool against plain references
// likewise.
#include "worker/GraphModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <nlohmann/json.hpp>
#include <random>

namespace {

struct DepthwiseCase {
    int height, width, channels, kernel, stride;
    bool bias;
};

std::string base64(const char* text) { return QByteArray(text).toBase64().toStdString(); }

// A one-node graph in `folder`: input "x" through a depthwise convolution
// with SAME padding.
QString writeGraph(const QString& folder, const DepthwiseCase& c, const std::vector<float>& filter, const std::vector<float>& bias) {
    nlohmann::json node = {{"name", "out"},
                           {"op", c.bias ? "FusedDepthwiseConv2dNative" : "DepthwiseConv2dNative"},
                           {"input", c.bias ? nlohmann::json{"x", "filter", "bias"} : nlohmann::json{"x", "filter"}},
                           {"attr",
                            {{"strides", {{"list", {{"i", {"1", std::to_string(c.stride), std::to_string(c.stride), "1"}}}}}},
                             {"padding", {{"s", base64("SAME")}}}}}};
    if (c.bias) node["attr"]["fused_ops"] = {{"list", {{"s", {base64("BiasAdd")}}}}};
    nlohmann::json weights = {{{"name", "filter"}, {"shape", {c.kernel, c.kernel, c.channels, 1}}, {"dtype", "float32"}}};
    if (c.bias) weights.push_back({{"name", "bias"}, {"shape", {c.channels}}, {"dtype", "float32"}});
    nlohmann::json nodes = {{{"name", "x"}, {"op", "Placeholder"}, {"attr", nlohmann::json::object()}},
                            {{"name", "filter"}, {"op", "Const"}, {"attr", nlohmann::json::object()}}};
    if (c.bias) nodes.push_back({{"name", "bias"}, {"op", "Const"}, {"attr", nlohmann::json::object()}});
    nodes.push_back(node);
    const nlohmann::json graph = {{"modelTopology", {{"node", nodes}}},
                                  {"weightsManifest", {{{"paths", {"weights.bin"}}, {"weights", weights}}}}};
    QFile bin(folder + QStringLiteral("/weights.bin"));
    EXPECT_TRUE(bin.open(QIODevice::WriteOnly));
    bin.write(reinterpret_cast<const char*>(filter.data()), qint64(filter.size() * sizeof(float)));
    if (c.bias) bin.write(reinterpret_cast<const char*>(bias.data()), qint64(bias.size() * sizeof(float)));
    bin.close();
    const QString path = folder + QStringLiteral("/graph.json");
    QFile json(path);
    EXPECT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(QByteArray::fromStdString(graph.dump()));
    return path;
}

} // namespace

TEST(GraphModel, DepthwiseConvolutionsEqualThePlainSumBitForBit) {
    const DepthwiseCase cases[] = {
        {9, 11, 37, 3, 1, true},  {9, 11, 37, 3, 2, true},  {10, 12, 40, 5, 1, false}, {10, 13, 40, 5, 2, true},
        {2, 3, 16, 5, 1, true},   {3, 2, 21, 3, 2, false},  {7, 30, 32, 3, 1, false},  {6, 17, 5, 5, 1, true},
        // Rows long enough for blocks of eight pixels and of four after them,
        // at both strides, with channels past the last whole vector.
        {5, 45, 19, 3, 2, true},  {6, 44, 24, 5, 2, false}, {4, 27, 12, 5, 1, true},
        // Rows a multiple of 4 KB long with many channels, read from copies
        // of the rows set apart, and a multiple with few, read in place.
        {5, 4, 256, 3, 1, true},  {7, 8, 256, 5, 2, false}, {6, 16, 192, 5, 1, true}, {5, 64, 16, 3, 1, false},
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    for (const DepthwiseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << "x" << c.width << "x" << c.channels << ", " << c.kernel << "x" << c.kernel
                                        << " stride " << c.stride << (c.bias ? " with bias" : ""));
        std::vector<float> filter(size_t(c.kernel * c.kernel * c.channels)), bias(size_t(c.channels));
        for (float& v : filter) v = value(random);
        for (float& v : bias) v = value(random);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const GraphModel graph(writeGraph(folder.path(), c, filter, bias));
        GraphModel::Tensor input;
        input.shape = {1, c.height, c.width, c.channels};
        input.floats.resize(size_t(c.height * c.width * c.channels));
        for (float& v : input.floats) v = value(random);
        const std::vector<float> x(input.floats.begin(), input.floats.end());
        const auto outputs = graph.run("x", std::move(input), {"out"});
        ASSERT_EQ(outputs.size(), 1u);
        // Its values start on a cache line, as the filters' vector loads want.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(outputs[0].floats.data()) % 64, 0u);

        const int oh = (c.height + c.stride - 1) / c.stride, ow = (c.width + c.stride - 1) / c.stride;
        const int padTop = std::max((oh - 1) * c.stride + c.kernel - c.height, 0) / 2;
        const int padLeft = std::max((ow - 1) * c.stride + c.kernel - c.width, 0) / 2;
        ASSERT_EQ(outputs[0].shape, (std::vector<int64_t>{1, oh, ow, c.channels}));
        int differing = 0;
        for (int oy = 0; oy < oh; ++oy)
            for (int ox = 0; ox < ow; ++ox)
                for (int ch = 0; ch < c.channels; ++ch) {
                    volatile float sum = c.bias ? bias[size_t(ch)] : 0.0f;
                    for (int ky = 0; ky < c.kernel; ++ky)
                        for (int kx = 0; kx < c.kernel; ++kx) {
                            const int iy = oy * c.stride + ky - padTop, ix = ox * c.stride + kx - padLeft;
                            if (iy < 0 || iy >= c.height || ix < 0 || ix >= c.width) continue;
                            sum = std::fmaf(x[size_t((iy * c.width + ix) * c.channels + ch)],
                                            filter[size_t((ky * c.kernel + kx) * c.channels + ch)], sum);
                        }
                    const float got = outputs[0].floats[size_t((oy * ow + ox) * c.channels + ch)];
                    const float want = sum;
                    if (std::memcmp(&got, &want, sizeof got) != 0 && ++differing <= 3)
                        ADD_FAILURE() << "pixel " << oy << "," << ox << " channel " << ch << ": " << got << " instead of " << want;
                }
        EXPECT_EQ(differing, 0);
    }
}

namespace {

struct Constant {
    std::string name;
    std::vector<int64_t> shape;
    std::vector<float> floats;
    std::vector<int32_t> ints;  // an int32 constant when not empty
};

// A graph in `folder` of the placeholder "x", `constants` and `nodes`.
QString writeNodes(const QString& folder, const nlohmann::json& nodes, const std::vector<Constant>& constants) {
    nlohmann::json all = {{{"name", "x"}, {"op", "Placeholder"}, {"attr", nlohmann::json::object()}}};
    nlohmann::json weights = nlohmann::json::array();
    QFile bin(folder + QStringLiteral("/weights.bin"));
    EXPECT_TRUE(bin.open(QIODevice::WriteOnly));
    for (const Constant& constant : constants) {
        all.push_back({{"name", constant.name}, {"op", "Const"}, {"attr", nlohmann::json::object()}});
        weights.push_back({{"name", constant.name}, {"shape", constant.shape}, {"dtype", constant.ints.empty() ? "float32" : "int32"}});
        if (constant.ints.empty())
            bin.write(reinterpret_cast<const char*>(constant.floats.data()), qint64(constant.floats.size() * sizeof(float)));
        else
            bin.write(reinterpret_cast<const char*>(constant.ints.data()), qint64(constant.ints.size() * sizeof(int32_t)));
    }
    bin.close();
    for (const auto& node : nodes) all.push_back(node);
    const nlohmann::json graph = {{"modelTopology", {{"node", all}}}, {"weightsManifest", {{{"paths", {"weights.bin"}}, {"weights", weights}}}}};
    const QString path = folder + QStringLiteral("/graph.json");
    QFile json(path);
    EXPECT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(QByteArray::fromStdString(graph.dump()));
    return path;
}

nlohmann::json intList(std::initializer_list<int> values) {
    nlohmann::json list = nlohmann::json::array();
    for (int v : values) list.push_back(std::to_string(v));
    return {{"list", {{"i", list}}}};
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// Top-k against a full stable sort (largest first, equal values by index)
// and a 3x3 max-pool against the plain loop over its taps, zeros of both
// signs and ties included.
TEST(GraphModel, TopKAndMaxPoolEqualThePlainReferences) {
    struct Case {
        const char* name;
        int rows, columns, k;
        int distinct;  // values drawn from this many levels: ties when few
    };
    const Case cases[] = {
        {"many ties", 3, 200, 17, 4}, {"k of one", 2, 50, 1, 50},   {"k = n", 1, 40, 40, 6},
        {"k = 0", 2, 30, 0, 3},       {"long row", 1, 5000, 100, 1000},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const nlohmann::json nodes = {{{"name", "top"}, {"op", "TopKV2"}, {"input", {"x", "k"}}, {"attr", nlohmann::json::object()}},
                                      {{"name", "where"}, {"op", "Identity"}, {"input", {"top:1"}}, {"attr", nlohmann::json::object()}}};
        const GraphModel graph(writeNodes(folder.path(), nodes, {{"k", {}, {}, {c.k}}}));
        GraphModel::Tensor input;
        input.shape = {c.rows, c.columns};
        std::uniform_int_distribution<int> level(0, c.distinct - 1);
        for (int i = 0; i < c.rows * c.columns; ++i) input.floats.push_back(float(level(random)) - float(c.distinct / 2));
        const std::vector<float> x(input.floats.begin(), input.floats.end());
        const auto outputs = graph.run("x", std::move(input), {"top", "where"});
        ASSERT_EQ(outputs.size(), 2u);
        ASSERT_EQ(outputs[0].shape, (std::vector<int64_t>{c.rows, c.k}));
        for (int r = 0; r < c.rows; ++r) {
            std::vector<int> order(size_t(c.columns));
            std::iota(order.begin(), order.end(), 0);
            const float* row = x.data() + r * c.columns;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return row[a] > row[b]; });
            for (int i = 0; i < c.k; ++i) {
                EXPECT_EQ(outputs[1].ints[size_t(r * c.k + i)], order[size_t(i)]) << "row " << r << " place " << i;
                EXPECT_EQ(outputs[0].floats[size_t(r * c.k + i)], row[order[size_t(i)]]);
            }
        }
    }

    // Pools over even and odd windows (SAME padding: one more tap after
    // than before for even sizes), with ties of ±0 and a NaN, which is never
    // the largest.
    struct Pool {
        int side, kh, kw;
    };
    for (const Pool p : {Pool{1, 3, 3}, Pool{2, 3, 3}, Pool{7, 3, 3}, Pool{6, 2, 5}, Pool{5, 4, 1}, Pool{2, 1, 5}}) {
        const int side = p.side;
        SCOPED_TRACE(testing::Message() << "max-pool " << p.kh << "x" << p.kw << " over " << side << "x" << side + 2 << "x37");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const nlohmann::json nodes = {{{"name", "pool"},
                                       {"op", "MaxPool"},
                                       {"input", {"x"}},
                                       {"attr",
                                        {{"ksize", intList({1, p.kh, p.kw, 1})},
                                         {"strides", intList({1, 1, 1, 1})},
                                         {"padding", {{"s", base64("SAME")}}}}}}};
        const GraphModel graph(writeNodes(folder.path(), nodes, {}));
        const int h = side, w = side + 2, channels = 37, top = (p.kh - 1) / 2, left = (p.kw - 1) / 2;
        GraphModel::Tensor input;
        input.shape = {1, h, w, channels};
        std::uniform_int_distribution<int> level(-3, 3);
        for (int i = 0; i < h * w * channels; ++i) {
            const int v = level(random);
            input.floats.push_back(v == 0 ? (i % 2 ? -0.0f : 0.0f) : float(v) * 0.5f);
        }
        input.floats[size_t(h * w * channels / 2)] = std::numeric_limits<float>::quiet_NaN();
        const std::vector<float> x(input.floats.begin(), input.floats.end());
        const auto outputs = graph.run("x", std::move(input), {"pool"});
        ASSERT_EQ(outputs[0].shape, (std::vector<int64_t>{1, h, w, channels}));
        int differing = 0;
        for (int oy = 0; oy < h; ++oy)
            for (int ox = 0; ox < w; ++ox)
                for (int ch = 0; ch < channels; ++ch) {
                    float want = -std::numeric_limits<float>::infinity();
                    for (int iy = std::max(oy - top, 0); iy < std::min(oy - top + p.kh, h); ++iy)
                        for (int ix = std::max(ox - left, 0); ix < std::min(ox - left + p.kw, w); ++ix)
                            want = std::max(want, x[size_t((iy * w + ix) * channels + ch)]);
                    if (!sameBits(outputs[0].floats[size_t((oy * w + ox) * channels + ch)], want)) ++differing;
                }
        EXPECT_EQ(differing, 0);
    }
}

// A heat map's peaks, x · float(x == maxpool(x)), run as one node give the
// value itself where it equals its 3×3 pool and the product by zero
// elsewhere (so -0 for negative values), bit for bit; with the pool read by
// a second node too, the nodes run one by one give the same bits. The top k
// of the peaks (ranked from the picture itself when the chain is one node)
// are the same values and indices as the separate nodes give: rows that do
// not line up with the picture's rows, over few levels (ties, zeros, a NaN,
// negative values kept); and one row of a whole heat map of small values
// in (0, 1) with a few bumps, as the detector's, where most places lie below
// the worst value kept, with an infinity and a flat stretch of equal values;
// and a top k longer than the peaks, filled up with zeros.
TEST(GraphModel, PeaksOfAHeatMapEqualThePlainProduct) {
    struct Case {
        const char* name;
        int h, w, channels, row, k;
        bool heatMap;
    };
    const Case cases[] = {{"few levels, rows of 54", 6, 9, 13, 54, 20, false},
                          {"heat map, one row", 23, 31, 7, 23 * 31 * 7, 30, true},
                          {"heat map, k beyond the peaks", 5, 6, 3, 90, 60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GraphModel::Tensor> firstTop;
        for (const bool poolReadTwice : {false, true}) {
            std::mt19937 random(13); // the same picture both ways
            SCOPED_TRACE(poolReadTwice ? "nodes one by one" : "one node");
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const nlohmann::json none = nlohmann::json::object();
            nlohmann::json nodes = {
                {{"name", "pool"},
                 {"op", "MaxPool"},
                 {"input", {"x"}},
                 {"attr", {{"ksize", intList({1, 3, 3, 1})}, {"strides", intList({1, 1, 1, 1})}, {"padding", {{"s", base64("SAME")}}}}}},
                {{"name", "same"}, {"op", "Equal"}, {"input", {"x", "pool"}}, {"attr", none}},
                {{"name", "truth"}, {"op", "Cast"}, {"input", {"same"}}, {"attr", {{"DstT", {{"type", "DT_FLOAT"}}}}}},
                {{"name", "peaks"}, {"op", "Mul"}, {"input", {"x", "truth"}}, {"attr", none}},
                {{"name", "flat"}, {"op", "Reshape"}, {"input", {"peaks", "rows"}}, {"attr", none}},
                {{"name", "top"}, {"op", "TopKV2"}, {"input", {"flat", "k"}}, {"attr", none}},
                {{"name", "where"}, {"op", "Identity"}, {"input", {"top:1"}}, {"attr", none}}};
            if (poolReadTwice) nodes.push_back({{"name", "alsoPool"}, {"op", "Identity"}, {"input", {"pool"}}, {"attr", none}});
            const GraphModel graph(writeNodes(folder.path(), nodes, {{"rows", {2}, {}, {-1, c.row}}, {"k", {}, {}, {c.k}}}));
            const int h = c.h, w = c.w, channels = c.channels, count = h * w * channels, rows = count / c.row;
            GraphModel::Tensor input;
            input.shape = {1, h, w, channels};
            std::uniform_int_distribution<int> level(-3, 3);
            // A heat map: noise under a few blobs, whose slopes lie above
            // the worst peak kept but are no peaks.
            std::uniform_real_distribution<float> low(0.0f, 0.05f), unit(0.0f, 1.0f);
            struct Blob {
                float x, y, height;
                int channel;
            };
            std::vector<Blob> blobs;
            for (int i = 0; c.heatMap && i < 2 * channels; ++i)
                blobs.push_back({unit(random) * float(w), unit(random) * float(h), 0.3f + 0.6f * unit(random), i % channels});
            for (int i = 0; i < count; ++i) {
                if (!c.heatMap) {
                    input.floats.push_back(float(level(random)) * 0.25f);
                    continue;
                }
                const int ch = i % channels, px = i / channels % w, py = i / channels / w;
                float v = low(random);
                for (const Blob& b : blobs)
                    if (b.channel == ch) v += b.height * std::exp(-((float(px) - b.x) * (float(px) - b.x) + (float(py) - b.y) * (float(py) - b.y)) / 3.0f);
                input.floats.push_back(v);
            }
            if (c.heatMap) {
                input.floats[size_t(count / 3)] = std::numeric_limits<float>::infinity();
                std::fill_n(input.floats.begin() + count / 4, std::min(count / 8, 3 * channels), 0.9f);
            } else {
                input.floats[5] = std::numeric_limits<float>::quiet_NaN();
            }
            const std::vector<float> x(input.floats.begin(), input.floats.end());
            std::vector<std::string> wanted = {"peaks", "top", "where"};
            if (poolReadTwice) wanted.push_back("alsoPool");
            const auto outputs = graph.run("x", std::move(input), wanted);
            ASSERT_EQ(outputs[1].shape, (std::vector<int64_t>{rows, c.k}));
            // Each row without a NaN against a full stable sort of its peaks.
            for (int r = 0; r < rows; ++r) {
                const float* row = outputs[0].floats.data() + r * c.row;
                if (std::any_of(row, row + c.row, [](float v) { return std::isnan(v); })) continue;
                std::vector<int> order(size_t(c.row));
                std::iota(order.begin(), order.end(), 0);
                std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return row[a] > row[b]; });
                for (int i = 0; i < c.k; ++i)
                    EXPECT_EQ(outputs[2].ints[size_t(r * c.k + i)], order[size_t(i)]) << "row " << r << " place " << i;
            }
            if (firstTop.empty()) {
                firstTop = {outputs[1], outputs[2]};
            } else {
                EXPECT_EQ(outputs[2].ints, firstTop[1].ints);
                EXPECT_EQ(0, std::memcmp(outputs[1].floats.data(), firstTop[0].floats.data(), outputs[1].floats.size() * sizeof(float)));
            }
            ASSERT_EQ(outputs[0].shape, (std::vector<int64_t>{1, h, w, channels}));
            int differing = 0;
            for (int oy = 0; oy < h; ++oy)
                for (int ox = 0; ox < w; ++ox)
                    for (int ch = 0; ch < channels; ++ch) {
                        float pool = -std::numeric_limits<float>::infinity();
                        for (int iy = std::max(oy - 1, 0); iy < std::min(oy + 2, h); ++iy)
                            for (int ix = std::max(ox - 1, 0); ix < std::min(ox + 2, w); ++ix)
                                pool = std::max(pool, x[size_t((iy * w + ix) * channels + ch)]);
                        const float v = x[size_t((oy * w + ox) * channels + ch)];
                        const float want = v * float(v == pool);
                        if (!sameBits(outputs[0].floats[size_t((oy * w + ox) * channels + ch)], want)) ++differing;
                    }
            EXPECT_EQ(differing, 0);
        }
    }
}

// A ReLU of a concatenation no other node reads is made as the blocks are
// copied: the same bits as the concatenation then the ReLU (kept apart by
// a second reader), -0 and NaN included; its spatial mean, summed as the
// pixels are copied, the same bits as the plain sum pixel after pixel. A
// part that is a bilinear resize read by the concatenation alone is made a
// row at a time into the copy: the same bits as the resize made whole.
TEST(GraphModel, ConcatenationAndItsReluInOneCopyGiveTheSameBits) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> level(-3, 3);
    for (const bool resized : {false, true})
    for (const bool concatReadTwice : {false, true}) {
        SCOPED_TRACE(concatReadTwice ? "nodes one by one" : "one node");
        SCOPED_TRACE(resized ? "a resized part" : "plain parts");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const nlohmann::json none = nlohmann::json::object();
        // Resized: the first part a resize of x to 4×7 (3×5 → 4×7: uneven
        // steps), the second the same resize made by a node the Mul reads.
        nlohmann::json nodes = {{{"name", "joined"}, {"op", "ConcatV2"}, {"input", {resized ? "big" : "x", "y", "axis"}}, {"attr", none}},
                                {{"name", "y"}, {"op", "Mul"}, {"input", {resized ? "bigToo" : "x", "half"}}, {"attr", none}},
                                {{"name", "out"}, {"op", "Relu"}, {"input", {"joined"}}, {"attr", none}},
                                {{"name", "mean"}, {"op", "Mean"}, {"input", {"out", "axes"}}, {"attr", {{"keep_dims", {{"b", true}}}}}}};
        if (resized)
            for (const char* name : {"big", "bigToo"})
                nodes.push_back({{"name", name}, {"op", "ResizeBilinear"}, {"input", {"x", "size"}}, {"attr", none}});
        if (concatReadTwice) nodes.push_back({{"name", "alsoJoined"}, {"op", "Identity"}, {"input", {"joined"}}, {"attr", none}});
        const GraphModel graph(writeNodes(folder.path(), nodes,
                                          {{"axis", {}, {}, {3}}, {"half", {}, {-0.5f}, {}}, {"axes", {2}, {}, {2, 1}}, {"size", {2}, {}, {4, 7}}}));
        const int h = 3, w = 5, channels = 11, oh = resized ? 4 : h, ow = resized ? 7 : w;
        GraphModel::Tensor input;
        input.shape = {1, h, w, channels};
        for (int i = 0; i < h * w * channels; ++i) input.floats.push_back(level(random) == 0 ? -0.0f : float(level(random)) * 0.37f);
        input.floats[7] = std::numeric_limits<float>::quiet_NaN();
        std::vector<float> x(input.floats.begin(), input.floats.end());
        if (resized) {
            // The plain bilinear resize: across, then down.
            std::vector<float> big(size_t(oh * ow * channels));
            for (int oy = 0; oy < oh; ++oy)
                for (int ox = 0; ox < ow; ++ox) {
                    const float fy = float(oy) * (float(h) / float(oh)), fx = float(ox) * (float(w) / float(ow));
                    const int y0 = std::min(int(std::floor(fy)), h - 1), y1 = std::min(y0 + 1, h - 1);
                    const int x0 = std::min(int(std::floor(fx)), w - 1), x1 = std::min(x0 + 1, w - 1);
                    const float dy = fy - float(y0), dx = fx - float(x0);
                    for (int ch = 0; ch < channels; ++ch) {
                        const auto at = [&](int iy, int ix) { return x[size_t((iy * w + ix) * channels + ch)]; };
                        const float top = at(y0, x0) + (at(y0, x1) - at(y0, x0)) * dx;
                        const float bottom = at(y1, x0) + (at(y1, x1) - at(y1, x0)) * dx;
                        big[size_t((oy * ow + ox) * channels + ch)] = top + (bottom - top) * dy;
                    }
                }
            x = big;
        }
        std::vector<std::string> wanted = {"out", "mean"};
        if (concatReadTwice) wanted.push_back("alsoJoined");
        const auto outputs = graph.run("x", std::move(input), wanted);
        ASSERT_EQ(outputs[0].shape, (std::vector<int64_t>{1, oh, ow, 2 * channels}));
        ASSERT_EQ(outputs[1].shape, (std::vector<int64_t>{1, 1, 1, 2 * channels}));
        int differing = 0;
        std::vector<float> sums(size_t(2 * channels), 0.0f);
        for (int p = 0; p < oh * ow; ++p)
            for (int ch = 0; ch < 2 * channels; ++ch) {
                const float v = ch < channels ? x[size_t(p * channels + ch)] : x[size_t(p * channels + ch - channels)] * -0.5f;
                const float want = std::max(v, 0.0f);
                if (!sameBits(outputs[0].floats[size_t(p * 2 * channels + ch)], want)) ++differing;
                sums[size_t(ch)] += want;
            }
        EXPECT_EQ(differing, 0);
        for (int ch = 0; ch < 2 * channels; ++ch)
            EXPECT_TRUE(sameBits(outputs[1].floats[size_t(ch)], sums[size_t(ch)] / float(oh * ow))) << ch;
        EXPECT_TRUE(std::isnan(outputs[1].floats[7]));
    }
}

// A 1×1 widening (with ReLU or hard-swish), a depthwise filter and a 1×1
// narrowing, the three run row by row as one, give the same bits as the same
// nodes run one by one (kept apart here by a second reader of the values
// between): with both 1×1s or one, both strides, both filter sizes, a
// picture smaller than the filter, and channel counts no multiple of 8.
TEST(GraphModel, SeparableBlocksRunTogetherGiveTheSameBits) {
    struct Case {
        int height, width, in, widened, out, kernel, stride;
        bool swish, expand, project;
        // Then an Add of the result and: 1 the input, 2 the input as the
        // first operand, 3 a constant per channel (broadcast).
        int residual = 0;
        // A hard-swish of the filtered picture (with no narrowing).
        bool swishAfter = false;
        // The result's spatial mean asked for too.
        bool mean = false;
    };
    const Case cases[] = {
        {9, 11, 5, 24, 7, 3, 1, true, true, true},      {10, 13, 8, 20, 16, 5, 2, false, true, true},
        {7, 6, 3, 40, 0, 3, 2, true, true, false},      {6, 17, 18, 18, 10, 5, 1, false, false, true},
        {2, 3, 4, 12, 5, 5, 1, false, true, true},      {5, 9, 16, 64, 4, 3, 2, true, true, true},
        {9, 11, 7, 24, 7, 3, 1, true, true, true, 1},   {6, 17, 10, 10, 10, 5, 1, false, false, true, 2},
        {10, 13, 8, 20, 16, 5, 2, false, true, true, 3},
        {9, 11, 5, 24, 0, 3, 1, true, true, false, 0, true},  {10, 13, 8, 20, 0, 5, 2, false, true, false, 0, true},
        {9, 11, 5, 24, 0, 3, 1, true, true, false, 0, true, true}, {7, 6, 3, 40, 0, 3, 2, true, true, false, 0, false, true},
        {7, 6, 12, 12, 0, 3, 2, false, false, false, 0, false, true}, {9, 11, 7, 24, 7, 3, 1, true, true, true, 1, false, true},
        {10, 13, 8, 20, 16, 5, 2, false, true, true, 3, false, true},
        // Rows a multiple of 4 KB long: widened into a ring of rows set
        // apart, or (many channels, no widening) copied into one.
        {6, 16, 8, 64, 8, 3, 1, true, true, true},      {7, 4, 256, 256, 256, 5, 1, false, false, true, 1},
        {9, 16, 192, 192, 0, 3, 2, false, false, false, 0, false, true},
    };
    std::mt19937 random(13);
    std::uniform_real_distribution<float> value(-1.5f, 1.5f);
    const auto values = [&](size_t count) {
        std::vector<float> v(count);
        for (float& x : v) x = value(random);
        return v;
    };
    const auto list = [](std::initializer_list<const char*> names) {
        nlohmann::json s = nlohmann::json::array();
        for (const char* n : names) s.push_back(base64(n));
        return nlohmann::json{{"list", {{"s", s}}}};
    };
    const nlohmann::json none = nlohmann::json::object();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << "x" << c.width << "x" << c.in << " to " << c.widened << ", " << c.kernel << "x"
                                        << c.kernel << " stride " << c.stride << (c.swish ? ", hard-swish" : "")
                                        << (c.expand ? "" : ", no widening") << (c.project ? "" : ", no narrowing") << ", residual "
                                        << c.residual << (c.swishAfter ? ", hard-swish after" : "") << (c.mean ? ", mean" : ""));
        const int widened = c.expand ? c.widened : c.in;
        std::vector<Constant> constants = {{"dwFilter", {c.kernel, c.kernel, widened, 1}, values(size_t(c.kernel * c.kernel * widened)), {}},
                                           {"dwBias", {widened}, values(size_t(widened)), {}}};
        const nlohmann::json pointwiseAttr = {{"strides", intList({1, 1, 1, 1})}, {"padding", {{"s", base64("SAME")}}}};
        nlohmann::json nodes = nlohmann::json::array();
        std::string source = "x";
        if (c.expand) {
            constants.push_back({"eFilter", {1, 1, c.in, c.widened}, values(size_t(c.in * c.widened)), {}});
            constants.push_back({"eBias", {c.widened}, values(size_t(c.widened)), {}});
            nlohmann::json attr = pointwiseAttr;
            attr["fused_ops"] = c.swish ? list({"BiasAdd"}) : list({"BiasAdd", "Relu"});
            nodes.push_back({{"name", "expand"}, {"op", "_FusedConv2D"}, {"input", {"x", "eFilter", "eBias"}}, {"attr", attr}});
            source = "expand";
            if (c.swish || c.swishAfter) {
                constants.push_back({"scale", {}, {1.0f / 6.0f}, {}});
                constants.push_back({"shift", {}, {3.0f}, {}});
            }
            if (c.swish) {
                nodes.push_back({{"name", "product"}, {"op", "Mul"}, {"input", {"scale", "expand"}}, {"attr", none}});
                nodes.push_back({{"name", "shifted"}, {"op", "AddV2"}, {"input", {"expand", "shift"}}, {"attr", none}});
                nodes.push_back({{"name", "clipped"}, {"op", "Relu6"}, {"input", {"shifted"}}, {"attr", none}});
                nodes.push_back({{"name", "swish"}, {"op", "Mul"}, {"input", {"product", "clipped"}}, {"attr", none}});
                source = "swish";
            }
        }
        nodes.push_back({{"name", "dw"},
                         {"op", "FusedDepthwiseConv2dNative"},
                         {"input", {source, "dwFilter", "dwBias"}},
                         {"attr",
                          {{"strides", intList({1, c.stride, c.stride, 1})},
                           {"padding", {{"s", base64("SAME")}}},
                           {"fused_ops", list({"BiasAdd", "Relu6"})}}}});
        std::string last = "dw";
        if (c.swishAfter) {
            nodes.push_back({{"name", "dwProduct"}, {"op", "Mul"}, {"input", {"scale", "dw"}}, {"attr", none}});
            nodes.push_back({{"name", "dwShifted"}, {"op", "AddV2"}, {"input", {"dw", "shift"}}, {"attr", none}});
            nodes.push_back({{"name", "dwClipped"}, {"op", "Relu6"}, {"input", {"dwShifted"}}, {"attr", none}});
            nodes.push_back({{"name", "dwSwish"}, {"op", "Mul"}, {"input", {"dwProduct", "dwClipped"}}, {"attr", none}});
            last = "dwSwish";
        }
        if (c.project) {
            constants.push_back({"pFilter", {1, 1, widened, c.out}, values(size_t(widened * c.out)), {}});
            constants.push_back({"pBias", {c.out}, values(size_t(c.out)), {}});
            nlohmann::json attr = pointwiseAttr;
            attr["fused_ops"] = list({"BiasAdd"});
            nodes.push_back({{"name", "project"}, {"op", "_FusedConv2D"}, {"input", {"dw", "pFilter", "pBias"}}, {"attr", attr}});
            last = "project";
        }
        const std::string convolved = last;
        if (c.residual) {
            constants.push_back({"shiftPerChannel", {1, 1, 1, c.out}, values(size_t(c.out)), {}});
            const std::string other = c.residual == 3 ? "shiftPerChannel" : "x";
            nodes.push_back({{"name", "sum"},
                             {"op", "AddV2"},
                             {"input", c.residual == 2 ? nlohmann::json{other, last} : nlohmann::json{last, other}},
                             {"attr", none}});
            last = "sum";
        }
        if (c.mean) {
            constants.push_back({"axes", {2}, {}, {1, 2}});
            nodes.push_back({{"name", "squeeze"}, {"op", "Mean"}, {"input", {last, "axes"}}, {"attr", {{"keep_dims", {{"b", true}}}}}});
        }
        // The same nodes with a second reader of every value between (and
        // the mean of a copy of the result).
        nlohmann::json apart = nodes;
        if (c.mean) {
            apart.back()["input"] = {"keepLast", "axes"};
            apart.push_back({{"name", "keepLast"}, {"op", "Identity"}, {"input", {last}}, {"attr", none}});
        }
        apart.push_back({{"name", "keepWidened"}, {"op", "Identity"}, {"input", {source}}, {"attr", none}});
        apart.push_back({{"name", "keepFiltered"}, {"op", "Identity"}, {"input", {"dw"}}, {"attr", none}});
        if (c.residual) apart.push_back({{"name", "keepConvolved"}, {"op", "Identity"}, {"input", {convolved}}, {"attr", none}});

        std::vector<float> input = values(size_t(c.height * c.width * c.in));
        const auto runGraph = [&](const nlohmann::json& graphNodes) {
            QTemporaryDir folder;
            EXPECT_TRUE(folder.isValid());
            const GraphModel graph(writeNodes(folder.path(), graphNodes, constants));
            GraphModel::Tensor x;
            x.shape = {1, c.height, c.width, c.in};
            x.floats.assign(input.begin(), input.end());
            auto outputs = graph.run("x", std::move(x), c.mean ? std::vector<std::string>{last, "squeeze"} : std::vector<std::string>{last});
            return std::make_pair(std::move(outputs), graph.multiplyAdds());
        };
        const auto [togetherAll, togetherWork] = runGraph(nodes);
        const auto [oneByOneAll, oneByOneWork] = runGraph(apart);
        if (c.mean) {
            ASSERT_EQ(togetherAll.size(), 2u);
            ASSERT_EQ(oneByOneAll.at(1).shape, togetherAll[1].shape);
            EXPECT_EQ(std::memcmp(togetherAll[1].floats.data(), oneByOneAll[1].floats.data(), togetherAll[1].floats.size() * sizeof(float)), 0);
        }
        const GraphModel::Tensor& together = togetherAll.at(0);
        const GraphModel::Tensor& oneByOne = oneByOneAll.at(0);
        ASSERT_EQ(together.shape, oneByOne.shape);
        const int oh = (c.height + c.stride - 1) / c.stride, ow = (c.width + c.stride - 1) / c.stride;
        EXPECT_EQ(together.shape, (std::vector<int64_t>{1, oh, ow, c.project ? c.out : widened}));
        ASSERT_EQ(together.floats.size(), oneByOne.floats.size());
        EXPECT_EQ(std::memcmp(together.floats.data(), oneByOne.floats.data(), together.floats.size() * sizeof(float)), 0);
        EXPECT_EQ(togetherWork, oneByOneWork);
    }
}

// A full convolution (a few input channels, a 3×3 or 5×5 filter) with each
// kernel the machine has: the patches inside the picture are read where they
// lie, those at its edges copied out, and every value equals the plain sum
// written out here bit for bit (taps row by row, then across, then by
// channel, each product fused into the sum, zeros outside the picture, then
// the bias, then the ReLU). Pictures narrower than the filter, both paddings
// and strides, widths that leave a short block of pixels and output widths
// that leave a last panel cut short.
TEST(GraphModel, FullConvolutionsEqualThePlainSumBitForBit) {
    struct Case {
        int height, width, in, out, kernel, stride;
        bool same, relu;
        // Then a hard-swish, (v·scale)·min(max(v + shift, 0), 6), as four nodes.
        bool swish = false;
    };
    const Case cases[] = {
        {9, 11, 3, 16, 3, 2, true, true},        {8, 13, 3, 20, 3, 1, true, false},      {7, 10, 5, 7, 5, 2, false, true},
        {6, 15, 2, 33, 3, 2, true, false},       {3, 4, 3, 16, 5, 1, true, true},        {5, 41, 3, 16, 3, 1, true, true},
        {8, 13, 3, 20, 3, 1, true, false, true}, {7, 10, 5, 7, 5, 2, false, true, true}, {9, 30, 3, 16, 3, 2, true, false, true},
    };
    constexpr float swishScale = 1.0f / 6.0f, swishShift = 3.0f;
    std::mt19937 random(17);
    std::uniform_real_distribution<float> value(-1.5f, 1.5f);
    const auto values = [&](size_t count) {
        std::vector<float> v(count);
        for (float& x : v) x = value(random);
        return v;
    };
    const auto best = PackedMatrix::kernels();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << "x" << c.width << "x" << c.in << " to " << c.out << ", " << c.kernel << "x"
                                        << c.kernel << " stride " << c.stride << (c.same ? " SAME" : " VALID")
                                        << (c.swish ? ", hard-swish" : ""));
        const std::vector<float> filter = values(size_t(c.kernel * c.kernel * c.in * c.out)), bias = values(size_t(c.out));
        const std::vector<float> input = values(size_t(c.height * c.width * c.in));
        nlohmann::json nodes = {{{"name", "conv"},
                                       {"op", "_FusedConv2D"},
                                       {"input", {"x", "filter", "bias"}},
                                       {"attr",
                                        {{"strides", intList({1, c.stride, c.stride, 1})},
                                         {"padding", {{"s", base64(c.same ? "SAME" : "VALID")}}},
                                         {"fused_ops", {{"list", {{"s", c.relu ? nlohmann::json{base64("BiasAdd"), base64("Relu")}
                                                                                : nlohmann::json{base64("BiasAdd")}}}}}}}}}};
        std::vector<Constant> constants = {{"filter", {c.kernel, c.kernel, c.in, c.out}, filter, {}}, {"bias", {c.out}, bias, {}}};
        if (c.swish) {
            const nlohmann::json none = nlohmann::json::object();
            constants.push_back({"scale", {}, {swishScale}, {}});
            constants.push_back({"shift", {}, {swishShift}, {}});
            nodes.push_back({{"name", "product"}, {"op", "Mul"}, {"input", {"scale", "conv"}}, {"attr", none}});
            nodes.push_back({{"name", "shifted"}, {"op", "AddV2"}, {"input", {"conv", "shift"}}, {"attr", none}});
            nodes.push_back({{"name", "clipped"}, {"op", "Relu6"}, {"input", {"shifted"}}, {"attr", none}});
            nodes.push_back({{"name", "swish"}, {"op", "Mul"}, {"input", {"product", "clipped"}}, {"attr", none}});
        }
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const GraphModel graph(writeNodes(folder.path(), nodes, constants));
        const int oh = c.same ? (c.height + c.stride - 1) / c.stride : (c.height - c.kernel) / c.stride + 1;
        const int ow = c.same ? (c.width + c.stride - 1) / c.stride : (c.width - c.kernel) / c.stride + 1;
        const int padTop = c.same ? std::max((oh - 1) * c.stride + c.kernel - c.height, 0) / 2 : 0;
        const int padLeft = c.same ? std::max((ow - 1) * c.stride + c.kernel - c.width, 0) / 2 : 0;
        std::vector<float> want(size_t(oh * ow * c.out));
        for (int oy = 0; oy < oh; ++oy)
            for (int ox = 0; ox < ow; ++ox)
                for (int o = 0; o < c.out; ++o) {
                    float sum = 0.0f;
                    for (int ky = 0; ky < c.kernel; ++ky)
                        for (int kx = 0; kx < c.kernel; ++kx)
                            for (int i = 0; i < c.in; ++i) {
                                const int iy = oy * c.stride + ky - padTop, ix = ox * c.stride + kx - padLeft;
                                const bool inside = iy >= 0 && iy < c.height && ix >= 0 && ix < c.width;
                                const float v = inside ? input[size_t((iy * c.width + ix) * c.in + i)] : 0.0f;
                                sum = std::fma(v, filter[size_t(((ky * c.kernel + kx) * c.in + i) * c.out + o)], sum);
                            }
                    sum = sum + bias[size_t(o)];
                    want[size_t((oy * ow + ox) * c.out + o)] = c.relu ? std::max(sum, 0.0f) : sum;
                }
        for (int level = int(PackedMatrix::Kernels::plain); level <= int(best); ++level) {
            SCOPED_TRACE(PackedMatrix::name(PackedMatrix::Kernels(level)));
            PackedMatrix::setKernelLimitForTesting(PackedMatrix::Kernels(level));
            GraphModel::Tensor x;
            x.shape = {1, c.height, c.width, c.in};
            x.floats.assign(input.begin(), input.end());
            const auto outputs = graph.run("x", std::move(x), {"conv"});
            ASSERT_EQ(outputs[0].shape, (std::vector<int64_t>{1, oh, ow, c.out}));
            int differing = 0;
            for (size_t i = 0; i < want.size(); ++i)
                if (!sameBits(outputs[0].floats[i], want[i])) ++differing;
            EXPECT_EQ(differing, 0);
            if (!c.swish) continue;
            GraphModel::Tensor again;
            again.shape = {1, c.height, c.width, c.in};
            again.floats.assign(input.begin(), input.end());
            const auto swished = graph.run("x", std::move(again), {"swish"});
            ASSERT_EQ(swished[0].shape, outputs[0].shape);
            differing = 0;
            for (size_t i = 0; i < want.size(); ++i) {
                const float product = want[i] * swishScale, shifted = want[i] + swishShift;
                if (!sameBits(swished[0].floats[i], product * std::min(std::max(shifted, 0.0f), 6.0f))) ++differing;
            }
            EXPECT_EQ(differing, 0);
        }
        PackedMatrix::setKernelLimitForTesting(PackedMatrix::Kernels::avx512);
    }
}

// The logistic function against the library's exponential, over the range
// where it bends, where it saturates, at the infinities and NaN, with a
// count that leaves values over after the last whole vector.
TEST(GraphModel, SigmoidFollowsTheLibrarysExponential) {
    std::vector<float> values = {-1000.0f, -100.0f, -88.0f, -87.0f, -30.0f, -10.0f, -1.0f, -1e-3f, -0.0f, 0.0f, 1e-3f, 0.5f, 1.0f,
                                 3.0f, 10.0f, 17.0f, 30.0f, 88.0f, 89.0f, 1000.0f, std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(17);
    std::uniform_real_distribution<float> value(-12.0f, 12.0f);
    while (values.size() < 61) values.push_back(value(random));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const nlohmann::json nodes = {{{"name", "s"}, {"op", "Sigmoid"}, {"input", {"x"}}, {"attr", nlohmann::json::object()}}};
    const GraphModel graph(writeNodes(folder.path(), nodes, {}));
    GraphModel::Tensor input;
    input.shape = {1, int64_t(values.size())};
    input.floats.assign(values.begin(), values.end());
    const auto outputs = graph.run("x", std::move(input), {"s"});
    ASSERT_EQ(outputs.at(0).floats.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const float got = outputs[0].floats[i];
        if (std::isnan(values[i])) {
            EXPECT_TRUE(std::isnan(got)) << i;
            continue;
        }
        const double want = 1.0 / (1.0 + std::exp(-double(values[i])));
        EXPECT_NEAR(got, want, 1e-7 + 2e-7 * want) << "sigmoid(" << values[i] << ")";
        EXPECT_GE(got, 0.0f);
        EXPECT_LE(got, 1.0f);
    }
}

// A picture scaled per channel and read only by two separable convolutions
// (the detector's heads, one of them through a Sigmoid), run as one pass over
// the scaled rows, gives the same bits as the same nodes run one by one (kept
// apart here by a second reader of the product): the scale second or first,
// both strides and filter sizes, a picture smaller than the filter, odd
// widths and channel counts, a NaN in the picture, and a scale of the
// picture's own shape (multiplied whole first).
TEST(GraphModel, ScaledPictureAndItsHeadsInOnePassGiveTheSameBits) {
    struct Case {
        int height, width, channels, outA, outB, kernel, stride;
        bool scaleFirst, wholeScale, nan;
        // The picture a ReLU'd concatenation of x and x resized, scaled by
        // the logistic of its own mean (x then has half the channels).
        bool concat = false;
    };
    const Case cases[] = {
        {9, 11, 12, 8, 4, 3, 1, false, false, false}, {7, 13, 5, 3, 4, 3, 1, true, false, true},
        {10, 9, 20, 16, 4, 5, 2, false, false, true}, {2, 3, 9, 5, 2, 5, 1, true, false, false},
        {6, 7, 16, 6, 4, 3, 2, false, true, true},    {9, 11, 12, 8, 4, 3, 1, false, false, true, true},
        {10, 9, 20, 16, 4, 5, 2, true, false, false, true},
        // Rows a multiple of 4 KB long, scaled into a ring of rows set apart.
        {6, 16, 64, 8, 4, 3, 1, false, false, false}, {7, 8, 128, 8, 4, 5, 2, false, false, false, true},
    };
    std::mt19937 random(19);
    std::uniform_real_distribution<float> value(-1.5f, 1.5f);
    const auto values = [&](size_t count) {
        std::vector<float> v(count);
        for (float& x : v) x = value(random);
        return v;
    };
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json biasAdd = {{"list", {{"s", {base64("BiasAdd")}}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << "x" << c.width << "x" << c.channels << ", " << c.kernel << "x" << c.kernel << " stride "
                                        << c.stride << (c.scaleFirst ? ", scale first" : "") << (c.wholeScale ? ", whole scale" : "")
                                        << (c.nan ? ", NaN" : "") << (c.concat ? ", a concatenation" : ""));
        const int ch = c.channels;
        const int inputChannels = c.concat ? ch / 2 : ch;
        const std::vector<int64_t> scaleShape = c.wholeScale ? std::vector<int64_t>{1, c.height, c.width, ch} : std::vector<int64_t>{1, 1, 1, ch};
        const std::vector<Constant> constants = {
            {"scale", scaleShape, values(size_t(c.wholeScale ? c.height * c.width * ch : ch)), {}},
            {"aFilter", {c.kernel, c.kernel, ch, 1}, values(size_t(c.kernel * c.kernel * ch)), {}},
            {"bFilter", {c.kernel, c.kernel, ch, 1}, values(size_t(c.kernel * c.kernel * ch)), {}},
            {"bBias", {ch}, values(size_t(ch)), {}},
            {"aPoint", {1, 1, ch, c.outA}, values(size_t(ch * c.outA)), {}},
            {"aPointBias", {c.outA}, values(size_t(c.outA)), {}},
            {"bPoint", {1, 1, ch, c.outB}, values(size_t(ch * c.outB)), {}},
            {"bPointBias", {c.outB}, values(size_t(c.outB)), {}},
            {"axis", {}, {}, {3}},
            {"axes", {2}, {}, {1, 2}},
            {"size", {2}, {}, {c.height, c.width}},
        };
        const nlohmann::json depthwiseAttr = {{"strides", intList({1, c.stride, c.stride, 1})}, {"padding", {{"s", base64("SAME")}}}};
        nlohmann::json depthwiseBiasAttr = depthwiseAttr;
        depthwiseBiasAttr["fused_ops"] = biasAdd;
        const nlohmann::json pointAttr = {{"strides", intList({1, 1, 1, 1})}, {"padding", {{"s", base64("VALID")}}}, {"fused_ops", biasAdd}};
        const char* picture = c.concat ? "picture" : "x";
        const char* scale = c.concat ? "squeeze" : "scale";
        const nlohmann::json product = c.scaleFirst ? nlohmann::json{scale, picture} : nlohmann::json{picture, scale};
        nlohmann::json nodes = {
            {{"name", "mul"}, {"op", "Mul"}, {"input", product}, {"attr", none}},
            {{"name", "aDepthwise"}, {"op", "DepthwiseConv2dNative"}, {"input", {"mul", "aFilter"}}, {"attr", depthwiseAttr}},
            {{"name", "aPointwise"}, {"op", "_FusedConv2D"}, {"input", {"aDepthwise", "aPoint", "aPointBias"}}, {"attr", pointAttr}},
            {{"name", "aSigmoid"}, {"op", "Sigmoid"}, {"input", {"aPointwise"}}, {"attr", none}},
            {{"name", "bDepthwise"}, {"op", "FusedDepthwiseConv2dNative"}, {"input", {"mul", "bFilter", "bBias"}}, {"attr", depthwiseBiasAttr}},
            {{"name", "bPointwise"}, {"op", "_FusedConv2D"}, {"input", {"bDepthwise", "bPoint", "bPointBias"}}, {"attr", pointAttr}},
        };
        if (c.concat)
            for (const nlohmann::json& node : nlohmann::json{
                     {{"name", "sameSize"}, {"op", "ResizeBilinear"}, {"input", {"x", "size"}}, {"attr", none}},
                     {{"name", "joined"}, {"op", "ConcatV2"}, {"input", {"x", "sameSize", "axis"}}, {"attr", none}},
                     {{"name", "picture"}, {"op", "Relu"}, {"input", {"joined"}}, {"attr", none}},
                     {{"name", "mean"}, {"op", "Mean"}, {"input", {"picture", "axes"}}, {"attr", {{"keep_dims", {{"b", true}}}}}},
                     {{"name", "squeeze"}, {"op", "Sigmoid"}, {"input", {"mean"}}, {"attr", none}}})
                nodes.push_back(node);
        nlohmann::json apart = nodes;
        apart.push_back({{"name", "keepProduct"}, {"op", "Identity"}, {"input", {"mul"}}, {"attr", none}});

        std::vector<float> input = values(size_t(c.height * c.width * inputChannels));
        if (c.nan) input[input.size() / 2 + 1] = std::numeric_limits<float>::quiet_NaN();
        const auto runGraph = [&](const nlohmann::json& graphNodes) {
            QTemporaryDir folder;
            EXPECT_TRUE(folder.isValid());
            const GraphModel graph(writeNodes(folder.path(), graphNodes, constants));
            GraphModel::Tensor x;
            x.shape = {1, c.height, c.width, inputChannels};
            x.floats.assign(input.begin(), input.end());
            auto outputs = graph.run("x", x, {"aSigmoid", "bPointwise"});
            // A head's own value (before its Sigmoid), asked for on its own.
            outputs.push_back(graph.run("x", std::move(x), {"aPointwise"}).at(0));
            return std::make_pair(std::move(outputs), graph.multiplyAdds());
        };
        const auto [together, togetherWork] = runGraph(nodes);
        const auto [oneByOne, oneByOneWork] = runGraph(apart);
        const int oh = (c.height + c.stride - 1) / c.stride, ow = (c.width + c.stride - 1) / c.stride;
        ASSERT_EQ(together.size(), 3u);
        ASSERT_EQ(oneByOne.size(), 3u);
        EXPECT_EQ(together[0].shape, (std::vector<int64_t>{1, oh, ow, c.outA}));
        EXPECT_EQ(together[1].shape, (std::vector<int64_t>{1, oh, ow, c.outB}));
        for (size_t k = 0; k < 3; ++k) {
            ASSERT_EQ(together[k].shape, oneByOne[k].shape);
            EXPECT_EQ(std::memcmp(together[k].floats.data(), oneByOne[k].floats.data(), together[k].floats.size() * sizeof(float)), 0) << k;
        }
        if (c.nan) EXPECT_TRUE(std::any_of(together[0].floats.begin(), together[0].floats.end(), [](float v) { return std::isnan(v); }));
        EXPECT_EQ(togetherWork, oneByOneWork);
    }
}
