// The inspector's quick actions bar: its buttons per kind of row, the Copy
// menu, labels that give way to icons in a narrow column, the copies with
// their confirmations and clipboard types (shield on and off, markers only
// when the shield's transient switch asks), refused clipboard writes, subject
// cut-outs of which the last click wins, and the split, reveal and share actions.
#include "StudioModelRig.h"
// >>> opener
#include "opening/Opener.h"
// <<< opener
#include "sidebar/SidebarInput.h"

#include "Platform/NotificationCenter.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "documents/CutoutError.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/PDFPreviewState.h"
#include "studio/views/inspector/InspectorActionButton.h"
#include "studio/views/inspector/StudioInspectorQuickActions.h"

#include <QFile>
#include <QMenu>
#include <QPainter>
#include "components/MailComposer.h"
#include "support/SignalCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using Bar = StudioInspectorQuickActions;

// A clipboard that takes nothing: every write is refused and it holds no type.
class RefusingPasteboard : public Pasteboard {
public:
    void clearContents() override {}
    void declareTypes(const QStringList&) override {}
    void addTypes(const QStringList&) override {}
    bool setData(const QByteArray&, const QString&) override { return false; }
    bool writeObjects(const QList<PasteboardObject>&) override { return false; }
    QStringList types() const override { return {}; }
};

class InspectorQuickActionsTest : public ::testing::Test {
protected:
    InspectorQuickActionsTest()
        : shieldDefaults(QStringLiteral("inspector-shield"), rig.dir.file(QStringLiteral("shield"))),
          shield(shieldDefaults, center)
    {
        QObject::connect(&toasts, &ToastManager::announced, [this](const QString& message) { announced << message; });
    }

