// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QSqlQuery>
#include <QTableWidget>
#include <QMutex>
#include <QThread>

#include "core/CurrentUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/FrequencyEditor.h"
#include "library/TfrmFreq.h"
#include "library/TfrmFreqDef.h"
#include "library/TfrmFreqType.h"
#include "platform/MessageBox.h"
#include "support/TestDatabase.h"

using FrequencyEditor::Definition;
using FrequencyEditor::MonthChoice;

// Registering Definition as a metatype lets roundTrip_data put it in a QTest column and roundTrip
// read it back with QFETCH.
Q_DECLARE_METATYPE(FrequencyEditor::Definition)

namespace {
// The apostrophe in the user ID makes any SQL that pastes the ID into its text, rather than
// binding it, fail in these tests.
const QString kUser = QStringLiteral("O'NEIL");
// The key's first three dash-separated parts, QA1, ABC and DEF, are the Div, Dep and Wfl values
// listCreatesOnce expects on the reminder the list creates for it.
const QString kKey = QStringLiteral("QA1-ABC-DEF-00001");

// Builds a yearly Definition from (month index, choice) pairs, where index 0 is January and 5 is
// June, as yearTestKept's queries show; months not listed keep the defaults of a fresh Definition.
Definition yearly(std::initializer_list<std::pair<int, MonthChoice>> months)
{
    Definition d;
    for (const auto& [m, c] : months) {
        d.useMonth[size_t(m)] = true;
        d.months[size_t(m)] = c;
    }
    return d;
}
} // namespace

class TestFrequencyEditor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;

    // Setup and teardown SQL goes straight through TestDatabase, bypassing the data layer that
    // count uses.
    void exec(const QString& sql, const QVariantList& values = {}) { m_db->exec(sql, values); }

    // Through the data layer, which spells the engine's reserved words (Div).
    int count(const QString& sql, const QVariantList& values = {})
    {
        // Query slot 3 of the global wrapper is closed first so a statement left open on it cannot
        // interfere. Values bind by 1-based position as strings, and -1 comes back when no row is
        // fetched, which no expected count matches.
        TJUVAQuery& q = DataWrapper->Query(3);
        q.CloseQuery();
        q.SetSQLText(sql);
        q.PrepareSQL();
        for (int i = 0; i < values.size(); ++i)
            q.SetParamString(i + 1, values[i].toString());
        q.Execute();
        const int n = q.Fetch() ? q.GetFieldString(1).toInt() : -1;
        q.CloseQuery();
        return n;
    }

    // Reads FreqDefined on connection 1 with a bound number; a missing row or failed query gives a
    // null QString, so a comparison with "Y" or "N" fails.
    QString defined(int freqNo)
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        q.prepare(QStringLiteral("SELECT FreqDefined FROM J_FREQUENCY_V4 WHERE FreqNo = ?"));
        q.addBindValue(freqNo);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }

    // Answers the type prompt with type when the list asks for it.
    static void answerTypePrompt(const QString& type)
    {
        // The zero timer fires only once events are processed, which happens while the prompt
        // opened by list.show() is up, so it must be armed before that call; an empty type leaves
        // the combo's current choice, which listCreatesOnce expects to be "Daily".
        QTimer::singleShot(0, [type] {
            QVERIFY(frmFreqType && frmFreqType->isVisible());
            if (!type.isEmpty())
                frmFreqType->ComboFreqType->setCurrentText(type);
            frmFreqType->accept();
        });
    }

    QStringList shownTexts()
    {
        QStringList texts;
        // takeShown drains the recorded boxes, so each call returns only what was shown since the
        // last call, cut to each text's first line.
        for (const MessageBox::Shown& s : MessageBox::takeShown())
            texts.append(s.text.section(QLatin1Char('\n'), 0, 0));
        return texts;
    }

