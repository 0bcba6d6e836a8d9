// AnimatedGIF: frame times, sample plans and the GIF89a writer with its LZW
// coder.
#include "documents/AnimatedGIF.h"

#include <cmath>
#include <unordered_map>

namespace {

// GIF numbers are stored low byte first: 300 (0x012c) is written as 2c 01.
void putShort(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Writes variable-width codes least significant bit first, in sub-blocks of
// at most 255 bytes as the format wants.
class CodeWriter {
public:
    explicit CodeWriter(QByteArray& out) : m_out(out) {}
    void write(int code, int width)
    {
        // New bits go above those still waiting. At most 7 wait and a code has at most 12, so 19
        // bits fit easily in the 32.
        m_bits |= quint32(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            push(char(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Must be called once after the last code: it pads the remaining bits with zeros to a full
    // byte, writes the partly filled block and then the empty block that ends the data.
    void finish()
    {
        if (m_count > 0) push(char(m_bits & 0xff));
        m_bits = 0;
        m_count = 0;
        flushBlock();
        m_out.append(char(0));  // block terminator
    }

private:
    void push(char byte)
    {
        m_block.append(byte);
        // The length is written as one byte, so a block has to go out at 255.
        if (m_block.size() == 255) flushBlock();
    }
    void flushBlock()
    {
        // An empty block would be read as the terminator and cut the picture short.
        if (m_block.isEmpty()) return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }
    QByteArray& m_out;
    QByteArray m_block;
    quint32 m_bits = 0;
    int m_count = 0;
};

// LZW with 8-bit pixels: codes grow from 9 to 12 bits; the table is reset
// with a clear code when it is full.
void writePixels(QByteArray& out, const QImage& indexed)
{
    constexpr int minimumCodeSize = 8;
    constexpr int clearCode = 1 << minimumCodeSize;
    constexpr int endCode = clearCode + 1;
    out.append(char(minimumCodeSize));
    CodeWriter writer(out);
    std::unordered_map<quint32, int> table;
    table.reserve(8192);
    int codeSize = minimumCodeSize + 1;
    int maxCode = endCode;
    writer.write(clearCode, codeSize);
    int current = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int pixel = line[x];
            if (current < 0) {
                current = pixel;
                continue;
            }
            // The code takes at most 12 bits and the pixel the low 8, so each pair has its own
            // key: code 65 and pixel 66 give 0x4142.
            const quint32 key = (quint32(current) << 8) | quint32(pixel);
            if (const auto found = table.find(key); found != table.end()) {
                current = found->second;
                continue;
            }
            writer.write(current, codeSize);
            ++maxCode;
            table.emplace(key, maxCode);
            // The reader's table runs one entry behind this one. Widening once entry 512 is added,
            // not 511, makes both sides change to 10 bits at the same code.
            if (maxCode >= (1 << codeSize) && codeSize < 12) ++codeSize;
            if (maxCode == 4095) {
                // The clear code still goes out at the old width; only afterwards do both sides
                // return to 9 bits.
                writer.write(clearCode, codeSize);
                table.clear();
                codeSize = minimumCodeSize + 1;
                maxCode = endCode;
            }
            // The unmatched pixel starts the next string, also right after a reset, so none is
            // lost.
            current = pixel;
        }
    }
    // Only an image without pixels leaves nothing pending here.
    if (current >= 0) {
        writer.write(current, codeSize);
        // The reader adds one more entry on reading that code and may widen
        // its codes before the end code.
        if (maxCode + 1 >= (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    writer.write(endCode, codeSize);
    writer.finish();
}

} // namespace

namespace AnimatedGIF {

QList<double> frameTimes(double start, double end, int fps)
{
    QList<double> times;
    const int rate = std::max(1, fps);
    // The tiny subtraction keeps rounding noise from adding a frame: 0.1 to 0.4 at 10 fps may come
    // out a hair above 3 and still gives 3 frames. An empty or reversed stretch gives one.
    const int count = std::max(1, int(std::ceil((end - start) * rate - 1e-9)));
    for (int i = 0; i < count; ++i) times << start + double(i) / rate;
    return times;
}

namespace {

void writeHeader(QByteArray& out, int width, int height)
{
    out.append("GIF89a");
    putShort(out, width);
    putShort(out, height);
    out.append(char(0x00));  // no global colour table
    out.append(char(0x00));  // background
    out.append(char(0x00));  // pixel aspect
    // Loop forever.
    out.append("\x21\xff\x0b", 3);
    out.append("NETSCAPE2.0");
    // The explicit length is needed because the bytes contain zeros, at which a plain string would
    // end. The zero count means endless repetition.
    out.append("\x03\x01\x00\x00\x00", 5);
}

// One frame shown `delay` hundredths of a second.
void writeFrameWithDelay(QByteArray& out, const QImage& frame, int delay)
{
    // Going through RGB32 first drops transparency, so the palette is built from opaque colours
    // only.
    const QImage indexed =
        frame.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    out.append("\x21\xf9\x04", 3);
    out.append(char(0x04));  // leave the frame in place; no transparency
    putShort(out, delay);
    out.append(char(0));
    out.append(char(0));
    out.append(char(0x2c));
    putShort(out, 0);
    putShort(out, 0);
    putShort(out, indexed.width());
    putShort(out, indexed.height());
    out.append(char(0x87));  // a local table of 256 colours
    const QList<QRgb> colours = indexed.colorTable();
    for (int c = 0; c < 256; ++c) {
        // The table has a fixed size; a shorter palette is filled up with black, or the reader
        // would take pixel data for colours.
        const QRgb colour = c < colours.size() ? colours[c] : qRgb(0, 0, 0);
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    writePixels(out, indexed);
}

// Frame `index` of a GIF shown `rate` times a second.
void writeFrame(QByteArray& out, const QImage& frame, qsizetype index, int rate)
{
    // Subtracts rounded running totals instead of rounding each delay: at 30 fps the delays are 3,
    // 4, 3, exactly 10 hundredths for three frames.
    const int delay = int(std::lround(double(index + 1) * 100 / rate) - std::lround(double(index) * 100 / rate));
    writeFrameWithDelay(out, frame, delay);
}

} // namespace

// Frames keep their own size and are placed at the top left of a canvas as large as the widest and
// the tallest.
QByteArray encode(const QList<QImage>& frames, int fps)
{
    if (frames.isEmpty()) return {};
    const int rate = std::max(1, fps);
    int width = 0;
    int height = 0;
    for (const QImage& frame : frames) {
        width = std::max(width, frame.width());
        height = std::max(height, frame.height());
    }
    QByteArray out;
    writeHeader(out, width, height);
    for (qsizetype i = 0; i < frames.size(); ++i) writeFrame(out, frames[i], i, rate);
    out.append(char(0x3b));
    return out;
}

SamplePlan samplePlan(double start, double end, double fps)
{
    const double rate = std::isnan(fps) || fps < 1 ? 1.0 : std::min(fps, 30.0);
    if (std::isnan(start) || start < 0) start = 0;
    // A NaN end survives this minimum, as the comparison with 8 is false, and is caught by the
    // test below.
    const double duration = std::min(end - start, 8.0);
    SamplePlan plan;
    if (std::isnan(duration) || duration <= 0.001) {
        plan.times = {start, start};
        plan.frameDelay = std::max(1.0 / rate, 0.05);
        return plan;
    }
    // Rounding up shortens the step so the samples fill the stretch evenly: 0.5 s at 5 fps gives 3
    // samples 1/6 s apart, not 0.2 s.
    const int count = std::max(int(std::ceil(duration * rate)), 2);
    const double step = duration / count;
    for (int i = 0; i < count; ++i) plan.times.append(std::min(start + step * i, start + duration));
    plan.frameDelay = std::max(step, 0.02);
    return plan;
}

// Unlike encode, stretches smaller frames to the common size, without keeping their proportions,
// so each one covers the whole canvas.
QByteArray encodeWithDelay(const QList<QImage>& frames, double frameDelay)
{
    if (frames.isEmpty()) return {};
    int width = 0;
    int height = 0;
    for (const QImage& frame : frames) {
        width = std::max(width, frame.width());
        height = std::max(height, frame.height());
    }
    // The same delay serves all frames, so its rounding adds up: 1/30 s is stored as 3 hundredths.
    // A delay that rounds to 0 becomes 1.
    const int delay = std::max(1, int(std::lround(frameDelay * 100)));
    QByteArray out;
    writeHeader(out, width, height);
    for (const QImage& frame : frames) {
        const QImage sized = frame.size() == QSize(width, height)
                                 ? frame
                                 : frame.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        writeFrameWithDelay(out, sized, delay);
    }
    out.append(char(0x3b));
    return out;
}

} // namespace AnimatedGIF
