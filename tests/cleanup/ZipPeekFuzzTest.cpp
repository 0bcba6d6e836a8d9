// A seeded random-mutation fuzz loop over the zip peek: valid archives made by
// libarchive are damaged (bytes flipped, fields overwritten with edge values,
// cut, spliced, grown) and peeked at; no input may crash, read out of bounds
// (the sanitizer build) or break the result's invariants, and the file-based
// peek must agree with the in-memory one. Runs a few seconds by default;
// TALLOWMERE_FUZZ_SECONDS=600 and TALLOWMERE_FUZZ_SEED=N for a long run.
#include "cleanup/AppInstallationChecker.h"
#include "support/TestSupport.h"

#include <QFile>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>

namespace {

QByteArray fuzzZip(int files, int folders, std::mt19937_64& random)
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (random() % 2)
        archive_write_set_options(a, "zip:compression=store");
    QByteArray out(1024 * 1024, '\0');
    size_t used = 0;
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    for (int i = 0; i < folders + files; ++i) {
        archive_entry* e = archive_entry_new();
        const bool folder = i < folders;
        const QByteArray name = folder ? QByteArray("dir") + QByteArray::number(i) + "/"
                                       : QByteArray("dir0/n\xc3\xa4me") + QByteArray::number(i) + ".txt";
        const QByteArray data(folder ? 0 : int(random() % 300), 'z');
        archive_entry_set_pathname(e, name.constData());
        archive_entry_set_filetype(e, folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_size(e, data.size());
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        if (!folder)
            archive_write_data(a, data.constData(), size_t(data.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    out.resize(qsizetype(used));
    return out;
}

void mutate(QByteArray& bytes, std::mt19937_64& random)
{
    const auto pick = [&](qsizetype n) { return n > 0 ? qsizetype(random() % std::uint64_t(n)) : 0; };
    const int steps = 1 + int(random() % 6);
    for (int step = 0; step < steps; ++step) {
        switch (random() % 8) {
        case 0:  // flip a byte
            if (!bytes.isEmpty())
                bytes[pick(bytes.size())] = char(random());
            break;
        case 1: {  // an edge value into a 16- or 32-bit field near a signature
            const qsizetype at = bytes.lastIndexOf(random() % 2 ? "PK\x05\x06" : "PK\x01\x02");
            const qsizetype where = (at >= 0 ? at : 0) + pick(48);
            static const std::uint32_t edges[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0xFFFFFFFF};
            const auto value = edges[random() % std::size(edges)];
            for (int b = 0; b < (random() % 2 ? 2 : 4) && where + b < bytes.size(); ++b)
                bytes[where + b] = char(value >> (8 * b));
            break;
        }
        case 2:  // cut the end or the front
            if (random() % 2)
                bytes.truncate(pick(bytes.size() + 1));
            else
                bytes.remove(0, pick(bytes.size() + 1));
            break;
        case 3:  // insert a signature somewhere
            bytes.insert(pick(bytes.size() + 1), random() % 2 ? QByteArray("PK\x05\x06", 4) : QByteArray("PK\x01\x02", 4));
            break;
        case 4:  // grow a comment
            bytes += QByteArray(int(random() % 70000), char(random()));
            break;
        case 5: {  // copy a stretch over another
            const qsizetype from = pick(bytes.size()), to = pick(bytes.size());
            const qsizetype length = std::min(pick(64), std::min(bytes.size() - from, bytes.size() - to));
            bytes.replace(to, length, bytes.mid(from, length));
            break;
        }
        case 6:  // invalid UTF-8 into a name
            if (!bytes.isEmpty())
                bytes[pick(bytes.size())] = char(0xC0 | (random() & 1));
            break;
        default:  // random bytes
            bytes = QByteArray(int(random() % 200), '\0');
            for (auto& c : bytes)
                c = char(random());
        }
    }
}

} // namespace

TEST(ZipPeekFuzz, DamagedArchivesNeverBreakThePeek)
{
    const auto seconds = qEnvironmentVariableIsSet("TALLOWMERE_FUZZ_SECONDS")
                             ? qEnvironmentVariableIntValue("TALLOWMERE_FUZZ_SECONDS")
                             : 3;
    const auto seed = qEnvironmentVariableIsSet("TALLOWMERE_FUZZ_SEED")
                          ? std::uint64_t(qEnvironmentVariableIntValue("TALLOWMERE_FUZZ_SEED"))
                          : std::uint64_t(20261216);
    std::mt19937_64 random(seed);
    TempFolder folder;
    const auto path = folder.file("fuzz.zip");
    std::vector<QByteArray> seeds;
    for (int i = 0; i < 8; ++i)
        seeds.push_back(fuzzZip(int(random() % 20), int(random() % 4), random));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::uint64_t runs = 0, results = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        for (int batch = 0; batch < 100; ++batch, ++runs) {
            QByteArray input = seeds[random() % seeds.size()];
            mutate(input, random);
            const int maxEntries = int(random() % 8);
            const auto peeked = AppInstallationChecker::peekZipData(input, maxEntries);
            if (peeked) {
                ++results;
                ASSERT_LE(peeked->topFileNames.size(), maxEntries);
                ASSERT_GE(peeked->totalFiles, peeked->topFileNames.size());
                ASSERT_GE(peeked->totalUncompressedSize, 0);
                for (const auto& name : peeked->topFileNames)
                    ASSERT_FALSE(name.contains('/'));
            }
            if (runs % 200 == 0) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(input);
                file.close();
                const auto fromFile = AppInstallationChecker::peekZipArchive(path, maxEntries);
                // A file of 22 bytes or fewer is not read at all.
                ASSERT_EQ(fromFile, peeked) << "run " << runs << " of seed " << seed;
            }
        }
    }
    std::cout << "zip peek fuzz: seed " << seed << ", " << runs << " inputs, " << results << " with a result\n";
}