    QString file(const QString& name)
    {
        const QString path = rig.dir.file(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
        return path;
    }
    QString picture(const QString& name)
    {
        const QString path = rig.dir.file(name);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor("#3FA7D6"));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    static ResultRow rowFor(const QString& path, FileKind kind) { return ResultRow::fromFile(path, kind); }

    Bar::Services services()
    {
        Bar::Services s;
        s.toasts = &toasts;
        s.shield = &shield;
        s.pasteboard = &board;
        s.pages = &pages;
        s.canShare = true;
        s.renderPicture = [](const ResultRow&, Bar::ImageReply reply) { reply(QImage()); };
        return s;
    }
    std::unique_ptr<Bar> bar(const ResultRow& row, bool shieldOn, Bar::Services s)
    {
        auto made = std::make_unique<Bar>(*rig.model, std::move(s));
        made->setRow(row, shieldOn);
        return made;
    }
    std::unique_ptr<Bar> bar(const ResultRow& row, bool shieldOn = false) { return bar(row, shieldOn, services()); }

    QStringList held() const { return board.mimeData().formats(); }
    static QStringList objectNames(const QList<InspectorActionButton*>& buttons)
    {
        QStringList names;
        for (auto* button : buttons) names << button->objectName();
        return names;
    }
    static bool wait(const SignalCount& spy, int count = 1)
    {
        return StudioModelRig::spinUntil([&] { return spy.count() >= count; }, 20'000);
    }

    StudioModelRig rig;
    NotificationCenter center;
    UserDefaults shieldDefaults;
    PrivacyShieldStore shield;
    ToastManager toasts;
    MimePasteboard board;
    PDFPreviewState pages;
    QStringList announced;
};

TEST_F(InspectorQuickActionsTest, ButtonsAndCopyMenuFollowTheKindOfRow)
{
    struct Case {
        FileKind kind;
        bool folder;
        QStringList second;
        QString copySymbol;
        QString copyTip;
        QStringList menu;
    };
    const QStringList plainMenu{say("Copy File (⌘C)"), QStringLiteral("-"), say("Copy Path (⌥⌘C)")};
    const QStringList pictureMenu{say("Copy Image"), say("Copy Subject Cutout (⌥⌘B)"), say("Copy File (⌘C)"),
                                  QStringLiteral("-"), say("Copy Path (⌥⌘C)")};
    const QStringList five{QStringLiteral("inspectorSimilar"), QStringLiteral("inspectorCopy"), QStringLiteral("inspectorShare")};
    const QStringList six{QStringLiteral("inspectorSimilar"), QStringLiteral("inspectorCopy"), QStringLiteral("inspectorSplit"),
                          QStringLiteral("inspectorShare")};
    const QString fileTip = say("Copy file to clipboard (⌘C)");
    const QString imageTip = say("Copy image to clipboard (⌘C)");
    const std::vector<Case> cases{
        {FileKind::pdf, false, six, QStringLiteral("doc.on.clipboard"), fileTip, plainMenu},
        {FileKind::image, false, five, QStringLiteral("photo"), imageTip, pictureMenu},
        {FileKind::screenshot, false, five, QStringLiteral("photo"), imageTip, pictureMenu},
        {FileKind::doc, false, five, QStringLiteral("doc.on.clipboard"), fileTip, plainMenu},
        {FileKind::video, false, five, QStringLiteral("doc.on.clipboard"), fileTip, plainMenu},
        {FileKind::doc, true, five, QStringLiteral("doc.on.clipboard"), fileTip, plainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << (c.folder ? " folder" : ""));
        ResultRow row = rowFor(file(QStringLiteral("row")), c.kind);
        row.isFolder = c.folder;
        auto b = bar(row);
        EXPECT_EQ(objectNames(b->firstRow()), (QStringList{QStringLiteral("inspectorOpen"), QStringLiteral("inspectorReveal")}));
        EXPECT_EQ(objectNames(b->secondRow()), c.second);
        auto* copy = b->findChild<InspectorActionButton*>(QStringLiteral("inspectorCopy"));
        EXPECT_EQ(copy->symbol(), c.copySymbol);
        EXPECT_EQ(copy->toolTip(), c.copyTip);
        std::unique_ptr<QMenu> menu(b->makeCopyMenu(nullptr));
        QStringList titles;
        for (QAction* action : menu->actions()) titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_EQ(titles, c.menu);
    }
    // The shield changes no button.
    auto shielded = bar(rowFor(file(QStringLiteral("a.pdf")), FileKind::pdf), true);
    EXPECT_EQ(shielded->secondRow().size(), 4);
}

TEST_F(InspectorQuickActionsTest, OpenLabelAndNarrowLabels)
{
    ResultRow app = rowFor(rig.dir.file(QStringLiteral("Editor.app")), FileKind::doc);
    auto b = bar(app);
    auto* open = b->firstRow()[0];
    EXPECT_EQ(open->labels(), QStringList{say("Launch")});
    EXPECT_EQ(open->toolTip(), say("Open with default application (↩)"));
    ResultRow talk = rowFor(file(QStringLiteral("talk.mp3")), FileKind::audio);
    talk.segment = SegmentKind::audio;
    talk.loc = 83;
    // >>> opener
    // "Open at" only where the file's player is told the moment.
    MimeApplications::Application player;
    player.desktopPath = QStringLiteral("/usr/share/applications/mpv.desktop");
    player.name = QStringLiteral("mpv Media Player");
    player.exec = QStringLiteral("mpv -- %U");
    Opener::shared().remember(talk.url, player);
    EXPECT_EQ(Bar::openTitle(talk), StringTable::formatted(QStringLiteral("Open at %@"), {QStringLiteral("1:23")}));
    Opener::shared().remember(talk.url, std::nullopt);
    EXPECT_EQ(Bar::openTitle(talk), say("Open"));
    // <<< opener
    EXPECT_EQ(Bar::openTitle(rowFor(file(QStringLiteral("n.txt")), FileKind::doc)), say("Open"));

    // A wide column shows every text; a narrow one icons only in the second
    // row and the short text on Reveal.
    auto pdf = bar(rowFor(file(QStringLiteral("w.pdf")), FileKind::pdf));
    for (const int width : {480, 220}) {
        SCOPED_TRACE(width);
        pdf->resize(width, pdf->sizeHint().height());
        pdf->show();
        QCoreApplication::processEvents();
        const bool narrow = width < 300;
        EXPECT_EQ(pdf->firstRow()[1]->shownLabel(), narrow ? say("Reveal") : say("Reveal in Finder"));
        for (auto* button : pdf->secondRow()) EXPECT_EQ(button->shownLabel().isEmpty(), narrow) << button->objectName().toStdString();
        // The buttons of a row share its width.
        const QList<InspectorActionButton*> second = pdf->secondRow();
        EXPECT_LE(std::abs(second.first()->width() - second.last()->width()), 1);
        EXPECT_LE(pdf->firstRow()[0]->parentWidget()->width(), Bar::maxContentWidth);
    }
    pdf->hide();
}

// The confirmation of each copy, the types on the clipboard and the markers:
// "(transient)" is said only when the markers were written, and a file name
// never decides the toast's style.
TEST_F(InspectorQuickActionsTest, CopyMessagesAndClipboardTypes)
{
    enum class Action { file, path, image };
    struct Case {
        const char* label;
        Action action;
        FileKind kind;
        QString name;
        bool shieldOn;
        bool transientSwitch;
        QString message;
        QStringList types;  // each must be held
        bool markers;
    };
    const QString uriList = QStringLiteral("text/uri-list");
    const QString qtImage = QStringLiteral("application/x-qt-image");
    const std::vector<Case> cases{
        {"file", Action::file, FileKind::doc, QStringLiteral("report.txt"), false, true,
         StringTable::formatted(QStringLiteral("Copied “%@”"), {QStringLiteral("report.txt")}), {uriList}, false},
        {"file, shield on, switch on", Action::file, FileKind::doc, QStringLiteral("report.txt"), true, true,
         say("Copied file (transient)"), {uriList, SafeClipboard::transientType}, true},
        {"file, shield on, switch off", Action::file, FileKind::doc, QStringLiteral("report.txt"), true, false, say("Copied file"),
         {uriList}, false},
        {"path", Action::path, FileKind::doc, QStringLiteral("notes.txt"), false, true, say("Copied Path"), {Pasteboard::stringType},
         false},
        {"path, shield on, switch on", Action::path, FileKind::doc, QStringLiteral("notes.txt"), true, true,
         say("Copied path (transient)"), {Pasteboard::stringType, SafeClipboard::transientType}, true},
        {"path, shield on, switch off", Action::path, FileKind::doc, QStringLiteral("notes.txt"), true, false, say("Copied Path"),
         {Pasteboard::stringType}, false},
        {"picture", Action::image, FileKind::image, QStringLiteral("bay.png"), false, true, say("Copied image"),
         {qtImage, Pasteboard::pngType, uriList}, false},
        {"picture, shield on, switch on", Action::image, FileKind::screenshot, QStringLiteral("bay.png"), true, true,
         say("Copied image (transient)"), {qtImage, Pasteboard::pngType, uriList, SafeClipboard::transientType}, true},
        {"picture, shield on, switch off", Action::image, FileKind::image, QStringLiteral("bay.png"), true, false,
         say("Copied image"), {qtImage, Pasteboard::pngType, uriList}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        announced.clear();
        shield.setTransientClipboard(c.transientSwitch);
        const QString path = c.kind == FileKind::doc ? file(c.name) : picture(c.name);
        auto b = bar(rowFor(path, c.kind), c.shieldOn);
        SignalCount finished(b.get(), &Bar::copyFinished);
        switch (c.action) {
        case Action::file: b->copyFileAction(); break;
        case Action::path: b->copyPathAction(); break;
        case Action::image:
            SidebarInput::mouseClick(b->findChild<InspectorActionButton*>(QStringLiteral("inspectorCopy")));
            ASSERT_TRUE(wait(finished));
            break;
        }
        ASSERT_EQ(announced.size(), 1);
        EXPECT_EQ(announced[0], c.message);
        // Confirmations are spoken, not drawn.
        EXPECT_FALSE(toasts.currentToast().has_value());
        for (const QString& type : c.types) EXPECT_TRUE(held().contains(type)) << type.toStdString();
        EXPECT_EQ(SafeClipboard::containsSensitiveMarkers(board), c.markers);
        if (c.action == Action::path) {
            EXPECT_EQ(board.mimeData().text(), path);  // never masked
        }
        if (c.action != Action::path) {
            EXPECT_EQ(board.mimeData().urls().value(0).toLocalFile(), path);
        }
    }
}

// A name with "error" or "limit" in it is quoted, not read.
TEST_F(InspectorQuickActionsTest, FileNameDoesNotDecideTheToast)
{
    for (const QString& name : {QStringLiteral("error_log.txt"), QStringLiteral("upload failed.txt"),
                                QStringLiteral("rate limit.txt")}) {
        SCOPED_TRACE(name.toStdString());
        announced.clear();
        auto b = bar(rowFor(file(name), FileKind::doc));
        b->copyFileAction();
        ASSERT_EQ(announced.size(), 1);
        EXPECT_TRUE(announced[0].contains(name));
        EXPECT_FALSE(toasts.currentToast().has_value());
    }
}

TEST_F(InspectorQuickActionsTest, PictureFallsBackToTheRendererThenToTheFile)
{
    struct Case {
        const char* label;
        bool renders;
        QString message;
    };
    const QString path = file(QStringLiteral("broken.png"));  // not a picture
    const std::vector<Case> cases{
        {"the renderer makes one", true, say("Copied image")},
        {"nothing makes one", false, StringTable::formatted(QStringLiteral("Copied “%@”"), {QStringLiteral("broken.png")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        announced.clear();
        board.clearContents();
        Bar::Services s = services();
        int renders = 0;
        s.renderPicture = [&renders, c](const ResultRow&, Bar::ImageReply reply) {
            ++renders;
            QImage image(8, 8, QImage::Format_ARGB32);
            image.fill(Qt::red);
            reply(c.renders ? image : QImage());
        };
        auto b = bar(rowFor(path, FileKind::image), false, s);
        SignalCount finished(b.get(), &Bar::copyFinished);
        b->copyImageAction();
        ASSERT_TRUE(wait(finished));
        EXPECT_EQ(renders, 1);
        ASSERT_EQ(announced.size(), 1);
        EXPECT_EQ(announced[0], c.message);
        EXPECT_EQ(held().contains(QStringLiteral("application/x-qt-image")), c.renders);
        EXPECT_EQ(board.mimeData().urls().value(0).toLocalFile(), path);
    }
}

// A clipboard that refuses the copy is reported, never confirmed.
TEST_F(InspectorQuickActionsTest, RefusedClipboardWriteIsAFailure)
{
    RefusingPasteboard refusing;
    const QString image = picture(QStringLiteral("refused.png"));
    for (const int action : {0, 1, 2}) {
        SCOPED_TRACE(action);
        announced.clear();
        Bar::Services s = services();
        s.pasteboard = &refusing;
        auto b = bar(rowFor(image, FileKind::image), true, s);
        SignalCount finished(b.get(), &Bar::copyFinished);
        if (action == 0) b->copyFileAction();
        if (action == 1) b->copyPathAction();
        if (action == 2) {
            b->copyImageAction();
            ASSERT_TRUE(wait(finished));
        }
        ASSERT_EQ(announced.size(), 1);
        EXPECT_EQ(announced[0], say("Could not copy to the clipboard"));
        ASSERT_TRUE(toasts.currentToast().has_value());
        EXPECT_EQ(toasts.currentToast()->style, ToastStyle::error);
        toasts.dismiss();
    }
}

TEST_F(InspectorQuickActionsTest, SubjectCutoutCopiesThePictureOrSaysWhyNot)
{
    const QString path = picture(QStringLiteral("subject.png"));
    struct Case {
        const char* label;
        bool fails;
        QString message;
        bool drawn;
    };
    const std::vector<Case> cases{
        {"a subject", false, say("Copied Subject Cutout"), false},
        {"no subject", true, QStringLiteral("No distinct foreground subject found in image."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        announced.clear();
        board.clearContents();
        board.declareTypes({Pasteboard::stringType});
        board.setData("before", Pasteboard::stringType);
        Bar::Services s = services();
        s.cutout = [c](const QString&) -> QImage {
            if (c.fails) throw CutoutError::noSubjectFound();
            QImage image(6, 6, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            return image;
        };
        auto b = bar(rowFor(path, FileKind::image), true, s);
        SignalCount finished(b.get(), &Bar::copyFinished);
        b->copySubjectCutout();
        ASSERT_TRUE(wait(finished));
        ASSERT_EQ(announced.size(), 1);
        EXPECT_EQ(announced[0], c.message);
        EXPECT_EQ(toasts.currentToast().has_value(), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(toasts.currentToast()->style, ToastStyle::error);
        }
        // A failure leaves the clipboard as it was; a cut-out is the picture alone.
        EXPECT_EQ(board.mimeData().text(), c.fails ? QStringLiteral("before") : QString());
        EXPECT_EQ(held().contains(Pasteboard::pngType), !c.fails);
        EXPECT_FALSE(held().contains(QStringLiteral("text/uri-list")));
        toasts.dismiss();
    }
}

// Two cut-outs one after the other, or a cut-out and then a path copy: the
// last click owns the clipboard, and the overtaken cut-out says nothing.
TEST_F(InspectorQuickActionsTest, LastCopyClickOwnsTheClipboard)
{
    const QString path = picture(QStringLiteral("two.png"));
    std::mutex lock;
    std::condition_variable wake;
    bool release = false;
    std::atomic<int> started{0};
    Bar::Services s = services();
    s.cutout = [&](const QString&) -> QImage {
        const int n = ++started;
        if (n == 1) {
            std::unique_lock hold(lock);
            wake.wait(hold, [&] { return release; });
        }
        QImage image(n == 1 ? 10 : 20, 10, QImage::Format_ARGB32);
        image.fill(n == 1 ? Qt::red : Qt::blue);
        return image;
    };
    auto b = bar(rowFor(path, FileKind::image), false, s);
    SignalCount finished(b.get(), &Bar::copyFinished);
    b->copySubjectCutout();
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return started.load() == 1; }));
    b->copySubjectCutout();
    {
        std::lock_guard hold(lock);
        release = true;
    }
    wake.notify_all();
    ASSERT_TRUE(wait(finished, 2));
    EXPECT_EQ(announced, QStringList{say("Copied Subject Cutout")});
    EXPECT_EQ(qvariant_cast<QImage>(board.mimeData().imageData()).width(), 20);

    // A path copied while a cut-out still runs keeps the clipboard.
    announced.clear();
    release = false;
    started = 0;
    b->copySubjectCutout();
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return started.load() == 1; }));
    b->copyPathAction();
    {
        std::lock_guard hold(lock);
        release = true;
    }
    wake.notify_all();
    ASSERT_TRUE(wait(finished, 3));
    EXPECT_EQ(announced, QStringList{say("Copied Path")});
    EXPECT_EQ(board.mimeData().text(), path);
}

TEST_F(InspectorQuickActionsTest, SplitRevealSimilarAndShareActOnTheRow)
{
    const ResultRow pdf = rowFor(file(QStringLiteral("deck.pdf")), FileKind::pdf);
    QStringList revealed, shared;
    Bar::Services s = services();
    s.reveal = [&revealed](const QString& path) { revealed << path; };
    std::atomic<bool> shareWorks{true};
    std::mutex sharedLock;
    s.share = [&](const QString& path) {
        std::lock_guard hold(sharedLock);
        shared << path;
        return shareWorks.load();
    };
    auto b = bar(pdf, false, s);
    b->setActivePage(3);
    SidebarInput::mouseClick(b->findChild<InspectorActionButton*>(QStringLiteral("inspectorSplit")));
    EXPECT_EQ(pages.currentPage(pdf), 3);
    ASSERT_TRUE(rig.model->pdfCutTargetRow().has_value());
    EXPECT_EQ(rig.model->pdfCutTargetRow()->id, pdf.id);

    SidebarInput::mouseClick(b->findChild<InspectorActionButton*>(QStringLiteral("inspectorReveal")));
    EXPECT_EQ(revealed, QStringList{pdf.url});

    SidebarInput::mouseClick(b->findChild<InspectorActionButton*>(QStringLiteral("inspectorSimilar")));
    EXPECT_TRUE(rig.model->isSimilaritySearch());

    shareWorks = false;
    SidebarInput::mouseClick(b->findChild<InspectorActionButton*>(QStringLiteral("inspectorShare")));
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return !announced.isEmpty(); }));
    EXPECT_EQ(announced, QStringList{MailComposer::failureText({pdf.url})});
    std::lock_guard hold(sharedLock);
    EXPECT_EQ(shared, QStringList{pdf.url});
}

} // namespace
