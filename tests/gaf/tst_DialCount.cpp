// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include "core/data/DataMod.h"
#include "gaf/DialCount.h"
#include "gaf/FrameParams.h"
#include "platform/Clock.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

using Rows = QList<QStringList>;

namespace {

// Parses the dial settings out of the tagged parameter text with FrameParams::parse and builds a
// counter for the given user, JSMITH unless a row names another.
DialCount dial(const QString& paramText, const QString& user = QStringLiteral("JSMITH"))
{
    return DialCount(FrameParams::parse(21, paramText, QString()).Dial, user);
}

} // namespace

// The counts of every dial type over one week of data, with the clock on
// Friday 2024/03/08.
class tst_DialCount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test function and fixes the clock at Friday 2024/03/08 10:00, so tests that
    // move the clock cannot leak into the next one.
    void init();
    void cleanupTestCase();
    void period_data();
    void period();
    void periodOfSettingsMadeElsewhere();
    void colours_data();
    void colours();
    void counts_data();
    void counts();
    void shelfLife_data();
    void shelfLife();
    void details_data();
    void details();
    // QtTest runs private slots in the order they are declared, and this test drops tables for
    // good, so it has to stay the last slot.
    void missingTables();

private:
    // Created in initTestCase and installed as the global wrapper, so every DataWrapper->Query
    // call in the tests reads this database.
    std::unique_ptr<TestDatabase> m_db;
};