private slots:
    void initTestCase()
    {
        // In test mode MessageBox records each box for takeShown and answers from setNextAnswer
        // instead of waiting on the user.
        MessageBox::setTestMode(true);
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        m_db->seedParameters();
        // GlobalParms is built after seedParameters so it reads the seeded parameters; the two
        // forms are created once and shared by every test, so each test leaves frmFreqDef hidden.
        GlobalParms = new CParm;
        frmFreqType = new TfrmFreqType;
        frmFreqDef = new TfrmFreqDef;
    }

    void init()
    {
        // Every test starts with the reminder table and all four rule tables empty, so no test
        // depends on another's rows or order.
        for (const char* table : {"J_FREQUENCY_V4", "J_FREQDAILY", "J_FREQWEEKLY", "J_FREQMONTHLY", "J_FREQYEARLY"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // Reminders are created and listed for CurrentUserID, which is why the inserted rows carry
        // kUser.
        CurrentUserID = kUser;
        MessageBox::takeShown();
    }

    void cleanupTestCase()
    {
        // The forms and parameters go before the database, and the globals are nulled so nothing
        // later can reach the freed objects.
        delete frmFreqType;
        delete frmFreqDef;
        frmFreqType = nullptr;
        frmFreqDef = nullptr;
        delete GlobalParms;
        GlobalParms = nullptr;
        m_db.reset();
    }

    // The list creates one reminder for the document, "Daily" unless the prompt
    // changes it, and none when the user has one for it.
    void listCreatesOnce()
    {
        // Reminder 4 is the user's but for another document, and 7 is this document's but another
        // user's, so neither stops the list from creating one; the highest number is 7.
        exec(QStringLiteral("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, Title, TheUserID, FreqType, FreqDefined) "
                            "VALUES (4, 'QA1-OLD-DEF-00001', 'Old', ?, 'Weekly', 'Y'), (7, ?, 'Theirs', 'OTHER', "
                            "'Daily', 'Y')"),
             {kUser, kKey});
        // A leftover rule row under number 8, the number the new reminder takes after 7, which the
        // create must remove.
        exec(QStringLiteral("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (8, 'Monday')"));
        TfrmFreq list;
        list.SetDocument(kKey, QStringLiteral("Procedure [Mark Brown]"));
        answerTypePrompt(QString());
        list.show();
        QTableWidget* grid = list.FreqGrid;
        // Two rows, reminder 4 and the created one at row 1, with column 0 hidden; columns 0 to 4
        // hold number, key, title, type and defined flag.
        QCOMPARE(grid->rowCount(), 2);
        QVERIFY(grid->isColumnHidden(0));
        QStringList created;
        for (int c = 0; c < 5; ++c)
            created << grid->item(1, c)->text();
        QCOMPARE(created, QStringList({"8", kKey, "Procedure [Mark Brown]", "Daily", "N"}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQUENCY_V4 WHERE FreqNo = 8 AND TheUserID = ? AND "
                                      "Div = 'QA1' AND Dep = 'ABC' AND Wfl = 'DEF' AND FreqDefined = 'N'"),
                       {kUser}),
                 1);
        // The rule row an earlier reminder 8 left behind is gone.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQDAILY")), 0);

        list.hide();
        // The user now has a reminder for the document, so no prompt opens and no row is added:
        // the table holds 4, 7 and 8.
        list.show(); // no prompt this time
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQUENCY_V4")), 3);

        // A chosen type; the prompt offers only the four names.
        exec(QStringLiteral("DELETE FROM J_FREQUENCY_V4 WHERE FreqNo = 8"));
        // With 8 gone the next show creates again, and a non-editable combo means only its listed
        // types can be answered.
        QCOMPARE(frmFreqType->ComboFreqType->isEditable(), false);
        answerTypePrompt(QStringLiteral("Yearly"));
        list.hide();
        list.show();
        QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("Yearly"));
        // Across the whole test no message box was shown.
        QCOMPARE(shownTexts(), QStringList());
    }

    // Saving and loading give back each group's controls.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Definition>("definition");
        QTest::addColumn<int>("rows");
        // Seven weekday flags with four set give four daily rule rows; the other types write one
        // row per definition, and yearly one per month used.
        Definition daily;
        daily.daily = {true, false, true, false, true, false, true};
        Definition weekly;
        weekly.weekly = 2;
        Definition week;
        week.monthly = {MonthChoice::Week, 4, 4, 1};
        Definition last;
        last.monthly = {MonthChoice::LastDay, 1, 0, 1};
        Definition first;
        first.monthly = {MonthChoice::FirstDay, 1, 0, 1};
        Definition date;
        date.monthly = {MonthChoice::DayOfMonth, 1, 0, 31};
        QTest::newRow("daily") << "Daily" << daily << 4;
        QTest::newRow("weekly") << "Weekly" << weekly << 1;
        QTest::newRow("monthly week") << "Monthly" << week << 1;
        QTest::newRow("monthly last") << "Monthly" << last << 1;
        QTest::newRow("monthly first") << "Monthly" << first << 1;
        QTest::newRow("monthly date") << "Monthly" << date << 1;
        QTest::newRow("yearly") << "Yearly"
                                << yearly({{0, {MonthChoice::FirstDay, 1, 0, 1}},
                                           {6, {MonthChoice::FirstDay, 1, 0, 1}},
                                           {9, {MonthChoice::Week, 1, 0, 1}},
                                           {11, {MonthChoice::DayOfMonth, 1, 0, 25}}})
                                << 4;
        // An empty daily definition writes no rows, and roundTrip then expects FreqDefined to be
        // "N".
        QTest::newRow("no day") << "Daily" << Definition() << 0;
    }

    void roundTrip()
    {
        QFETCH(QString, type);
        QFETCH(Definition, definition);
        QFETCH(int, rows);
        exec(QStringLiteral("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, TheUserID, FreqType, FreqDefined) VALUES "
                            "(3, ?, ?, ?, 'Y')"),
             {kKey, kUser, type});
        // A stale Sunday row for reminder 3; if saving kept it, the Definition read back by Load
        // would differ from the one saved.
        exec(QStringLiteral("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (3, 'Sunday')"));

        // Through the editor: the controls show the definition, "Save" stores it.
        frmFreqDef->LabelFreqNo->setText(QStringLiteral("3"));
        frmFreqDef->LabelFreqType->setText(type);
        frmFreqDef->show();
        // Only the group box named after the type is expected to be visible once the dialog shows.
        QVERIFY(frmFreqDef->findChild<QWidget*>(type + QStringLiteral("GroupBox"))->isVisibleTo(frmFreqDef));
        // Clearing first means the controls reflect only definition, and Definition() must read
        // back exactly what ShowDefinition set.
        frmFreqDef->ClearFrequencyControls();
        frmFreqDef->ShowDefinition(definition);
        QCOMPARE(frmFreqDef->Definition(), definition);
        // Save reports "Frequency Changed." and hides the dialog; FreqDefined becomes "Y" only
        // when at least one rule row was written.
        frmFreqDef->Button1Click();
        QCOMPARE(shownTexts(), QStringList{"Frequency Changed."});
        QVERIFY(!frmFreqDef->isVisible());
        QCOMPARE(defined(3), rows > 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        QCOMPARE(FrequencyEditor::RuleRowCount(type, definition), rows);

        // Showing again reloads the stored rules into the controls, and Load reads them without
        // the dialog; both must equal the saved definition.
        frmFreqDef->show();
        QCOMPARE(frmFreqDef->Definition(), definition);
        frmFreqDef->hide();
        QCOMPARE(FrequencyEditor::Load(3, type), definition);
    }

    // Controls by their names: a yearly "January" and "July" with the first day
    // writes two rows; the radio buttons of a page exclude one another.
    void yearlyByControlNames()
    {
        exec(QStringLiteral("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, TheUserID, FreqType, FreqDefined) VALUES "
                            "(1, ?, ?, 'Yearly', 'N')"),
             {kKey, kUser});
        frmFreqDef->LabelFreqNo->setText(QStringLiteral("1"));
        frmFreqDef->LabelFreqType->setText(QStringLiteral("Yearly"));
        frmFreqDef->show();
        // The yearly pages are indexed from 0 by month, so page 0 is January and page 6 is July.
        QCOMPARE(frmFreqDef->PageControlYealy->currentIndex(), 0);
        QCOMPARE(frmFreqDef->PageControlYealy->tabText(6), QStringLiteral("July"));
        // RadioJanMon2 and RadioJanFirst share January's page, so checking the second unchecks the
        // first; March's radio is set without its use box.
        for (const char* name : {"CheckUseJan", "RadioJanMon2", "RadioJanFirst", "CheckUseJul", "RadioJulFirst",
                                 "RadioMarSun4"}) // March is not used: its choice writes nothing
            frmFreqDef->findChild<QAbstractButton*>(QLatin1String(name))->setChecked(true);
        QVERIFY(!frmFreqDef->findChild<QAbstractButton*>(QStringLiteral("RadioJanMon2"))->isChecked());
        QVERIFY(frmFreqDef->findChild<QWidget*>(QStringLiteral("EditDec")));
        QVERIFY(frmFreqDef->findChild<QWidget*>(QStringLiteral("RadioMonthlySunday4")));
        frmFreqDef->Button1Click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQYEARLY WHERE FreqNo = 1 AND FirstDay = 'Y' AND "
                                      "TheMonth IN ('January', 'July')")),
                 2);
        // Only January and July rows exist, so the unused March choice wrote nothing.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQYEARLY")), 2);
        QCOMPARE(defined(1), QStringLiteral("Y"));
    }

    void textsWhole_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("group");
        QTest::newRow("daily") << "Daily" << "DailyGroupBox";
        QTest::newRow("weekly") << "Weekly" << "WeeklyGroupBox";
        QTest::newRow("monthly") << "Monthly" << "MonthlyGroupBox";
        QTest::newRow("yearly") << "Yearly" << "YearlyGroupBox";
    }

    // Every choice of the type shown, on each month page, shows its whole text.
    void textsWhole()
    {
        QFETCH(QString, type);
        QFETCH(QString, group);
        frmFreqDef->LabelFreqNo->setText(QStringLiteral("1"));
        frmFreqDef->LabelFreqType->setText(type);
        frmFreqDef->show();
        const auto* box = frmFreqDef->findChild<QWidget*>(group);
        // Only the yearly group has month pages; the other types are checked once on their single
        // group.
        const int pages = type == QLatin1String("Yearly") ? frmFreqDef->PageControlYealy->count() : 1;
        for (int page = 0; page < pages; ++page) {
            // Processing events after switching pages lets the new page lay out before buttons are
            // measured.
            frmFreqDef->PageControlYealy->setCurrentIndex(page);
            QApplication::processEvents();
            for (const QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
                // Hidden buttons and those without text have nothing to clip and are skipped.
                if (!b->isVisibleTo(frmFreqDef) || b->text().isEmpty())
                    continue;
                // A button narrower than its size hint, or one whose right edge lies past the
                // dialog's, would cut its text; the object name says which.
                QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
                QVERIFY2(b->mapTo(frmFreqDef, QPoint(b->width(), 0)).x() <= frmFreqDef->width(),
                         qPrintable(b->objectName()));
            }
        }
        frmFreqDef->hide();
    }

    // Saving keeps the year test stored for a month, else the first stored one.
    void yearTestKept()
    {
        // March stores year interval 2 from 2020 and June interval 3 from 2021; the save replaces
        // both rows.
        exec(QStringLiteral("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, TheUserID, FreqType, FreqDefined) VALUES "
                            "(2, ?, ?, 'Yearly', 'Y')"),
             {kKey, kUser});
        exec(QStringLiteral("INSERT INTO J_FREQYEARLY (FreqNo, FirstDay, TheMonth, UseYears, YearInterval, StartYear) "
                            "VALUES (2, 'Y', 'March', 'Y', 2, 2020), (2, 'Y', 'June', 'Y', 3, 2021)"));
        // January has no stored row, so it takes March's, the first one stored (2, 2020), while
        // June keeps its own (3, 2021); June's Week choice with 2 and 3 is stored as WeekNo 2 on
        // Thursday.
        FrequencyEditor::Save(2, QStringLiteral("Yearly"),
                              yearly({{0, {MonthChoice::LastDay, 1, 0, 1}}, {5, {MonthChoice::Week, 2, 3, 1}}}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQYEARLY WHERE TheMonth = 'January' AND LastDay = 'Y' "
                                      "AND UseYears = 'Y' AND YearInterval = 2 AND StartYear = 2020")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQYEARLY WHERE TheMonth = 'June' AND WeekNo = 2 AND "
                                      "TheWeekDay = 'Thursday' AND YearInterval = 3 AND StartYear = 2021")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQYEARLY")), 2);
    }

    // Deleting takes the rule rows along: the next reminder under that number starts clean.
    void deleteThenCreate()
    {
        // Saving weekly 0 writes one J_FREQWEEKLY row, so the delete below has rule rows to
        // remove.
        const int first = FrequencyEditor::CreateReminder(kKey, QStringLiteral("T"), QStringLiteral("Weekly"));
        Definition d;
        d.weekly = 0;
        FrequencyEditor::Save(first, QStringLiteral("Weekly"), d);

        TfrmFreq list;
        list.SetDocument(kKey, QStringLiteral("T"));
        list.show();
        QCOMPARE(list.FreqGrid->rowCount(), 1);
        // With no row chosen the delete does nothing and shows nothing: only two confirmations and
        // one deletion message are recorded below.
        list.Button2Click(); // no row chosen
        list.FreqGrid->setCurrentCell(0, 1);
        // Answering No keeps the reminder; the row is chosen again before the second try.
        MessageBox::setNextAnswer(MessageBox::No);
        list.Button2Click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQUENCY_V4")), 1);
        list.FreqGrid->setCurrentCell(0, 1);
        MessageBox::setNextAnswer(MessageBox::Yes);
        list.Button2Click();
        QCOMPARE(shownTexts(),
                 QStringList({"You are about to delete this frequency.  Are you sure?",
                              "You are about to delete this frequency.  Are you sure?", "Frequency Deleted."}));
        QCOMPARE(list.FreqGrid->rowCount(), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQWEEKLY")), 0);

        // With the table empty the new reminder gets the deleted one's number, and Load gives an
        // empty Definition, so no weekly row survived.
        const int second = FrequencyEditor::CreateReminder(kKey, QStringLiteral("T"), QStringLiteral("Weekly"));
        QCOMPARE(second, first);
        QCOMPARE(FrequencyEditor::Load(second, QStringLiteral("Weekly")), Definition());
    }

    // A type other than the four names saves nothing and says so.
    void unknownTypeSavesNothing()
    {
        exec(QStringLiteral("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, TheUserID, FreqType, FreqDefined) VALUES "
                            "(5, ?, ?, 'Hourly', 'N')"),
             {kKey, kUser});
        frmFreqDef->LabelFreqNo->setText(QStringLiteral("5"));
        frmFreqDef->LabelFreqType->setText(QStringLiteral("Hourly"));
        frmFreqDef->show();
        // An unknown type shows none of the four groups.
        for (const char* box : {"DailyGroupBox", "WeeklyGroupBox", "MonthlyGroupBox", "YearlyGroupBox"})
            QVERIFY(!frmFreqDef->findChild<QWidget*>(QLatin1String(box))->isVisibleTo(frmFreqDef));
        // Saving shows a single message that is not the success text, keeps the dialog open and
        // leaves FreqDefined at "N".
        frmFreqDef->Button1Click();
        const QStringList texts = shownTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.first() != QStringLiteral("Frequency Changed."));
        QVERIFY(frmFreqDef->isVisible());
        frmFreqDef->hide();
        QCOMPARE(defined(5), QStringLiteral("N"));
    }

    // A save that fails half way leaves the stored rules as they were.
    void failedSaveRollsBack()
    {
        exec(QStringLiteral("INSERT INTO J_FREQUENCY_V4 (FreqNo, RefNo, TheUserID, FreqType, FreqDefined) VALUES "
                            "(6, ?, ?, 'Daily', 'Y')"),
             {kKey, kUser});
        exec(QStringLiteral("INSERT INTO J_FREQDAILY (FreqNo, TheWeekDay) VALUES (6, 'Tuesday')"));
        // With the reminder table renamed, the save's statements on J_FREQUENCY_V4 fail; the table
        // is renamed back before any check so a failed check cannot leave it away for later tests.
        exec(QStringLiteral("ALTER TABLE J_FREQUENCY_V4 RENAME TO J_FREQUENCY_AWAY"));
        frmFreqDef->LabelFreqNo->setText(QStringLiteral("6"));
        frmFreqDef->LabelFreqType->setText(QStringLiteral("Daily"));
        frmFreqDef->show();
        // A checked day gives the save a rule row to write before it fails.
        frmFreqDef->CheckDaily[0]->setChecked(true);
        frmFreqDef->Button1Click();
        exec(QStringLiteral("ALTER TABLE J_FREQUENCY_AWAY RENAME TO J_FREQUENCY_V4"));
        // One error box, the dialog still open, and the single Tuesday row unchanged show that the
        // save's rule changes did not stay.
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, MessageBox::Error);
        QVERIFY(frmFreqDef->isVisible());
        frmFreqDef->hide();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQDAILY WHERE FreqNo = 6 AND TheWeekDay = 'Tuesday'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM J_FREQDAILY")), 1);
    }
    // Several clients creating reminders at once each get a number of their own.
    void concurrentCreates()
    {
        // Four clients each create ten reminders; 40 distinct numbers in both the returned lists
        // and the table mean none was handed out twice.
        constexpr int clients = 4, each = 10;
        QList<QList<int>> numbers(clients);
        QStringList errors;
        QMutex errorLock;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back(QThread::create([&, c] {
                try {
                    TJUVADataWrapper wrapper;
                    m_db->connect(wrapper);
                    for (int i = 0; i < each; ++i)
                        numbers[c] << FrequencyEditor::CreateReminder(wrapper.Query(1), QStringLiteral("USER%1").arg(c),
                                                                      kKey, QStringLiteral("Title"),
                                                                      QStringLiteral("Daily"));
                } catch (const DatabaseError& e) {
                    QMutexLocker lock(&errorLock);
                    errors << e.message();
                }
            }));
        for (auto& t : threads)
            t->start();
        QSet<int> all;
        for (int c = 0; c < clients; ++c) {
            // Each thread gets up to 120 seconds to finish before its numbers are merged.
            QVERIFY(threads[c]->wait(120000));
            all.unite(QSet<int>(numbers[c].cbegin(), numbers[c].cend()));
        }
        QCOMPARE(errors, QStringList());
        QCOMPARE(all.size(), clients * each);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT FreqNo) FROM J_FREQUENCY_V4")), clients * each);
    }
};

QTEST_MAIN(TestFrequencyEditor)
#include "tst_frequencyeditor.moc"
