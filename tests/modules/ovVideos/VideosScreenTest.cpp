// The video screen offscreen: the clips listed by name with their real file
// names, a clip added, refused and deleted, and frames written or refused
// with their messages.
#include "ClipPlayer.h"
#include "Clips.h"
#include "TestClip.h"
#include "Videos.h"

#include "ClinicFixture.h"
#include "NoticeLog.h"

#include "G.h"
#include "Mainform.h"

#include "Notice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QTemporaryDir>

#include "TestWidgets.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// processEvents alone does not deliver the deletions queued by deleteLater, so they are sent
// explicitly. The rounds repeat because handling one event can post further ones.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A file that cannot be opened reads as an empty array, so a missing copy never compares equal to
// a clip that has content.
QByteArray content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT leaves this helper alone: the failure is recorded and the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// One clip is coded for the whole suite, and each test works on its own copy of it in a fresh
// videos folder, so deleting or replacing a clip does not disturb the other tests.
class VideosScreen : public ClinicFixture
{
protected:
    // 20 frames is also the number of files that the frame-writing test expects.
    static void SetUpTestSuite() { s_made = TestClip::MakeInFolder(20, 96, 64); }
    static void TearDownTestSuite() { s_made.reset(); }
    void SetUp() override
    {
        ClinicFixture::SetUp();
        ASSERT_TRUE(s_made->made) << s_made->log.toStdString();
        s_clip = s_made->path;
        G::gsVideosPath = m_root.filePath(QStringLiteral("Data/Videos"));
        ASSERT_TRUE(QDir().mkpath(G::gsVideosPath));
        ASSERT_TRUE(QFile::copy(s_clip, videos(QStringLiteral("Parto.AVI"))));
        // A file that is not a clip: it must stay out of the list, and it counts as one of the two
        // files in the folder.
        writeFile(videos(QStringLiteral("notas.txt")), "no clip");
    }
    void TearDown() override
    {
        // Unused answers are dropped so that they cannot reach a later test. The screen is
        // destroyed and its deferred deletions delivered before the base fixture tears down.
        Notice::setUnattendedInputs({});
        m_host.reset();
        settle();
        ClinicFixture::TearDown();
    }
    static QString videos(const QString& name) { return QDir(G::gsVideosPath).filePath(name); }
    Videos* open()
    {
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new Videos; });
        m_host->resize(1000, 640);
        m_host->show();
        settle();
        // Null when the main screen is not a Videos, which is why the tests begin by asserting on
        // the result of open().
        m_videos = qobject_cast<Videos*>(m_host->MainScreen());
        if (m_videos) {
            // These stand in for the file and folder dialogs. They read the members when called,
            // so a test can change its choice between two actions, and an empty string acts as a
            // cancelled dialog.
            m_videos->ElegirArchivo = [this](QWidget*, const QString&) { return m_chosenFile; };
            m_videos->ElegirCarpeta = [this](const QString&) {
                ++m_foldersAsked;
                return m_chosenFolder;
            };
        }
        return m_videos;
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < TestWidgets::child<QListWidget>(m_videos, "lsAvi_SN")->count(); ++i)
            out << TestWidgets::child<QListWidget>(m_videos, "lsAvi_SN")->item(i)->text();
        return out;
    }
    // Selecting an item in code is not a click, so the click handler is called directly with its
    // row. The name must match exactly one item.
    void choose(const QString& name)
    {
        const QList<QListWidgetItem*> items = TestWidgets::child<QListWidget>(m_videos, "lsAvi_SN")->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        TestWidgets::child<QListWidget>(m_videos, "lsAvi_SN")->setCurrentItem(items.first());
        m_videos->lsAvi_SN_Click(TestWidgets::child<QListWidget>(m_videos, "lsAvi_SN")->row(items.first()));
        settle();
    }

    static inline std::unique_ptr<TestClip::Made> s_made;
    static inline QString s_clip;

    std::unique_ptr<Mainform> m_host;
    Videos* m_videos = nullptr;
    QString m_chosenFile;
    QString m_chosenFolder;
    int m_foldersAsked = 0;
};

TEST_P(VideosScreen, ListsTheClipsByNameAndPlaysTheRealFile)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Parto")});
    // The list takes the screen's height, with the player's place beside it.
    EXPECT_GT(TestWidgets::child<QListWidget>(m_videos, "lsAvi_SN")->geometry().bottom(), m_videos->height() * 3 / 4);
    EXPECT_FALSE(TestWidgets::child<QFrame>(m_videos, "frVideo")->isVisible());
    choose(QStringLiteral("Parto"));
    // The list shows "Parto", while the path keeps the capital extension of the file on disk.
    EXPECT_EQ(m_videos->CurrentClip(), videos(QStringLiteral("Parto.AVI")));
}