void tst_DialCount::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();

    // Each row is module, user, date, time, action and details. Over 03/01–03/08, JSMITH's JReadV4
    // views are QUA-2, QUA-3 and QUA-4, which gives the 3 expected for "own". QUA-1 falls a day
    // before the week and QUA-5 a day after it, and the JAdminV4 view QUA-8 is not among the
    // expected rows. OPS-5 is an insert inside the week made under JReadV4, and the inserted count
    // of 2 (OPS-1, OPS-2) leaves it out.
    const QList<QStringList> audit = {
        {"JReadV4", "JSMITH", "2024/02/29", "09:00:00", "View Document", "QUA-1"},
        {"JReadV4", "JSMITH", "2024/03/01", "09:00:00", "View Document", "QUA-2"},
        {"JReadV4", "JSMITH", "2024/03/05", "10:00:00", "View Document", "QUA-3"},
        {"JReadV4", "JSMITH", "2024/03/08", "17:30:00", "View Document", "QUA-4"},
        {"JReadV4", "JSMITH", "2024/03/09", "08:00:00", "View Document", "QUA-5"},
        {"JReadV4", "MBROWN", "2024/03/04", "11:00:00", "View Document", "QUA-6"},
        {"JReadV4", "O'NEIL", "2024/03/06", "12:00:00", "View Document", "QUA-7"},
        {"JAdminV4", "JSMITH", "2024/03/06", "12:00:00", "View Document", "QUA-8"},
        {"JAdminV4", "ADMIN", "2024/03/01", "08:00:00", "Insert Document", "OPS-1"},
        {"JAdminV4", "ADMIN", "2024/03/08", "08:00:00", "Insert Document", "OPS-2"},
        {"JAdminV4", "ADMIN", "2024/02/28", "08:00:00", "Insert Document", "OPS-3"},
        {"JAdminV4", "ADMIN", "2024/03/07", "08:00:00", "Update Document", "OPS-1"},
        {"JAdminV4", "MBROWN", "2024/03/02", "08:00:00", "Delete Document", "OPS-4"},
        {"JReadV4", "JSMITH", "2024/03/03", "08:00:00", "Insert Document", "OPS-5"},
    };
    // Audit_ID values run from 1 to 14, and type 9 counts all 14 of them.
    int id = 0;
    for (const QStringList& r : audit)
        m_db->exec(QStringLiteral("INSERT INTO J_SYSTEM_AUDIT (Audit_ID, TheModule, TheScreenCode, TheUserID, TheDate, "
                                  "TheTime, WhatWasDone, MoreDetails) VALUES (?, ?, 'Lvl3', ?, ?, ?, ?, ?)"),
                   {++id, r[0], r[1], r[2], r[3], r[4], r[5]});

    // Two document requests, each owned by a user. The vote detail rows repeat the request's
    // owner, date, key and title.
    m_db->exec(QStringLiteral("INSERT INTO J_DAS_V4 (ReqNo, TheUserID, Datum, FullKey, Title, Status) "
                              "VALUES (1, 'JSMITH', ?, 'QUA-DOC-PRC-00001', 'Control of documents', 0), "
                              "(2, 'MBROWN', ?, 'OPS-PRD-ASM-00001', 'Assembly', 0)"),
               {QDateTime(QDate(2024, 3, 2), QTime(0, 0)), QDateTime(QDate(2024, 3, 4), QTime(0, 0))});
    // Request 1 has two open votes. Request 2 has JSMITH's vote at Status 1 and ADMIN's at 0. The
    // expected vote counts (1 for JSMITH, 3 for all users) equal the rows with Status 0.
    m_db->exec(QStringLiteral("INSERT INTO J_DASCHK_V4 (ReqNo, Comm, TheUserID, Status) VALUES "
                              "(1, 'QUALITY', 'JSMITH', 0), (1, 'QUALITY', 'MBROWN', 0), "
                              "(2, 'QUALITY', 'JSMITH', 1), (2, 'QUALITY', 'ADMIN', 0)"));

    // Cases: number, name, surname, date, time, taken by, investigator, official in charge, status.
    const QList<QStringList> complaints = {
        {"C-1", "Ann", "Lee", "2024/03/02", "10:00", "JSMITH", "MBROWN", "JSMITH", "CLOSED"},
        {"C-2", "Bob", "Ray", "2024/02/20", "10:00", "JSMITH", "JSMITH", "JSMITH", "CLOSEDPEND"},
        {"C-3", " Cy ", "Dee", "2024/03/08", "16:45", "MBROWN", "JSMITH", "MBROWN", "CLOSEDPEND"},
    };
    // The complaint IDs start again from 1. C-2 lies outside the week, and " Cy " carries spaces
    // that the detail rows show trimmed as "Cy Dee".
    id = 0;
    for (const QStringList& c : complaints)
        m_db->exec(QStringLiteral("INSERT INTO M_COMPLAINT (COMPLAINT_ID, CaseNo, ComplainantName, ComplainantSurname, "
                                  "DateOfIncident, TimeOfIncident, TakenBy, InsidentInvestigator, OfficialInCharge, "
                                  "STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {++id, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
    // The single incident row has JSMITH in every role, so it appears in JSMITH's logged,
    // investigated and closed-pending counts.
    m_db->exec(QStringLiteral("INSERT INTO M_INSIDENT1 (INSIDENT_ID, CaseNo, ComplainantName, ComplainantSurname, "
                              "DateOfIncident, TimeOfIncident, TakenBy, Investigator, OfficialInCharge, STATUS) "
                              "VALUES (1, 'I-1', 'Di', 'Fox', '2024/03/01', '07:15', 'JSMITH', 'JSMITH', 'JSMITH', "
                              "'CLOSEDPEND')"));
    // S-2 is dated 03/09, a day after the fixed clock, so it appears in no expected count for the
    // week.
    m_db->exec(QStringLiteral("INSERT INTO M_INSURANCE1 (INSURANCE_ID, CaseNo, ComplainantName, ComplainantSurname, "
                              "DateOfIncident, TimeOfIncident, TakenBy, STATUS) VALUES "
                              "(1, 'S-1', 'Ed', 'Gum', '2024/03/05', '12:00', 'MBROWN', 'CLOSED'), "
                              "(2, 'S-2', 'Flo', 'Hu', '2024/03/09', '12:00', 'JSMITH', 'CLOSED')"));
    // Insurance cases keep their investigator and official in this second table, keyed by
    // INSURANCE_ID. The missingTables test drops it to make the investigated count fail.
    m_db->exec(QStringLiteral("INSERT INTO M_INSURANCE2 (INSURANCE2_ID, INSURANCE_ID, Investigator, OfficialInCharge) "
                              "VALUES (1, 1, 'JSMITH', 'MBROWN'), (2, 2, 'JSMITH', 'JSMITH')"));

    // One J_PROC_V4 row to insert: division abbreviation, shelf date and deleted flag.
    struct Document
    {
        QString division;
        QDate shelf;
        QString deleted;
    };
    // Of the five documents not deleted, the expected shelf-life counts with a 5-day horizon take
    // documents 1, 2 and 3 (3 for all divisions). Due by today, they take 2 and 3. The 1980 and
    // June dates appear in no expected count, and the deleted QA1 document 6 is not counted for
    // QA1.
    const QList<Document> documents = {
        {"QA1", QDate(2024, 3, 10), "N"}, {"O'P", QDate(2024, 3, 1), "N"}, {"", QDate(2024, 3, 2), "N"},
        {"", QDate(1980, 6, 1), "N"},     {"", QDate(2024, 6, 1), "N"},    {"QA1", QDate(2024, 3, 1), "Y"},
    };
    id = 0;
    for (const auto& [division, shelf, deleted] : documents) {
        ++id;
        m_db->exec(QStringLiteral("INSERT INTO J_PROC_V4 (PrcKey, RefNo, FullKey, Title, Deleted, Div, Dep, Wfl, Shelf) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 'DOC', 'PRC', ?)"),
                   {QStringLiteral("P%1").arg(id), id, QStringLiteral("DOC-%1").arg(id),
                    QStringLiteral("Document %1").arg(id), deleted, division, QDateTime(shelf, QTime(0, 0))});
    }
    // 'O''P' is the SQL spelling of O'P. Only QA1 has ShelfLife 'Y', which is why the
    // division-switch rows expect 1 for all divisions and 0 for O'P.
    m_db->exec(QStringLiteral("INSERT INTO J_DIV (Abbr, Division, ShelfLife) VALUES ('QA1', 'Quality', 'Y'), "
                              "('O''P', 'Operations', 'N')"));
}

void tst_DialCount::init()
{
    Clock::setFixed(QDateTime(QDate(2024, 3, 8), QTime(10, 0)));
}

// Gives Clock an empty QDateTime once every test has run.
void tst_DialCount::cleanupTestCase()
{
    Clock::setFixed(QDateTime());
}

// Worked examples: 7 days back from 03/08 is 03/01. A month back from 03/31 lands on the last day
// of February, 02/29. A year back from 2024/02/29 gives 2023/02/28. A missing length counts as one
// unit ("a week"), and so does "7x" (one day, 03/07). A lower-case unit or no unit leaves the
// period at today alone. The largest lengths all reach back into 1924.
void tst_DialCount::period_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<QString>("from");
    const QDate friday(2024, 3, 8);
    QTest::newRow("7 days") << friday << "<PVAL>7</PVAL><PDT>Days</PDT>" << "2024/03/01";
    QTest::newRow("a week") << friday << "<PDT>Weeks</PDT>" << "2024/03/01";
    QTest::newRow("a month from the 31st") << QDate(2024, 3, 31) << "<PDT>Months</PDT>" << "2024/02/29";
    QTest::newRow("a year from 29 February") << QDate(2024, 2, 29) << "<PDT>Years</PDT>" << "2023/02/28";
    QTest::newRow("unit in lower case") << friday << "<PVAL>7</PVAL><PDT>days</PDT>" << "2024/03/08";
    QTest::newRow("no unit") << friday << "<PVAL>7</PVAL>" << "2024/03/08";
    QTest::newRow("length not a number") << friday << "<PVAL>7x</PVAL><PDT>Days</PDT>" << "2024/03/07";
    // The longest periods the reader takes, and none at all.
    QTest::newRow("36500 days") << friday << "<PVAL>36500</PVAL><PDT>Days</PDT>" << "1924/04/02";
    QTest::newRow("5200 weeks") << friday << "<PVAL>5200</PVAL><PDT>Weeks</PDT>" << "1924/07/11";
    QTest::newRow("1200 months") << friday << "<PVAL>1200</PVAL><PDT>Months</PDT>" << "1924/03/08";
    QTest::newRow("100 years") << friday << "<PVAL>100</PVAL><PDT>Years</PDT>" << "1924/03/08";
    QTest::newRow("0 years") << friday << "<PVAL>0</PVAL><PDT>Years</PDT>" << "2024/03/08";
}

