// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QThread>
#include <QToolButton>
#include <QtTest>

#include "Level3Fixture.h"
#include "core/GridScheme.h"
#include "core/ModalWindow.h"
#include "core/PendingWork.h"
#include "core/TAdvGridExt.h"
#include "core/data/CIni.h"
#include "library/Level3Document.h"
#include "library/TfrmListFormsOnline.h"
#include "library/TfrmUnread.h"
#include "library/TfrmUnreadExpiry.h"
#include "library/TfrmUnreadExpirySummary.h"
#include "library/UnreadLists.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ShellOpener.h"
#include "platform/WorkFolder.h"

using namespace Level3Fixture;

namespace {
const QString kUser = QStringLiteral("O'NEIL");
const QByteArray kRtf = QByteArrayLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}} Procedure text\\par}");

QStringList column(const TAdvGridExt* grid, int c)
{
    QStringList cells;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        cells.append(grid->Cell(r, c));
    return cells;
}

// Closes the viewer that the next double-click shows, noting whether Next and
// Prev were usable in it.
struct ViewerCloser
{
    bool shown = false;
    bool nextOrPrevEnabled = true;
    void arm()
    {
        QTimer::singleShot(0, [this] {
            QWidget* viewer = ModalWindow::Active();
            QVERIFY(viewer && viewer->objectName() != QLatin1String("frmUnread"));
            shown = true;
            nextOrPrevEnabled = viewer->findChild<QToolButton*>(QStringLiteral("Next"))->isEnabled()
                || viewer->findChild<QToolButton*>(QStringLiteral("Prev"))->isEnabled();
            viewer->close();
        });
    }
};

// A client of its own acknowledging documents for one user.
class AckClient : public QThread
{
public:
    AckClient(const TestDatabase& db, QString user, int count) : m_db(db), m_user(std::move(user)), m_count(count) {}
    QList<int> keys;
    QString error;

protected:
    void run() override
    {
        try {
            TJUVADataWrapper wrapper;
            m_db.connect(wrapper);
            for (int i = 1; i <= m_count; ++i)
                keys << UnreadLists::Acknowledge(wrapper.Query(1), m_user,
                                                 {keyFor(i), QString(), QStringLiteral("2025/04/01")}, false);
        } catch (const DatabaseError& e) {
            error = e.message();
        }
    }

private:
    const TestDatabase& m_db;
    QString m_user;
    int m_count;
};
} // namespace

