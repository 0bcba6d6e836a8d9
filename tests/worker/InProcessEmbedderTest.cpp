// The built-in model run in this process gives what `furrow worker` gives:
// the same info and the same vectors bit for bit, in input order, for a
// request that the worker spreads over its threads.
#include "index/Model.h"
#include "index/Worker.h"
#include "worker/InProcessEmbedder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(InProcessEmbedder, GivesTheWorkersInfoAndVectors) {
    InProcessEmbedder here;
    EmbeddingWorker worker(WorkerConfig::helper(furrowPath()), true);
    EXPECT_EQ(here.info().vectorSource(), worker.info().vectorSource());
    EXPECT_EQ(here.info().dim, worker.info().dim);
    EXPECT_TRUE(here.info().textOnly);

    QStringList texts{Prompts::query(QStringLiteral("winter boots")), QString(),
                      Prompts::codeQuery(QStringLiteral("parse the header")), QStringLiteral("déjà vu, naïve café")};
    for (int i = 0; i < 21; ++i)
        texts << Prompts::document(QStringLiteral("note %1").arg(i), QStringLiteral("harbour"),
                                   QStringLiteral("lanterns and ledgers, part %1 of the harbour's log").arg(i));
    const auto local = here.embedTexts(texts);
    const auto remote = worker.embedTexts(texts);
    ASSERT_EQ(local.size(), size_t(texts.size()));
    ASSERT_EQ(remote.size(), size_t(texts.size()));
    for (size_t i = 0; i < local.size(); ++i) EXPECT_EQ(local[i], remote[i]) << "text " << i;
    EXPECT_NE(local[4], local[5]);
    worker.close();
}