// The clock is set to 23:59 to show that the time of day does not shift either date. The end date
// is always today in yyyy/MM/dd.
void tst_DialCount::period()
{
    QFETCH(QDate, today);
    QFETCH(QString, paramText);
    QFETCH(QString, from);
    Clock::setFixed(QDateTime(today, QTime(23, 59)));
    const DialCount d = dial(QStringLiteral("<DT>1</DT>") + paramText);
    QCOMPARE(d.GetFromDate(), from);
    QCOMPARE(d.GetToDate(), today.toString(QStringLiteral("yyyy/MM/dd")));
}

// Each unit is tried with INT_MIN, -1 and INT_MAX. Negative lengths start at today, and INT_MAX is
// held to the 100-year limit, so the start date begins with "1924/".
void tst_DialCount::periodOfSettingsMadeElsewhere()
{
    // Settings that did not come through the reader are held to its bounds.
    Clock::setFixed(QDateTime(QDate(2024, 3, 8), QTime(12, 0)));
    for (const char* unit : {"Days", "Weeks", "Months", "Years"}) {
        for (const int length : {std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::max()}) {
            FrameParams::DialSettings s;
            s.DialType = 1;
            s.PeriodUnit = QLatin1String(unit);
            s.PeriodValue = length;
            const QString from = DialCount(s, QStringLiteral("JSMITH")).GetFromDate();
            const QString expected = length < 0 ? QStringLiteral("2024/03/08") : QStringLiteral("1924/");
            QVERIFY2(from.startsWith(expected), qPrintable(QLatin1String(unit) + QLatin1Char(' ') + from));
        }
    }
}