class TestUnreadLists : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_temp;
    CIni m_ini;

    void exec(const QString& sql, const QVariantList& values = {}) { m_db->exec(sql, values); }
    QStringList strings(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DataWrapper->Connection(2).database());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        QStringList result;
        if (q.exec())
            while (q.next())
                result.append(q.value(0).toString());
        return result;
    }
    void addUnread(int refNo, const QVariant& datum, const QString& user = kUser)
    {
        exec(QStringLiteral("INSERT INTO J_LATEST_V4 (RefNo, Datum, Title, ReadUsr, Notified) VALUES (?,?,?,?,0)"),
             {refNo > 0 ? keyFor(refNo) : QStringLiteral("XYZ-DEP-WFL-00001"), datum,
              QStringLiteral("Unread %1").arg(refNo), user});
    }
    // Documents with a fixed shelf date under division DIV, where committee QA
    // (of kUser and of "ANNE") sits at division level.
    void addExpiring(int refNo, const QDate& shelf, const QVariantHash& overrides = {})
    {
        QVariantHash row {{QStringLiteral("Shelf"), shelf}, {QStringLiteral("ShelfDateStatic"), QStringLiteral("Y")}};
        row.insert(overrides);
        insertDocument(refNo, QStringLiteral("RTF"), kRtf, row);
    }
    void addCommittee()
    {
        exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('DIV', '', '', '', 'QA')"));
        exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES ('QA', ?), ('QA', 'ANNE')"), {kUser});
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        ShellOpener::setRecording(true);
        QVERIFY(WorkFolder::create({m_temp.path()}));
        m_db = std::make_unique<TestDatabase>();
        setUp(*m_db);
        m_ini.RedirectPath = m_temp.path() + QLatin1Char('/');
        IniSettings = &m_ini;
        QFile pdf(m_temp.filePath(QStringLiteral("OUT.PDF")));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("pdf");
        Clock::setFixed(QDateTime(QDate(2025, 4, 30), QTime(9, 30)));
    }

    void init()
    {
        emptyTables(*m_db);
        for (const char* table : {"J_LATEST_V4", "J_DIV", "J_DASCOM", "J_USRCOM_V4", "J_USER_EXPIRY", "J_USER_V4"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        exec(QStringLiteral("INSERT INTO J_DIV (Abbr, Division) VALUES ('DIV', 'Division')"));
        insertStructure(5, 5);
        CurrentUserID = kUser;
        UnreadListCount = 5;
        MessageBox::takeShown();
        ShellOpener::takeRecorded();
    }

    void cleanupTestCase()
    {
        IniSettings = nullptr;
        Clock::setFixed(QDateTime());
        m_db.reset();
    }

    // Rows of documents that exist under an existing division, by number or by
    // date; an empty date is left blank.
    void unreadListRowsAndOrder()
    {
        for (int refNo : {1, 2, 3})
            insertDocument(refNo, QStringLiteral("RTF"), kRtf);
        insertDocument(4, QStringLiteral("RTF"), kRtf, {{QStringLiteral("FullKey"), QStringLiteral("XYZ-DEP-WFL-00001")}});
        addUnread(2, QDate(2024, 3, 1));
        addUnread(1, QDate(2024, 5, 1));
        addUnread(3, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        addUnread(9, QDate(2024, 1, 1));  // no such document
        addUnread(-1, QDate(2024, 1, 1)); // no such division
        addUnread(1, QDate(2024, 1, 1), QStringLiteral("OTHER"));

        TfrmUnread list;
        list.show();
        QCOMPARE(column(list.ProfGrid1, 0), (QStringList {keyFor(1), keyFor(2), keyFor(3)}));
        QCOMPARE(column(list.ProfGrid1, 1), (QStringList {"2024/05/01", "2024/03/01", ""}));
        QCOMPARE(list.ProfGrid1->Cell(0, 2), QStringLiteral("Unread 1"));
        list.RadioButton2->click();
        QCOMPARE(column(list.ProfGrid1, 0), (QStringList {keyFor(3), keyFor(2), keyFor(1)}));
        list.close();
        list.show(); // the order chosen stays
        QCOMPARE(column(list.ProfGrid1, 0), (QStringList {keyFor(3), keyFor(2), keyFor(1)}));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    void listsStartAtTheTop_data()
    {
        QTest::addColumn<bool>("expiry");
        QTest::newRow("unread list") << false;
        QTest::newRow("expiry list") << true;
    }

    // The heading stands at the top of the window, the list right under it and
    // the rest below the list, all inside the window.
    void listsStartAtTheTop()
    {
        QFETCH(bool, expiry);
        std::unique_ptr<TfrmJBase> list;
        QList<QWidget*> topDown;
        if (expiry) {
            auto* expiryList = new TfrmUnreadExpiry;
            list.reset(expiryList);
            topDown = {expiryList->grExpiry, expiryList->Label6};
        } else {
            auto* unreadList = new TfrmUnread;
            list.reset(unreadList);
            topDown = {unreadList->ProfGrid1, unreadList->findChild<QWidget*>(QStringLiteral("OrderPanel")),
                       unreadList->Label6};
        }
        topDown.prepend(list->findChild<QLabel*>(QStringLiteral("Heading")));
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        const QRect heading = topDown.first()->geometry();
        QVERIFY2(heading.top() < heading.height(), "no empty band above the heading");
        QVERIFY(topDown.at(1)->y() - heading.bottom() < heading.height());
        for (qsizetype i = 0; i < topDown.size(); ++i) {
            QVERIFY(list->contentArea()->rect().contains(topDown.at(i)->geometry()));
            if (i > 0)
                QVERIFY(topDown.at(i - 1)->geometry().bottom() < topDown.at(i)->y());
        }
    }

    // A sort by a click on a heading keeps the configured colours.
    void unreadListSortKeepsTheScheme()
    {
        for (int refNo : {1, 2, 3})
            insertDocument(refNo, QStringLiteral("RTF"), kRtf);
        addUnread(1, QDate(2024, 5, 1));
        addUnread(2, QDate(2024, 3, 1));
        addUnread(3, QDate(2024, 4, 1));
        const qint32 configured = GlobalParms->GRIDCOLORSCHEME;
        GlobalParms->GRIDCOLORSCHEME = 3;
        const auto restore = qScopeGuard([configured] { GlobalParms->GRIDCOLORSCHEME = configured; });
        TfrmUnread list;
        list.show();
        QHeaderView* header = list.ProfGrid1->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QCOMPARE(column(list.ProfGrid1, 0), (QStringList {keyFor(2), keyFor(3), keyFor(1)}));
        const JCommon::GridColours yellow = JCommon::GridSchemeColours(3);
        const QPalette palette = list.ProfGrid1->palette();
        QCOMPARE(palette.color(QPalette::Base), yellow.oddRows);
        QCOMPARE(palette.color(QPalette::AlternateBase), yellow.evenRows);
        QCOMPARE(palette.color(QPalette::Highlight), yellow.selection);
    }

    // A redirected document opens outside and its unread row goes at once; any
    // other opens in the viewer without Next and Prev and lowers the count,
    // its row staying until the viewer's Close Me.
    void unreadListDoubleClick()
    {
        insertDocument(1, QStringLiteral("RTF"), kRtf);
        insertDocument(2, QStringLiteral("RTF"), kRtf,
                       {{QStringLiteral("RedirectOLE"), QStringLiteral("OUT.PDF")},
                        {QStringLiteral("DASRedirect"), QStringLiteral("N")}});
        addUnread(1, QDate(2024, 3, 1));
        addUnread(2, QDate(2024, 3, 2));
        TfrmUnread list;
        list.show();

        list.ProfGrid1DblClick(1);
        QCOMPARE(ShellOpener::takeRecorded().size(), 1);
        QCOMPARE(UnreadListCount, 5);
        QCOMPARE(column(list.ProfGrid1, 0), QStringList {keyFor(1)});

        ViewerCloser closer;
        closer.arm();
        list.ProfGrid1DblClick(0);
        QVERIFY(closer.shown);
        QVERIFY(!closer.nextOrPrevEnabled);
        QCOMPARE(CurrentDocKey, keyFor(1));
        QCOMPARE(UnreadListCount, 4);
        QCOMPARE(column(list.ProfGrid1, 0), QStringList {keyFor(1)});

        list.ProfGrid1DblClick(7); // below the rows: nothing
        QCOMPARE(UnreadListCount, 4);
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // Listed: fixed, passed, in the user's scope, not acknowledged for the
    // current shelf date. Opening acknowledges for the date as read.
    void expiryListAcknowledges()
    {
        addCommittee();
        addExpiring(1, QDate(2025, 4, 1));
        addExpiring(2, QDate(2025, 5, 1)); // not passed yet
        addExpiring(3, QDate(2025, 3, 1), {{QStringLiteral("ShelfDateStatic"), QStringLiteral("N")}});
        addExpiring(4, QDate(2025, 2, 1),
                    {{QStringLiteral("RedirectOLE"), QStringLiteral("OUT.PDF")},
                     {QStringLiteral("DASRedirect"), QStringLiteral("N")}});
        addExpiring(5, QDate(2025, 1, 1));
        // Acknowledged for an older shelf date only: due again.
        exec(QStringLiteral("INSERT INTO J_USER_EXPIRY (USER_EXPIRY_ID, TheUserID, FullKey, ExpiryDate) "
                            "VALUES (7, ?, ?, ?)"),
             {kUser, keyFor(5), QDate(2024, 1, 1)});
        addUnread(4, QDate(2025, 2, 1));

        TfrmUnreadExpiry list;
        list.show();
        QCOMPARE(column(list.grExpiry, 0), (QStringList {keyFor(1), keyFor(4), keyFor(5)}));
        QCOMPARE(column(list.grExpiry, 2), (QStringList {"2025/04/01", "2025/02/01", "2025/01/01"}));
        QCOMPARE(ExpiredDocCount, 3);
        QCOMPARE(list.RemainingCount, 3);

        list.grDASClick(1); // redirected: opened outside, its unread row gone with the acknowledgement
        QCOMPARE(ShellOpener::takeRecorded().size(), 1);
        QVERIFY(strings(QStringLiteral("SELECT RefNo FROM J_LATEST_V4")).isEmpty());
        QCOMPARE(column(list.grExpiry, 0), (QStringList {keyFor(1), keyFor(5)}));

        ViewerCloser closer;
        closer.arm();
        list.grDASClick(0);
        QVERIFY(closer.shown);
        QCOMPARE(column(list.grExpiry, 0), QStringList {keyFor(5)});
        QCOMPARE(list.RemainingCount, 1);
        QCOMPARE(strings(QStringLiteral("SELECT USER_EXPIRY_ID FROM J_USER_EXPIRY WHERE FullKey = ? AND TheUserID = ?"),
                         {keyFor(1), kUser}),
                 QStringList {"9"});
        PendingWork::CountExpiredDocuments();
        QCOMPARE(ExpiredDocCount, 1);

        // A new fixed shelf date that has passed makes the document due again.
        exec(QStringLiteral("UPDATE J_PROC_V4 SET Shelf = ? WHERE FullKey = ?"), {QDate(2025, 4, 20), keyFor(1)});
        list.LoadList();
        QCOMPARE(column(list.grExpiry, 0), (QStringList {keyFor(1), keyFor(5)}));
        QStringList texts;
        for (const MessageBox::Shown& s : MessageBox::takeShown())
            texts.append(s.text);
        QCOMPARE(texts.join(QLatin1Char('|')), QString());
    }

    // A failed acknowledgement is said; nothing of it is written, the unread row stays.
    void failedAcknowledgementRollsBack()
    {
        addCommittee();
        addExpiring(4, QDate(2025, 2, 1),
                    {{QStringLiteral("RedirectOLE"), QStringLiteral("OUT.PDF")},
                     {QStringLiteral("DASRedirect"), QStringLiteral("N")}});
        addUnread(4, QDate(2025, 2, 1));
        TfrmUnreadExpiry list;
        list.show();
        QCOMPARE(list.RemainingCount, 1);
        exec(QStringLiteral("ALTER TABLE J_USER_EXPIRY RENAME TO GONE_TABLE"));
        list.grDASClick(0);
        exec(QStringLiteral("ALTER TABLE GONE_TABLE RENAME TO J_USER_EXPIRY"));
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QVERIFY(!shown.isEmpty());
        QVERIFY(shown.first().text.startsWith(QStringLiteral("Error updating J_USER_EXPIRY")));
        QCOMPARE(strings(QStringLiteral("SELECT RefNo FROM J_LATEST_V4")), QStringList {keyFor(4)});
        list.LoadList();
        QCOMPARE(list.RemainingCount, 1);
    }

    // Clients acknowledging at the same moment each get keys of their own.
    void concurrentAcknowledgements()
    {
        constexpr int each = 15;
        AckClient a(*m_db, QStringLiteral("A"), each);
        AckClient b(*m_db, QStringLiteral("B"), each);
        a.start();
        b.start();
        QVERIFY(a.wait(120000));
        QVERIFY(b.wait(120000));
        QCOMPARE(a.error, QString());
        QCOMPARE(b.error, QString());
        QSet<int> keys(a.keys.cbegin(), a.keys.cend());
        keys.unite(QSet<int>(b.keys.cbegin(), b.keys.cend()));
        QCOMPARE(keys.size(), 2 * each);
        QCOMPARE(strings(QStringLiteral("SELECT COUNT(DISTINCT USER_EXPIRY_ID) FROM J_USER_EXPIRY")),
                 QStringList {QString::number(2 * each)});
    }

    // Every user's rows under the display name, users in name order, each
    // document once although two committees reach it; a user whose rows
    // cannot be read is reported and the next follows.
    void summary()
    {
        addCommittee();
        exec(QStringLiteral("INSERT INTO J_DASCOM (Div, Dep, Wfl, FullKey, Comm) VALUES ('DIV', 'DEP', '', '', 'OPS')"));
        exec(QStringLiteral("INSERT INTO J_USRCOM_V4 (Comm, TheUserID) VALUES ('OPS', 'ANNE')"));
        exec(QStringLiteral("INSERT INTO J_USER_V4 (TheUserID, DisplayName) VALUES (?, 'Zed'), ('ANNE', 'Anne'), "
                            "('NOBODY', 'Mid')"),
             {kUser});
        addExpiring(1, QDate(2025, 4, 1));
        addExpiring(2, QDate(2025, 3, 1));
        exec(QStringLiteral("INSERT INTO J_USER_EXPIRY (USER_EXPIRY_ID, TheUserID, FullKey, ExpiryDate) "
                            "VALUES (1, 'ANNE', ?, ?)"),
             {keyFor(2), QDate(2025, 3, 1)});

        TfrmUnreadExpirySummary window;
        window.show();
        QCOMPARE(column(window.grExpiry, 0), (QStringList {"Anne", "Zed", "Zed"}));
        QCOMPARE(column(window.grExpiry, 1), (QStringList {keyFor(1), keyFor(1), keyFor(2)}));
        QCOMPARE(column(window.grExpiry, 3), (QStringList {"2025/04/01", "2025/04/01", "2025/03/01"}));
        QCOMPARE(window.ProgressBar1->maximum(), 3);
        QCOMPARE(window.ProgressBar1->value(), 3);
        QVERIFY(MessageBox::takeShown().isEmpty());

        exec(QStringLiteral("ALTER TABLE J_USER_EXPIRY RENAME TO GONE_TABLE"));
        window.FillAll();
        exec(QStringLiteral("ALTER TABLE GONE_TABLE RENAME TO J_USER_EXPIRY"));
        QStringList texts;
        for (const MessageBox::Shown& s : MessageBox::takeShown())
            texts.append(s.text);
        QCOMPARE(texts, QStringList(3, QStringLiteral("Error reading J_Proc_V4")));
        QCOMPARE(window.grExpiry->model()->rowCount(), 0);
        QCOMPARE(window.ProgressBar1->value(), 3);
    }

    // Prepared circulations only; a double-click starts the campaign of its
    // row through the online-form window and fills the list again.
    void formsCampaignList()
    {
        insertDocument(1, QStringLiteral("RTF"), kRtf);
        insertDocument(2, QStringLiteral("RTF"), kRtf);
        for (const auto& [id, refNo, status] : {std::tuple {4, 1, 0}, {5, 2, 1}, {6, 2, 0}})
            exec(QStringLiteral("INSERT INTO J_PROC_FORMS (FORMS_ID, FullKey, Status, DateStarted, Description) "
                                "VALUES (?,?,?,?,?)"),
                 {id, keyFor(refNo), status, QDateTime(QDate(2025, 4, 2), QTime(10, 15)),
                  QStringLiteral("Campaign %1").arg(id)});
        QList<int> started;
        UnreadLists::ListJoins().startFormsCampaign = [&](int id) {
            started << id;
            exec(QStringLiteral("UPDATE J_PROC_FORMS SET Status = 1 WHERE FORMS_ID = ?"), {id});
        };

        TfrmListFormsOnline list;
        list.show();
        QCOMPARE(column(list.grFormsOnline, 0), (QStringList {"4", "6"}));
        QCOMPARE(column(list.grFormsOnline, 1), (QStringList {"Document 1", "Document 2"}));
        QCOMPARE(column(list.grFormsOnline, 2), (QStringList {"Campaign 4", "Campaign 6"}));
        QCOMPARE(list.grFormsOnline->Cell(0, 3), QStringLiteral("2025/04/02 10:15:00"));

        list.grDASClick(1);
        QCOMPARE(started, QList<int> {6});
        QCOMPARE(column(list.grFormsOnline, 0), QStringList {"4"});

        exec(QStringLiteral("DELETE FROM J_PROC_FORMS"));
        list.FillGrid();
        list.grDASClick(0); // the heading row alone: nothing happens
        QCOMPARE(started, QList<int> {6});
        QCOMPARE(UnreadLists::CampaignId(QStringLiteral("x1")), std::nullopt);

        UnreadLists::ListJoins().startFormsCampaign = nullptr;
        QVERIFY(MessageBox::takeShown().isEmpty());
    }
};

QTEST_MAIN(TestUnreadLists)
#include "tst_UnreadLists.moc"
