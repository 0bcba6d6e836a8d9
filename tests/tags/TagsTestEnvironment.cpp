// Points XDG_DATA_HOME at a private folder before any test touches the
// shared tag registry, so tests never read or write the user's own.
#include "TagsTestEnvironment.h"

#include <QTemporaryDir>
#include <cstdlib>

namespace {

class TagsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_folder->isValid());
        ::setenv("XDG_DATA_HOME", m_folder->path().toUtf8().constData(), 1);
    }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TagsEnvironment);

} // namespace