// A value equal to the orange level stays green; only a value above a level takes its colour. An
// orange level of 0 never turns orange. The scale is 100 by default or the MAX given, and it grows
// to the value when the value exceeds it (150 and 500).
void tst_DialCount::colours_data()
{
    QTest::addColumn<QString>("levels");
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("scale");
    const QString both = QStringLiteral("<ORANGE>10</ORANGE><RED>20</RED>");
    QTest::newRow("10: at the orange level") << both << 10 << DialCount::Green << 100;
    QTest::newRow("15: above orange") << both << 15 << DialCount::Orange << 100;
    QTest::newRow("25: above red") << both << 25 << DialCount::Red << 100;
    QTest::newRow("orange 0 is never orange") << "<ORANGE>0</ORANGE><RED>20</RED>" << 15 << DialCount::Green << 100;
    QTest::newRow("no red level") << "<ORANGE>10</ORANGE>" << 500 << DialCount::Orange << 500;
    QTest::newRow("150 on a scale of 100") << "<MAX>100</MAX>" << 150 << DialCount::Green << 150;
    QTest::newRow("scale of 40") << "<MAX>40</MAX>" << 12 << DialCount::Green << 40;
}

// Colour and ScaleMaximum both take the value, so the same settings can give a different colour or
// scale for another reading.
void tst_DialCount::colours()
{
    QFETCH(QString, levels);
    QFETCH(int, value);
    QFETCH(QColor, colour);
    QFETCH(int, scale);
    const DialCount d = dial(QStringLiteral("<DT>1</DT>") + levels);
    QCOMPARE(d.Colour(value), colour);
    QCOMPARE(d.ScaleMaximum(value), scale);
}

