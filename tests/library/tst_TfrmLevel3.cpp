#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include "Level3Fixture.h"
#include "library/TfrmLevel3.h"
#include "platform/MessageBox.h"

using namespace Level3Fixture;

namespace {
const QByteArray rtf = QByteArrayLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}} Procedure text\\par}");

QStringList visiblePages(const TfrmLevel3& w)
{
    QStringList pages;
    for (int i = 0; i < w.PageControl1->count(); ++i) {
        if (w.PageControl1->isTabVisible(i))
            pages.append(w.PageControl1->tabText(i));
    }
    return pages;
}
} // namespace

class TestTfrmLevel3 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheDocumentWithItsButtons();
    void refusedLoadShowsNothingOfThePreviousDocument();
    void reloadsWhenAnotherWindowOfTheProgramGivesBackTheFocus();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestTfrmLevel3::initTestCase()
{
    MessageBox::setTestMode(true);
    m_db = std::make_unique<TestDatabase>();
}

void TestTfrmLevel3::init()
{
    setUp(*m_db, {{QStringLiteral("EmailSecLvl"), 5}});
    emptyTables(*m_db);
    insertStructure(5, 5);
    MessageBox::takeShown();
}

void TestTfrmLevel3::cleanup()
{
    CurrentDocKey.clear();
}

void TestTfrmLevel3::showsTheDocumentWithItsButtons()
{
    insertDocument(1, QStringLiteral("RTF"), rtf);
    insertCentral(QStringLiteral("J_IMB"), {{QStringLiteral("ImKey"), keyFor(1)}, {QStringLiteral("ImName"), QStringLiteral("Plan")}});
    CurrentDocKey = keyFor(1) + QStringLiteral("   ");
    TfrmLevel3 w;
    w.FormActivate();
    QCOMPARE(CurrentDocKey, keyFor(1));
    QCOMPARE(w.windowTitle(), QStringLiteral("JUVA Level 3: Procedural Data   This RefNo: ") + keyFor(1));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("dfTitle"))->text(), QStringLiteral("Document 1"));
    QCOMPARE(visiblePages(w), QStringList{QStringLiteral("RTF")});
    QVERIFY(w.findChild<QToolButton*>(QStringLiteral("PrintButton"))->isEnabled());
    QVERIFY(w.findChild<QToolButton*>(QStringLiteral("EmailButton"))->isEnabled());
    QVERIFY(w.findChild<QToolButton*>(QStringLiteral("PrintAsPDFButton"))->isEnabled());
    QVERIFY(!w.findChild<QToolButton*>(QStringLiteral("DASButton"))->isHidden());
    QVERIFY(!w.findChild<QToolButton*>(QStringLiteral("DASInfoButton"))->isEnabled());
    QVERIFY(w.findChild<QToolButton*>(QStringLiteral("sbFormsOnline"))->isHidden());
    auto* attach = w.findChild<QComboBox*>(QStringLiteral("Attach1"));
    QVERIFY(attach->isEnabled());
    QCOMPARE(attach->count(), 1);
    QCOMPARE(attach->itemText(0), QStringLiteral("Plan"));
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestTfrmLevel3::refusedLoadShowsNothingOfThePreviousDocument()
{
    insertDocument(1, QStringLiteral("RTF"), rtf);
    insertCentral(QStringLiteral("J_IMB"), {{QStringLiteral("ImKey"), keyFor(1)}, {QStringLiteral("ImName"), QStringLiteral("Plan")}});
    CurrentDocKey = keyFor(1);
    TfrmLevel3 w;
    w.FormActivate();
    QCOMPARE(auditRows(), 1);

    CurrentDocKey = keyFor(2);
    w.FormActivate();
    const auto shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, MessageBox::Error);
    QCOMPARE(shown.first().text, QStringLiteral("Fatal error retrieving J_PROC_V4 record"));
    QVERIFY(w.dfTitle->text().isEmpty());
    QVERIFY(visiblePages(w).isEmpty());
    QVERIFY(w.RichViewEditL3->document()->isEmpty());
    QVERIFY(!w.PrintButton->isEnabled());
    QVERIFY(!w.EmailButton->isEnabled());
    QVERIFY(!w.Attach1->isEnabled());
    QCOMPARE(w.Attach1->count(), 0);
    QCOMPARE(auditRows(), 1);
}

void TestTfrmLevel3::reloadsWhenAnotherWindowOfTheProgramGivesBackTheFocus()
{
    insertDocument(1, QStringLiteral("RTF"), rtf);
    CurrentDocKey = keyFor(1);
    TfrmLevel3 w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(auditRows(), 1);

    auto returnFrom = [&](QWidget* other) {
        other->show();
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other));
        other->hide();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    };

    TfrmJBase detail;
    returnFrom(&detail);
    QCOMPARE(auditRows(), 2);

    // A platform dialog (here a plain one, as a message box) is no return.
    QDialog box;
    returnFrom(&box);
    QCOMPARE(auditRows(), 2);

    // The activation after the viewer's own print is skipped once.
    w.SkipNextActivate = true;
    returnFrom(&detail);
    QCOMPARE(auditRows(), 2);
    QVERIFY(!w.SkipNextActivate);
    returnFrom(&detail);
    QCOMPARE(auditRows(), 3);

    // Each showing starts with a load, whichever window was active before.
    w.hide();
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(auditRows(), 4);
}

QTEST_MAIN(TestTfrmLevel3)
#include "tst_TfrmLevel3.moc"
