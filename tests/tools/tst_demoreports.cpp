#include <QtTest>

#include <QTemporaryDir>

#include "DemoDatabase.h"
#include "core/CurrentUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "printing/ReportEngine.h"
#include "printing/Reports.h"
#include "support/JuvaTestMain.h"
#include "support/PdfFile.h"

// The demo database gives every report rows for ADMIN over the eight weeks up
// to the day it was made, and each report saves as a PDF.
class TestDemoReports : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        DemoDatabase::create(m_dir.path());
        const IniFile ini(m_dir.filePath(QStringLiteral("JUVA.INI")));
        const QString file = ini.value(QStringLiteral("Database"), QStringLiteral("Database"));
        DataWrapper = new TJUVADataWrapper;
        for (int c : {1, 2, 3}) {
            DataWrapper->Connection(c).SetupConnection(QStringLiteral("ACCESS"), QString(), file, QString());
            DataWrapper->Connection(c).Connect();
        }
        GlobalParms = new CParm;
        CurrentUserID = QStringLiteral("ADMIN");
        CurrentSecLvl = 1;
    }

    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        delete DataWrapper;
        DataWrapper = nullptr;
    }

    void everyReportHasRows_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("status");
        for (int n = 0; n < Reports::Count; ++n)
            QTest::newRow(qPrintable(Reports::ListTexts().at(n))) << n << QString();
        for (const char* status : {"Allocated", "In Process", "Approved", "Rejected", "Closed"})
            QTest::newRow(status) << int(Reports::DasRequests) << QString::fromLatin1(status);
    }

    void everyReportHasRows()
    {
        QFETCH(int, number);
        QFETCH(QString, status);
        Reports::Filters f;
        f.from = QDate::currentDate().addDays(-56);
        f.to = QDate::currentDate();
        f.dasStatus = status;
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), CurrentUserID, CurrentSecLvl);
        const auto job = Reports::Prepare(number, f, rights);
        int rows = 0;
        job->rows([&](const Report::Row&) {
            ++rows;
            return true;
        });
        QVERIFY2(rows > 0, qPrintable(job->caption));
        const QString pdf = m_dir.filePath(QStringLiteral("report-%1.pdf").arg(number));
        QVERIFY(Report::SavePdf(pdf, job->layout, job->rows));
        QVERIFY(PdfFile::pageCount(PdfFile::text(pdf)) >= 1);
    }

    void statusesOfTheDocuments()
    {
        Reports::Filters f;
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), CurrentUserID, CurrentSecLvl);
        const auto job = Reports::Prepare(Reports::DocumentStatus, f, rights);
        QSet<QString> statuses;
        job->rows([&](const Report::Row& row) {
            statuses.insert(row.value(QStringLiteral("Status")));
            return true;
        });
        QCOMPARE(statuses, (QSet<QString>{"Active", "Under Review", "Expired"}));
    }
};

JUVA_TEST_MAIN(TestDemoReports)
#include "tst_demoreports.moc"