// "statements" is the size of DetailSQL. Types 10–13 build three statements, one each for
// complaints, incidents and insurance cases. Types 7, 8 and 14 build none and count 0. Without a
// period tag only today counts, which is why the deletion of 03/02 drops out. Votes and type 9
// ignore the period. WHO must be exactly "ALLUSERS", and a user name with a quote still counts its
// one view.
void tst_DialCount::counts_data()
{
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("statements"); // detail statements behind the count

    const QString week = QStringLiteral("<PVAL>7</PVAL><PDT>Days</PDT>");
    const QString all = QStringLiteral("<WHO>ALLUSERS</WHO>");
    QTest::newRow("1 viewed, own, 03/01-03/08") << "<DT>1</DT>" + week << "JSMITH" << 3 << 1;
    QTest::newRow("1 viewed, all users") << "<DT>1</DT>" + week + all << "JSMITH" << 5 << 1;
    QTest::newRow("1 viewed, a user with a quote") << "<DT>1</DT>" + week << "O'NEIL" << 1 << 1;
    QTest::newRow("1 WHO not exactly ALLUSERS") << "<DT>1</DT><WHO>allusers</WHO>" + week << "JSMITH" << 3 << 1;
    QTest::newRow("1 unit in lower case: today") << "<DT>1</DT><PVAL>7</PVAL><PDT>days</PDT>" + all << "JSMITH" << 1
                                                 << 1;
    QTest::newRow("2 inserted, every user") << "<DT>2</DT>" + week << "JSMITH" << 2 << 1;
    QTest::newRow("3 updated") << "<DT>3</DT>" + week << "JSMITH" << 1 << 1;
    QTest::newRow("4 deleted") << "<DT>4</DT>" + week << "JSMITH" << 1 << 1;
    QTest::newRow("4 deleted, today only") << "<DT>4</DT>" << "JSMITH" << 0 << 1;
    QTest::newRow("6 votes, own") << "<DT>6</DT>" << "JSMITH" << 1 << 1;
    QTest::newRow("6 votes, all, period ignored") << "<DT>6</DT>" + all << "JSMITH" << 3 << 1;
    QTest::newRow("7 nothing") << "<DT>7</DT>" + all << "JSMITH" << 0 << 0;
    QTest::newRow("8 nothing") << "<DT>8</DT>" + all << "JSMITH" << 0 << 0;
    QTest::newRow("9 audit rows") << "<DT>9</DT>" << "JSMITH" << 14 << 1;
    // Logged means TakenBy. JSMITH took C-1 and I-1 in the week, and S-2 falls after today.
    QTest::newRow("10 logged, own") << "<DT>10</DT>" + week << "JSMITH" << 2 << 3;
    QTest::newRow("10 logged, all") << "<DT>10</DT>" + week + all << "JSMITH" << 4 << 3;
    // JSMITH investigated C-3, I-1 and insurance case S-1 (through M_INSURANCE2). MBROWN
    // investigated only C-1.
    QTest::newRow("11 investigated, own") << "<DT>11</DT>" + week << "JSMITH" << 3 << 3;
    QTest::newRow("11 investigated, other user") << "<DT>11</DT>" + week << "MBROWN" << 1 << 3;
    QTest::newRow("11 investigated, all") << "<DT>11</DT>" + week + all << "JSMITH" << 4 << 3;
    // Of the CLOSEDPEND cases in the week, I-1 has JSMITH in charge and C-3 has MBROWN. C-2 is too
    // old.
    QTest::newRow("12 closed pending, own") << "<DT>12</DT>" + week << "JSMITH" << 1 << 3;
    QTest::newRow("12 closed pending, all") << "<DT>12</DT>" + week + all << "JSMITH" << 2 << 3;
    QTest::newRow("13 closed, own") << "<DT>13</DT>" + week << "JSMITH" << 1 << 3;
    QTest::newRow("13 closed, all") << "<DT>13</DT>" + week + all << "JSMITH" << 2 << 3;
    QTest::newRow("no type") << "<DT>14</DT>" + all << "JSMITH" << 0 << 0;
}