TEST_P(VideosScreen, AClipIsAddedUnderTheNameGivenAndReplacesOneOfThatName)
{
    ASSERT_NE(open(), nullptr);
    m_chosenFile = s_clip;
    // Answers the name prompt in advance. The extension is not typed: the result takes ".avi".
    Notice::setUnattendedInputs({QStringLiteral("Cirugía Toby")});
    m_videos->Video_Nuevo();
    EXPECT_EQ(content(videos(QStringLiteral("Cirugía Toby.avi"))), content(s_clip));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Cirugía Toby"), QStringLiteral("Parto")}));

    // The same name in other letters replaces that clip instead of adding one.
    const QString other = m_root.filePath(QStringLiteral("otro.avi"));
    writeFile(other, "another clip");
    m_chosenFile = other;
    Notice::setUnattendedInputs({QStringLiteral("PARTO")});
    m_videos->Video_Nuevo();
    // "PARTO" writes into the existing Parto.AVI, whose spelling stays on disk and in the list.
    EXPECT_EQ(content(videos(QStringLiteral("Parto.AVI"))), QByteArray("another clip"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Cirugía Toby"), QStringLiteral("Parto")}));
}

TEST_P(VideosScreen, NothingIsCopiedWithoutAFileAValidNameOrOntoItself)
{
    ASSERT_NE(open(), nullptr);
    NoticeLog log;
    // No file chosen: no name is asked.
    Notice::setUnattendedInputs({QStringLiteral("Nada")});
    m_videos->Video_Nuevo();
    // The answer is still queued, which shows that no prompt consumed it.
    EXPECT_EQ(Notice::unattendedInputs(), QStringList{QStringLiteral("Nada")});

    m_chosenFile = s_clip;
    // The first name would lead out of the videos folder, the second into a subfolder, and the
    // third holds a colon.
    for (const char* name : {"../fuera", "a/b", "dos:puntos"}) {
        Notice::setUnattendedInputs({QString::fromLatin1(name)});
        m_videos->Video_Nuevo();
    }
    Notice::setUnattendedInputs({QString()});
    m_videos->Video_Nuevo();
    // Still just Parto.AVI and notas.txt from SetUp.
    EXPECT_EQ(QDir(G::gsVideosPath).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(QFile::exists(QDir(G::gsVideosPath).filePath(QStringLiteral("../fuera.avi"))));
    EXPECT_TRUE(log.contains(QStringLiteral("a/b")));

    // The clip of the folder added under its own name stays as it is.
    const QByteArray before = content(videos(QStringLiteral("Parto.AVI")));
    m_chosenFile = videos(QStringLiteral("Parto.AVI"));
    Notice::setUnattendedInputs({QStringLiteral("Parto")});
    m_videos->Video_Nuevo();
    EXPECT_EQ(content(videos(QStringLiteral("Parto.AVI"))), before);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Parto")});
}

TEST_P(VideosScreen, DeletingRemovesTheChosenClip)
{
    ASSERT_NE(open(), nullptr);
    // With no clip chosen, deleting does nothing.
    m_videos->Video_Eliminar();
    EXPECT_TRUE(QFile::exists(videos(QStringLiteral("Parto.AVI"))));
    choose(QStringLiteral("Parto"));
    m_videos->Video_Eliminar();
    EXPECT_FALSE(QFile::exists(videos(QStringLiteral("Parto.AVI"))));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(m_videos->CurrentClip(), QString());
}

TEST_P(VideosScreen, FramesNeedAClipAndAFolderAndAFailedWriteIsNamed)
{
    ASSERT_NE(open(), nullptr);
    NoticeLog log;
    m_videos->DescomponerAvi(true);
    EXPECT_TRUE(log.contains(QStringLiteral("Debe seleccionar un video previamente!")));
    // The missing clip is reported before a folder is asked for.
    EXPECT_EQ(m_foldersAsked, 0);

    choose(QStringLiteral("Parto"));
    QTemporaryDir out;
    // m_chosenFolder is still empty here, so the chooser is asked once and answers as if
    // cancelled.
    m_videos->DescomponerAvi(false);
    EXPECT_EQ(m_foldersAsked, 1);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty()) << "a cancelled folder choice writes nothing";

    m_chosenFolder = out.path();
    m_videos->DescomponerAvi(false);
    // One file for each of the clip's 20 frames.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 20);

    log.clear();
    // This folder does not exist, so the first write fails and the message has to name the path of
    // frame 0.
    m_chosenFolder = out.filePath(QStringLiteral("gone"));
    m_videos->DescomponerAvi(false);
    EXPECT_TRUE(log.contains(Clips::FramePath(m_chosenFolder, 0))) << log.text().toStdString();
}

TEST_P(VideosScreen, AClipThatCannotBeReadIsSaid)
{
    // Written before the screen opens, so that it is there when the clips are listed. The content
    // begins like an AVI file but holds no video.
    writeFile(videos(QStringLiteral("roto.avi")), "RIFF broken");
    ASSERT_NE(open(), nullptr);
    choose(QStringLiteral("roto"));
    QTemporaryDir out;
    m_chosenFolder = out.path();
    NoticeLog log;
    m_videos->DescomponerAvi(false);
    EXPECT_TRUE(log.contains(QStringLiteral("There was an error working with the file:"))) << log.text().toStdString();
    EXPECT_TRUE(log.contains(videos(QStringLiteral("roto.avi"))));
}

// TEST_P tests need an instantiation to run, and the single value runs each of them once.
INSTANTIATE_TEST_SUITE_P(Engines, VideosScreen, ::testing::Values(0));

} // namespace
