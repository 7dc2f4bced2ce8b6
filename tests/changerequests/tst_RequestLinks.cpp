// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include "changerequests/RequestLinks.h"
#include "changerequests/TfrmDASedit.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "platform/MessageBox.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

namespace {
// Key of the document each test starts in: init puts CurrentDocKey here, and tags expects it back
// here after every row.
const QString Doc = QStringLiteral("QUA-DOC-PRC-00001");
// Target document of both seeded 'Records' and 'Drawings' links. The follower records it when
// either link is followed.
const QString Linked = QStringLiteral("QUA-DOC-PRC-00002");
// Owner of the 'Drawings' link. That link is not Doc's own, so only a ByName lookup can reach it.
const QString Elsewhere = QStringLiteral("ENG-DOC-PRC-00007");
} // namespace

// Exercises RequestLinks::Follow and FollowAttachment against link rows seeded once.
// CurrentDocKey, GafFromRequestLink and the recorded message boxes are globals that Follow
// changes, so init resets them before every test.
class TestRequestLinks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    QStringList m_events;
    QString m_returnKey;

    // Builds the Follower handed to Follow. When returns is set, returnKey points at m_returnKey,
    // and Follow writes the key it goes back to there. openDocument stands in for opening a
    // document: it logs the call and moves CurrentDocKey the way an open would.
    RequestLinks::Follower follower(RequestLinks::DocumentLookup lookup, bool returns)
    {
        RequestLinks::Follower f;
        f.lookup = lookup;
        f.returnKey = returns ? &m_returnKey : nullptr;
        f.openDocument = [this](const QString& key) {
            // The bool flag is formatted as 1 or 0. An expected "flag 1" therefore proves
            // GafFromRequestLink was set at the moment the document opened, even though tags later
            // checks that it is false again.
            m_events << QStringLiteral("document %1 flag %2").arg(key).arg(GafFromRequestLink);
            // Moving the key here is what lets tags see Follow restore Doc afterwards, and lets
            // keyStaysWithoutReturn see it left at Linked.
            CurrentDocKey = key;
        };
        return f;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters();
        GlobalParms = new CParm;
        // Message boxes are recorded for MessageBox::lastText and takeShown.
        MessageBox::setTestMode(true);
        // Image actions go into the same event list as document opens, so the tests can check the
        // order in which Follow acts.
        EditorJoins().showImage = [this](QWidget*, const QString& name) { m_events << QStringLiteral("image ") + name; };
        // Doc's own 'Records' link points at Linked, so either lookup mode finds it.
        m_db->exec(QStringLiteral("INSERT INTO J_LINK_V4 (LnkKey, LnkName, LnkProc, PrcOrFlow) VALUES (?, 'Records', ?, 'N')"),
                   {Doc, Linked});
        // This link belongs to Elsewhere, not Doc. The rows "by name: any document's link" and "of
        // the current document only" differ only in whether it is found.
        m_db->exec(QStringLiteral("INSERT INTO J_LINK_V4 (LnkKey, LnkName, LnkProc, PrcOrFlow) VALUES (?, 'Drawings', ?, 'N')"),
                   {Elsewhere, Linked});
        // PrcOrFlow 'Y' makes this 'Overview' link a GAF link. The "GAF refused" row expects it to
        // end in a message, not an open.
        m_db->exec(QStringLiteral("INSERT INTO J_LINK_V4 (LnkKey, LnkName, LnkProc, PrcOrFlow) VALUES (?, 'Overview', '*ZZGAF01', 'Y')"),
                   {Doc});
        m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, Title) VALUES ('*ZZGAF01', 'Hidden GAF')"));
    }

    void init()
    {
        // Follow and the follower mutate these values, so each test starts from Doc with the flag
        // down and no earlier message boxes.
        m_events.clear();
        m_returnKey.clear();
        CurrentDocKey = Doc;
        GafFromRequestLink = false;
        MessageBox::takeShown();
    }

    void cleanupTestCase()
    {
        EditorJoins().showImage = nullptr;
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
    }

    // Tags are found anywhere in a target and acted on in the order document,
    // image, GAF, external file; the flag is set throughout and cleared after.
    void tags_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("rerun");
        QTest::addColumn<QString>("message");
        const QString opened = QStringLiteral("document %1 flag 1").arg(Linked);
        // The rerun column is Follow's return value; message is the last message box text, empty
        // when none was shown.
        QTest::newRow("document") << "***LIN***Records" << true << QStringList{opened} << true << "";
        QTest::newRow("tag inside the target") << "see ***LIN***Records" << true << QStringList{opened} << true << "";
        // The image name runs to the end of the target, so it keeps the LIN tag text. The document
        // is still acted on before the image, even though the image tag comes first.
        QTest::newRow("image before its document")
            << "***IMA***Chart***LIN***Records" << true
            << QStringList{opened, QStringLiteral("image Chart***LIN***Records")} << true << "";
        QTest::newRow("by name: any document's link") << "***LIN***Drawings" << true << QStringList{opened} << true << "";
        // Under OfCurrentDocument the 'Drawings' link of Elsewhere is not found: nothing opens and
        // Follow returns false.
        QTest::newRow("of the current document only") << "***LIN***Drawings" << false << QStringList{} << false << "";
        QTest::newRow("no such link") << "***LIN***Nothing" << true << QStringList{} << false << "";
        // A refused GAF still returns true. It opens nothing and only shows the message.
        QTest::newRow("GAF refused") << "***GAF***Overview" << true << QStringList{} << true
                                     << "You can only view MQX GAF's ";
        // A target with no tag does nothing and returns false.
        QTest::newRow("no tag") << "http://www.example.com" << true << QStringList{} << false << "";
    }
    void tags()
    {
        QFETCH(QString, target);
        QFETCH(bool, byName);
        QFETCH(QStringList, events);
        QFETCH(bool, rerun);
        QFETCH(QString, message);
        const auto lookup = byName ? RequestLinks::DocumentLookup::ByName : RequestLinks::DocumentLookup::OfCurrentDocument;
        QCOMPARE(RequestLinks::Follow(target, follower(lookup, true)), rerun);
        QCOMPARE(m_events, events);
        QCOMPARE(MessageBox::lastText(), message);
        // openDocument moved the key to Linked. With a return key, Follow puts Doc back.
        QCOMPARE(CurrentDocKey, Doc); // the key returned
        // The key Follow returned to is also written through returnKey.
        QCOMPARE(m_returnKey, Doc);
        QVERIFY(!GafFromRequestLink);
    }

    // Without a return key the key stays where the document link took it.
    void keyStaysWithoutReturn()
    {
        // With returns false, returnKey is null, so Follow has nowhere to report a return key.
        QVERIFY(RequestLinks::Follow(QStringLiteral("***LIN***Records"),
                                     follower(RequestLinks::DocumentLookup::OfCurrentDocument, false)));
        QCOMPARE(CurrentDocKey, Linked);
    }

    void attachmentEntries()
    {
        Level3Attachments list;
        list.entries = {{QStringLiteral("Chart"), Level3Attachment::Image},
                        {QStringLiteral("Records"), Level3Attachment::DocumentLink}};
        list.maxImage = 1;
        list.maxLink = list.maxFlow = list.maxOle = 2;
        // Index 1 is the DocumentLink entry: it opens Linked and returns true.
        QVERIFY(RequestLinks::FollowAttachment(1, list, follower(RequestLinks::DocumentLookup::ByName, true)));
        // Index 0 is the image entry: the image is shown and false comes back.
        QVERIFY(!RequestLinks::FollowAttachment(0, list, follower(RequestLinks::DocumentLookup::ByName, true)));
        // Events come in call order, the document before the image.
        QCOMPARE(m_events, (QStringList{QStringLiteral("document %1 flag 1").arg(Linked), QStringLiteral("image Chart")}));
        // Index 2 is past both entries. Follow returns false with an internal-error message
        // quoting the four max fields; note the two spaces before the MaxOle value.
        QVERIFY(!RequestLinks::FollowAttachment(2, list, follower(RequestLinks::DocumentLookup::ByName, true)));
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Internal error - invalid Attach index 2 MaxImage: 1 MaxLink: 2 "
                                                        "MaxFlow: 2 MaxOle:  2"));
        // Target turns an entry back into tag text. A DocumentLink named Records gives
        // "***LIN***Records".
        QCOMPARE(RequestLinks::Target(list.entries.at(1)), QStringLiteral("***LIN***Records"));
    }

    // A link table that cannot be read: the message, nothing followed, the
    // flag cleared and the key where it was.
    void readError()
    {
        // Renaming the table makes the link query fail.
        m_db->exec(QStringLiteral("ALTER TABLE J_LINK_V4 RENAME TO J_LINK_GONE"));
        const bool rerun = RequestLinks::Follow(QStringLiteral("***LIN***Records***GAF***Overview"),
                                                follower(RequestLinks::DocumentLookup::ByName, true));
        // The table is renamed back before any check. A failing QVERIFY returns from the test at
        // once and would otherwise leave the table missing for later tests.
        m_db->exec(QStringLiteral("ALTER TABLE J_LINK_GONE RENAME TO J_LINK_V4"));
        QVERIFY(!rerun);
        QVERIFY(m_events.isEmpty());
        QCOMPARE(MessageBox::lastText(), QStringLiteral(" Error getting J_LINK"));
        // Exactly one box is shown although the target holds both a LIN and a GAF tag.
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QVERIFY(!GafFromRequestLink);
        QCOMPARE(CurrentDocKey, Doc);
    }
};

JUVA_TEST_MAIN(TestRequestLinks)
#include "tst_RequestLinks.moc"