// GetValue fills DetailSQL as it counts. Reading those statements back must give one row per
// counted item, except type 9, whose detail is a single row holding the total.
void tst_DialCount::counts()
{
    QFETCH(QString, paramText);
    QFETCH(QString, user);
    QFETCH(int, value);
    QFETCH(int, statements);
    DialCount d = dial(paramText, user);
    QCOMPARE(d.GetValue(DataWrapper->Query(1)), value);
    QCOMPARE(d.DetailSQL.size(), statements);
    // The rows behind the count are the counted ones (type 9 lists its total).
    const Rows rows = DialCount::ReadDetails(DataWrapper->Query(1), d.DetailSQL);
    QCOMPARE(rows.size(), d.Settings.DialType == 9 ? 1 : value);
}

void tst_DialCount::shelfLife_data()
{
    QTest::addColumn<QString>("division");
    QTest::addColumn<bool>("divisionSwitch"); // ShelfLifeDivDep
    QTest::addColumn<int>("shelfNum");
    QTest::addColumn<int>("value");
    QTest::newRow("no DIV: empty division only") << "" << false << 5 << 1;
    QTest::newRow("one division") << "<DIV>QA1</DIV>" << false << 5 << 1;
    QTest::newRow("division with a quote") << "<DIV>O'P</DIV>" << false << 5 << 1;
    QTest::newRow("all divisions") << "<DIV>*ALL*</DIV>" << false << 5 << 3;
    QTest::newRow("all, due by today") << "<DIV>*ALL*</DIV>" << false << 0 << 2;
    QTest::newRow("divisions with shelf life") << "<DIV>*ALL*</DIV>" << true << 5 << 1;
    QTest::newRow("division without shelf life") << "<DIV>O'P</DIV>" << true << 5 << 0;
}

// ShelfNum and ShelfLifeDivDep are set on the counter directly, after parsing. A shelf-life count
// builds no detail statements.
void tst_DialCount::shelfLife()
{
    QFETCH(QString, division);
    QFETCH(bool, divisionSwitch);
    QFETCH(int, shelfNum);
    QFETCH(int, value);
    DialCount d = dial(QStringLiteral("<DT>5</DT>") + division);
    d.ShelfNum = shelfNum;
    d.ShelfLifeDivDep = divisionSwitch;
    QCOMPARE(d.GetValue(DataWrapper->Query(1)), value);
    QVERIFY(d.DetailSQL.isEmpty());
}

