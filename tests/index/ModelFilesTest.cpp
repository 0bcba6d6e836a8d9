#include "index/ModelFiles.h"
#include "Platform/SystemError.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Sets an environment variable for one scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value) : m_name(name), m_saved(qgetenv(name)),
                                                                 m_wasSet(qEnvironmentVariableIsSet(name)) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~ScopedVariable() {
        if (m_wasSet) qputenv(m_name, m_saved);
        else qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_saved;
    bool m_wasSet;
};

const QString snapshotTail =
    QStringLiteral("/models--ggml-org--embeddinggemma-2-GGUF/snapshots/bfcd298762cc34d0357ece5ebdd31791a3a374d8");

} // namespace

TEST(ModelFiles, ConstantsAndAddresses) {
    EXPECT_EQ(ModelFiles::totalBytes(), 864'676'480);
    ASSERT_EQ(ModelFiles::all().size(), 2u);
    EXPECT_EQ(ModelFiles::all()[0], ModelFiles::text());
    EXPECT_TRUE(ModelFiles::text().url().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(ModelFiles::text().url().endsWith(
        QStringLiteral("/ggml-org/embeddinggemma-2-GGUF/resolve/bfcd298762cc34d0357ece5ebdd31791a3a374d8/"
                       "embeddinggemma-2-Q8_0.gguf")));
    EXPECT_TRUE(ModelFiles::installed().endsWith(QStringLiteral("/Tallowmere/Models")));
}

TEST(ModelFiles, MissingOnlyTestsExistenceAndHealthTestsSize) {
    TempFolder temp;
    EXPECT_EQ(ModelFiles::missing(temp.path()), ModelFiles::all());
    EXPECT_EQ(ModelFiles::missing(temp.file(QStringLiteral("nope"))), ModelFiles::all());
    temp.write(ModelFiles::text().name, QByteArray());
    EXPECT_EQ(ModelFiles::missing(temp.path()), std::vector<ModelFiles::File>{ModelFiles::media()});
    EXPECT_FALSE(ModelFiles::isHealthy(ModelFiles::text(), temp.path()));
    const ModelFiles::File small{QStringLiteral("small.gguf"), 3, QString()};
    temp.write(QStringLiteral("small.gguf"), "abc");
    EXPECT_TRUE(ModelFiles::isHealthy(small, temp.path()));
}

TEST(ModelFiles, SnapshotFolderFollowsTheToolsVariables) {
    {
        ScopedVariable cache("HF_HUB_CACHE", "/c/hub");
        ScopedVariable home("HF_HOME", "/h");
        EXPECT_EQ(ModelFiles::huggingFaceSnapshot(), QStringLiteral("/c/hub") + snapshotTail);
    }
    {
        ScopedVariable cache("HF_HUB_CACHE", QByteArray());
        ScopedVariable home("HF_HOME", "/h");
        EXPECT_EQ(ModelFiles::huggingFaceSnapshot(), QStringLiteral("/h/hub") + snapshotTail);
    }
}

TEST(ModelFiles, CachedCopyResolvesLinksAndChecksTheSize) {
    TempFolder temp;
    ScopedVariable cache("HF_HUB_CACHE", QFile::encodeName(temp.path()));
    const QString blob = temp.write(QStringLiteral("blobs/abc"), "12345");
    const QString shortBlob = temp.write(QStringLiteral("blobs/short"), "1234");
    const QString snapshot = ModelFiles::huggingFaceSnapshot();
    temp.write(snapshot.mid(temp.path().size() + 1) + QStringLiteral("/.keep"), "");
    ASSERT_EQ(symlink(QFile::encodeName(blob).constData(), QFile::encodeName(snapshot + QStringLiteral("/good.gguf")).constData()), 0);
    ASSERT_EQ(symlink(QFile::encodeName(shortBlob).constData(), QFile::encodeName(snapshot + QStringLiteral("/short.gguf")).constData()), 0);
    EXPECT_EQ(ModelFiles::cachedCopy({QStringLiteral("good.gguf"), 5, QString()}), blob);
    EXPECT_EQ(ModelFiles::cachedCopy({QStringLiteral("short.gguf"), 5, QString()}), std::nullopt);
    EXPECT_EQ(ModelFiles::cachedCopy({QStringLiteral("absent.gguf"), 5, QString()}), std::nullopt);
}

TEST(ModelFiles, Sha256StreamsTheFileAndFailsOnMissingFiles) {
    TempFolder temp;
    EXPECT_EQ(ModelFiles::sha256(temp.write(QStringLiteral("abc"), "abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(ModelFiles::sha256(temp.write(QStringLiteral("empty"), "")),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_THROW(ModelFiles::sha256(temp.file(QStringLiteral("missing"))), SystemError);
}