// Viewed rows join date and time with a space. Vote rows come once per open vote. Type 10 lists
// complaints, then incidents, then insurance cases, with name and surname joined. The second
// column of type 11 is the investigator, and that of type 13 is the official in charge (MBROWN for
// S-1).
void tst_DialCount::details_data()
{
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<Rows>("rows");
    const QString week = QStringLiteral("<PVAL>7</PVAL><PDT>Days</PDT>");
    QTest::newRow("1 viewed") << "<DT>1</DT>" + week
                              << Rows{{"JSMITH", "View Document", "QUA-2", "2024/03/01 09:00:00"},
                                      {"JSMITH", "View Document", "QUA-3", "2024/03/05 10:00:00"},
                                      {"JSMITH", "View Document", "QUA-4", "2024/03/08 17:30:00"}};
    QTest::newRow("6 votes") << "<DT>6</DT><WHO>ALLUSERS</WHO>"
                             << Rows{{"1", "JSMITH", "2024/03/02", "QUA-DOC-PRC-00001", "Control of documents"},
                                     {"1", "JSMITH", "2024/03/02", "QUA-DOC-PRC-00001", "Control of documents"},
                                     {"2", "MBROWN", "2024/03/04", "OPS-PRD-ASM-00001", "Assembly"}};
    QTest::newRow("9 total") << "<DT>9</DT>" << Rows{{"14"}};
    QTest::newRow("10 logged, three tables in turn")
        << "<DT>10</DT><WHO>ALLUSERS</WHO>" + week
        << Rows{{"C-1", "Ann Lee", "2024/03/02 10:00"}, {"C-3", "Cy Dee", "2024/03/08 16:45"},
                {"I-1", "Di Fox", "2024/03/01 07:15"}, {"S-1", "Ed Gum", "2024/03/05 12:00"}};
    QTest::newRow("11 investigated by one user")
        << "<DT>11</DT>" + week
        << Rows{{"C-3", "JSMITH", "Cy Dee", "2024/03/08 16:45"}, {"I-1", "JSMITH", "Di Fox", "2024/03/01 07:15"},
                {"S-1", "JSMITH", "Ed Gum", "2024/03/05 12:00"}};
    QTest::newRow("13 closed") << "<DT>13</DT><WHO>ALLUSERS</WHO>" + week
                               << Rows{{"C-1", "JSMITH", "Ann Lee", "2024/03/02 10:00"},
                                       {"S-1", "MBROWN", "Ed Gum", "2024/03/05 12:00"}};
}

// GetValue has to run first, because it is what fills DetailSQL. Each expected table has at least
// one row, which the rows.first() comparison relies on.
void tst_DialCount::details()
{
    QFETCH(QString, paramText);
    QFETCH(Rows, rows);
    DialCount d = dial(paramText);
    d.GetValue(DataWrapper->Query(1));
    QCOMPARE(DialCount::ReadDetails(DataWrapper->Query(1), d.DetailSQL), rows);
    // Each grid row fills the columns of the type's layout.
    QCOMPARE(DialCount::Layout(d.Settings.DialType).Headings.size(), rows.first().size());
}

// A database without the event module's tables: the counts that need them
// are 0, and the detail list ends at the first statement that fails.
void tst_DialCount::missingTables()
{
    // Without M_INSURANCE2 the whole investigated count fails to 0. Its detail reading still
    // returns the 3 rows of the first two statements, C-1, C-3 and I-1, before the insurance
    // statement fails. The logged count does not use that table and keeps its 4.
    m_db->exec(QStringLiteral("DROP TABLE M_INSURANCE2"));
    DialCount investigated = dial(QStringLiteral("<DT>11</DT><WHO>ALLUSERS</WHO><PVAL>7</PVAL><PDT>Days</PDT>"));
    QCOMPARE(investigated.GetValue(DataWrapper->Query(1)), 0);
    QCOMPARE(DialCount::ReadDetails(DataWrapper->Query(1), investigated.DetailSQL).size(), 3);
    DialCount logged = dial(QStringLiteral("<DT>10</DT><WHO>ALLUSERS</WHO><PVAL>7</PVAL><PDT>Days</PDT>"));
    QCOMPARE(logged.GetValue(DataWrapper->Query(1)), 4);

    // Now the first logged statement fails as well, so the count is 0 and the detail list stops
    // before reading anything.
    m_db->exec(QStringLiteral("DROP TABLE M_COMPLAINT"));
    QCOMPARE(logged.GetValue(DataWrapper->Query(1)), 0);
    QVERIFY(DialCount::ReadDetails(DataWrapper->Query(1), logged.DetailSQL).isEmpty());
    // The query still works after the failures.
    QCOMPARE(dial(QStringLiteral("<DT>9</DT>")).GetValue(DataWrapper->Query(1)), 14);
}

JUVA_TEST_MAIN(tst_DialCount)
#include "tst_DialCount.moc"
