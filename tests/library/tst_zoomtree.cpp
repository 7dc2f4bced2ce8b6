// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QToolButton>
#include <QTreeWidget>

#include "core/CurrentUser.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/TfrmZoom.h"
#include "library/ZoomTree.h"
#include "platform/MessageBox.h"
#include "support/TestDatabase.h"

namespace {

// Builds one string per node and appends " +" when HasChildren is set, so a single comparison
// checks both the label and whether the node can expand. For example, a node with Text
// "Production" and HasChildren true yields "Production +".
QStringList texts(const QList<ZoomNode>& nodes)
{
    QStringList out;
    for (const ZoomNode& n : nodes)
        out.append(n.Text + (n.HasChildren ? QStringLiteral(" +") : QString()));
    return out;
}

// Reads column 0 of the direct children only, in tree order. Grandchildren are never included.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out.append(item->child(i)->text(0));
    return out;
}

// Returns the first direct child whose column-0 text matches exactly, or nullptr. Callers
// dereference the result at once, so the label must exist under that item.
QTreeWidgetItem* child(QTreeWidgetItem* item, const QString& text)
{
    for (int i = 0; i < item->childCount(); ++i) {
        if (item->child(i)->text(0) == text)
            return item->child(i);
    }
    return nullptr;
}

// Opens Production and its department Assembly, whose workflows it answers.
QTreeWidgetItem* expandAssembly(TfrmZoom& zoom)
{
    // Production must be expanded first. Until then it holds only the "Horse" placeholder, so
    // Assembly could not be found beneath it.
    QTreeWidgetItem* production = child(zoom.TreeView1->topLevelItem(0), QStringLiteral("Production"));
    production->setExpanded(true);
    QTreeWidgetItem* assembly = child(production, QStringLiteral("Assembly"));
    assembly->setExpanded(true);
    return assembly;
}

} // namespace

// All tests share one database that initTestCase seeds once. init resets the user, the security
// level and the captured messages before each test, so every test starts as U1 at level 5.
class TestZoomTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void userWithoutDivisions();
    void divisionFilters();
    void securityLevelBoundary_data();
    void securityLevelBoundary();
    void workflowsOfTheirOwnBranch();
    void allDocumentsDeleted();
    void documentsInKeyOrder();
    void gafTitleAndDocumentExistence();
    void windowShowsDivisionsCollapsed();
    void expandingFillsOneLevel();
    void failedExpansionLeavesNoPlaceholder_data();
    void failedExpansionLeavesNoPlaceholder();
    void workflowWithoutGaf();
    void workflowWithGafGoesThroughRelay();
    void exitMaximisesGafsAndClears_data();
    void exitMaximisesGafsAndClears();

private:
    // The key must have the form "DDD-DDD-DDD-NNNNN", because addDoc takes the division,
    // department and workflow by fixed character positions.
    void addDoc(const QString& key, int refNo, const QString& title, const QString& deleted);
    std::unique_ptr<TestDatabase> m_db;
    // Installed as the global MessageHandler. It records each relayed message in m_sent so tests
    // can assert on what was sent.
    TJreadMessageHandler m_relay;
    // Each entry is the code and the text of one relayed message, in the order they arrived.
    QList<std::pair<int, QString>> m_sent;
};

void TestZoomTree::addDoc(const QString& key, int refNo, const QString& title, const QString& deleted)
{
    // The key is split by position. For "PRD-ASM-GEN-00002", left(3) gives "PRD", mid(4,3) gives
    // "ASM" and mid(8,3) gives "GEN". PrcKey becomes "PRDASMGEN", which is the same form as the
    // FlwKey of the GAF row seeded below.
    m_db->exec(QStringLiteral("INSERT INTO J_PROC_V4 (PrcKey, RefNo, Title, Deleted, Div, Dep, Wfl, FullKey) "
                              "VALUES (?,?,?,?,?,?,?,?)"),
               {key.left(3) + key.mid(4, 3) + key.mid(8, 3), refNo, title, deleted, key.left(3), key.mid(4, 3),
                key.mid(8, 3), key});
}

void TestZoomTree::initTestCase()
{
    // In test mode message boxes are recorded instead of shown modally. takeShown and lastText
    // read the recorded messages back later.
    MessageBox::setTestMode(true);
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    // Parameters are seeded before CParm is constructed, and the load is then checked. Naming LIB
    // as the librarian division is what makes divisionFilters expect "Library" to be absent.
    m_db->seedParameters({{QStringLiteral("Librarian_DIV"), QStringLiteral("LIB")}});
    GlobalParms = new CParm;
    QVERIFY(!GlobalParms->LoadFailed);
    // Registering "*C*" as an asterisk value is what keeps "Client Division" in the list. "*X*"
    // has no such entry and is left out.
    GlobalParms->AsteriskValues.AddValue(QStringLiteral("*C*"), QStringLiteral("Client"));

    const QList<QVariantList> divisions = {{QStringLiteral("PRD"), QStringLiteral("Production")},
                                           {QStringLiteral("QUA"), QStringLiteral("Quality")},
                                           {QStringLiteral("LIB"), QStringLiteral("Library")},
                                           {QStringLiteral("*C*"), QStringLiteral("Client Division")},
                                           {QStringLiteral("*X*"), QStringLiteral("Unregistered Division")},
                                           {QStringLiteral("EMP"), QStringLiteral("Empty Division")},
                                           {QStringLiteral("OTH"), QStringLiteral("Other Users Division")}};
    for (const QVariantList& d : divisions) {
        m_db->exec(QStringLiteral("INSERT INTO J_DIV (Abbr, Division, ShelfLife) VALUES (?,?,'N')"), d);
        // The user link stores the full division name, d.at(1), not the abbreviation. Every
        // division except OTH is linked to U1, so OTH never appears for this user.
        if (d.at(0) != QLatin1String("OTH"))
            m_db->exec(QStringLiteral("INSERT INTO J_USRDIV_V4 (TheUserID, Division) VALUES ('U1', ?)"), {d.at(1)});
    }
    // The columns are Div, Abbr, Department, SecLvl and SeqNo. A department shows only when its
    // SecLvl is at least the user's level. At level 5 that gives Assembly (5) and Welding (9), but
    // not Paint (4). Hidden (1) is never visible at level 5, so Empty Division has no children.
    const QList<QVariantList> departments = {{QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("Assembly"), 5, 1},
                                             {QStringLiteral("PRD"), QStringLiteral("PNT"), QStringLiteral("Paint"), 4, 2},
                                             {QStringLiteral("PRD"), QStringLiteral("WEL"), QStringLiteral("Welding"), 9, 3},
                                             {QStringLiteral("QUA"), QStringLiteral("ASM"), QStringLiteral("Audit"), 9, 1},
                                             {QStringLiteral("EMP"), QStringLiteral("HID"), QStringLiteral("Hidden"), 1, 1},
                                             {QStringLiteral("*C*"), QStringLiteral("CLI"), QStringLiteral("Clients"), 9, 1}};
    for (const QVariantList& d : departments)
        m_db->exec(QStringLiteral("INSERT INTO J_DEPT (Div, Abbr, Department, SecLvl, SeqNo) VALUES (?,?,?,?,?)"), d);
    // Workflows are listed in SeqNo order: Safety (1), General (2), Old Procedures (3). Restricted
    // has SecLvl 4, so it shows only when the user's level is 4 or lower.
    const QList<QVariantList> workflows = {
        {QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("GEN"), QStringLiteral("General"), 5, 2},
        {QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("SAF"), QStringLiteral("Safety"), 5, 1},
        {QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("OLD"), QStringLiteral("Old Procedures"), 5, 3},
        {QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("SEC"), QStringLiteral("Restricted"), 4, 4},
        {QStringLiteral("QUA"), QStringLiteral("ASM"), QStringLiteral("INT"), QStringLiteral("Internal Audits"), 9, 1}};
    for (const QVariantList& w : workflows)
        m_db->exec(QStringLiteral("INSERT INTO J_WFL (Div, Dep, Abbr, Workflow, SecLvl, SeqNo) VALUES (?,?,?,?,?,?)"), w);

    // The documents are inserted out of key order (00002 first) so documentsInKeyOrder proves
    // sorting. 00003 is marked deleted, and both OLD documents are deleted, which leaves that
    // workflow without children.
    addDoc(QStringLiteral("PRD-ASM-GEN-00002"), 2, QStringLiteral("Torque settings"), QStringLiteral("N"));
    addDoc(QStringLiteral("PRD-ASM-GEN-00001"), 1, QStringLiteral("Line start-up"), QStringLiteral("N"));
    addDoc(QStringLiteral("PRD-ASM-GEN-00003"), 3, QStringLiteral("Withdrawn"), QStringLiteral("Y"));
    addDoc(QStringLiteral("PRD-ASM-OLD-00001"), 1, QStringLiteral("Old one"), QStringLiteral("Y"));
    addDoc(QStringLiteral("PRD-ASM-OLD-00002"), 2, QStringLiteral("Old two"), QStringLiteral("Y"));
    addDoc(QStringLiteral("QUA-ASM-INT-00001"), 1, QStringLiteral("Audit plan"), QStringLiteral("N"));
    // Only GEN gets a GAF row, keyed "PRDASMGEN". Safety, which would be "PRDASMSAF", has none,
    // and workflowWithoutGaf relies on that.
    m_db->exec(QStringLiteral("INSERT INTO J_FLOW_V4 (FlwKey, TheImage, Title, Div, Dep, Wfl) VALUES (?,?,?,?,?,?)"),
               {QStringLiteral("PRDASMGEN"), QStringLiteral("gen.png"), QStringLiteral("General assembly"),
                QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("GEN")});

    // The default relay handler ignores the widget and index arguments and records only the code
    // and the text.
    m_relay.OnMessage = [this](QWidget*, quint8 code, QWidget*, int, QString& text) { m_sent.append({code, text}); };
    MessageHandler = &m_relay;
}

void TestZoomTree::cleanupTestCase()
{
    // The global handler is cleared so it no longer points at m_relay. GlobalParms is deleted
    // before the database is reset.
    MessageHandler = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    m_db.reset();
}

void TestZoomTree::init()
{
    CurrentUserID = QStringLiteral("U1");
    CurrentSecLvl = 5;
    // Clearing m_sent and the recorded message boxes makes the counts asserted later apply to the
    // current test alone.
    m_sent.clear();
    MessageBox::takeShown();
}

void TestZoomTree::userWithoutDivisions()
{
    // NOBODY has no J_USRDIV_V4 rows. The window still shows its root item, just with no children
    // under it.
    QVERIFY(ZoomTree(QStringLiteral("NOBODY"), 1).Divisions().isEmpty());

    CurrentUserID = QStringLiteral("NOBODY");
    TfrmZoom zoom;
    zoom.show();
    QCOMPARE(zoom.TreeView1->topLevelItemCount(), 1);
    QCOMPARE(zoom.TreeView1->topLevelItem(0)->text(0), QStringLiteral("Level1 (Zoom View)"));
    QCOMPARE(zoom.TreeView1->topLevelItem(0)->childCount(), 0);
}

void TestZoomTree::divisionFilters()
{
    // Ordered by abbreviation; the librarian division and the unregistered
    // asterisk code are left out, the registered one is listed; a division
    // whose departments the user cannot see has no children.
    QCOMPARE(texts(ZoomTree(QStringLiteral("U1"), 5).Divisions()),
             QStringList({QStringLiteral("Client Division +"), QStringLiteral("Empty Division"),
                          QStringLiteral("Production +"), QStringLiteral("Quality +")}));
}

void TestZoomTree::securityLevelBoundary_data()
{
    QTest::addColumn<int>("userLevel");
    QTest::addColumn<QStringList>("departments");
    QTest::addColumn<QStringList>("workflows");
    // At level 5 Paint (SecLvl 4) and Restricted (SecLvl 4) drop out. General carries " +" because
    // it has live documents, while Old Procedures has only deleted ones.
    QTest::newRow("level 5") << 5 << QStringList({QStringLiteral("Assembly +"), QStringLiteral("Welding")})
                             << QStringList({QStringLiteral("Safety"), QStringLiteral("General +"),
                                             QStringLiteral("Old Procedures")});
    // At level 4 every PRD department and every ASM workflow qualifies. Their SeqNo order still
    // holds.
    QTest::newRow("level 4") << 4
                             << QStringList({QStringLiteral("Assembly +"), QStringLiteral("Paint"), QStringLiteral("Welding")})
                             << QStringList({QStringLiteral("Safety"), QStringLiteral("General +"),
                                             QStringLiteral("Old Procedures"), QStringLiteral("Restricted")});
    // At level 6 only Welding (9) qualifies. Assembly's workflows (SecLvl 5 and 4) are all hidden,
    // so that list is empty.
    QTest::newRow("level 6") << 6 << QStringList({QStringLiteral("Welding")}) << QStringList();
}

void TestZoomTree::securityLevelBoundary()
{
    QFETCH(int, userLevel);
    QFETCH(QStringList, departments);
    QFETCH(QStringList, workflows);
    const ZoomTree tree(QStringLiteral("U1"), userLevel);
    QCOMPARE(texts(tree.Departments(QStringLiteral("PRD"))), departments);
    QCOMPARE(texts(tree.Workflows(QStringLiteral("PRD"), QStringLiteral("ASM"))), workflows);
}

void TestZoomTree::workflowsOfTheirOwnBranch()
{
    // Both divisions have a department "ASM": each lists its own workflows.
    const ZoomTree tree(QStringLiteral("U1"), 5);
    QCOMPARE(texts(tree.Workflows(QStringLiteral("QUA"), QStringLiteral("ASM"))),
             QStringList({QStringLiteral("Internal Audits +")}));
}

void TestZoomTree::allDocumentsDeleted()
{
    const ZoomTree tree(QStringLiteral("U1"), 5);
    const QList<ZoomNode> workflows = tree.Workflows(QStringLiteral("PRD"), QStringLiteral("ASM"));
    // Index 2 is Old Procedures because of its SeqNo of 3. It has no children even though two
    // documents are stored under it, because both are deleted.
    QCOMPARE(workflows.at(2).Text, QStringLiteral("Old Procedures"));
    QVERIFY(!workflows.at(2).HasChildren);
    QVERIFY(tree.Documents(QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("OLD")).isEmpty());
}

void TestZoomTree::documentsInKeyOrder()
{
    const QList<ZoomNode> docs =
        ZoomTree(QStringLiteral("U1"), 5).Documents(QStringLiteral("PRD"), QStringLiteral("ASM"), QStringLiteral("GEN"));
    // Each document label is the full key, four spaces, then the title. Neither label has " +", so
    // documents are leaves.
    QCOMPARE(texts(docs), QStringList({QStringLiteral("PRD-ASM-GEN-00001    Line start-up"),
                                       QStringLiteral("PRD-ASM-GEN-00002    Torque settings")}));
    QCOMPARE(docs.at(0).Key, QStringLiteral("PRD-ASM-GEN-00001"));
}

void TestZoomTree::gafTitleAndDocumentExistence()
{
    QCOMPARE(ZoomTree::GafTitle(QStringLiteral("PRDASMGEN")), QStringLiteral("General assembly"));
    // A flow key with no J_FLOW_V4 row yields an empty string rather than an error.
    QCOMPARE(ZoomTree::GafTitle(QStringLiteral("PRDASMSAF")), QString());
    QVERIFY(ZoomTree::DocumentExists(QStringLiteral("PRD-ASM-GEN-00001")));
    QVERIFY(!ZoomTree::DocumentExists(QStringLiteral("PRD-ASM-GEN-00009")));
}

void TestZoomTree::windowShowsDivisionsCollapsed()
{
    TfrmZoom zoom;
    zoom.show();
    // ZoomOpen is set while the window is shown, and reject clears it again at the end of this
    // test.
    QVERIFY(ZoomOpen);
    QTreeWidgetItem* root = zoom.TreeView1->topLevelItem(0);
    QVERIFY(root->isExpanded());
    QCOMPARE(childTexts(root), QStringList({QStringLiteral("Client Division"), QStringLiteral("Empty Division"),
                                            QStringLiteral("Production"), QStringLiteral("Quality")}));
    QTreeWidgetItem* production = child(root, QStringLiteral("Production"));
    QVERIFY(!production->isExpanded());
    // A collapsed division holds a single "Horse" placeholder, and that placeholder carries its
    // own "More Horse" child.
    QCOMPARE(childTexts(production), QStringList({QStringLiteral("Horse")}));
    QCOMPARE(childTexts(production->child(0)), QStringList({QStringLiteral("More Horse")}));
    // A node whose HasChildren is false gets no placeholder, so it shows no expansion arrow.
    QCOMPARE(child(root, QStringLiteral("Empty Division"))->childCount(), 0);
    zoom.reject();
    QVERIFY(!ZoomOpen);
}

void TestZoomTree::expandingFillsOneLevel()
{
    TfrmZoom zoom;
    zoom.show();
    QTreeWidgetItem* root = zoom.TreeView1->topLevelItem(0);
    QTreeWidgetItem* production = child(root, QStringLiteral("Production"));
    QTreeWidgetItem* quality = child(root, QStringLiteral("Quality"));
    // Expanding an item replaces its placeholder with one level of real children. Each child that
    // has children of its own receives a fresh "Horse" placeholder, which the check on Assembly
    // below confirms.
    production->setExpanded(true);
    quality->setExpanded(true);
    QCOMPARE(childTexts(production), QStringList({QStringLiteral("Assembly"), QStringLiteral("Welding")}));
    QTreeWidgetItem* assembly = child(production, QStringLiteral("Assembly"));
    QCOMPARE(childTexts(assembly), QStringList({QStringLiteral("Horse")}));
    assembly->setExpanded(true);
    QCOMPARE(childTexts(assembly),
             QStringList({QStringLiteral("Safety"), QStringLiteral("General"), QStringLiteral("Old Procedures")}));
    QCOMPARE(child(assembly, QStringLiteral("Old Procedures"))->childCount(), 0);
    QTreeWidgetItem* general = child(assembly, QStringLiteral("General"));
    general->setExpanded(true);
    QCOMPARE(childTexts(general), QStringList({QStringLiteral("PRD-ASM-GEN-00001    Line start-up"),
                                               QStringLiteral("PRD-ASM-GEN-00002    Torque settings")}));
    // Counting the root as 0, the levels run division 1, department 2, workflow 3, so a document
    // sits at level 4.
    QCOMPARE(TfrmZoom::Level(general->child(0)), 4);

    // Shown again: rebuilt with every branch collapsed.
    zoom.FormActivate();
    root = zoom.TreeView1->topLevelItem(0);
    QVERIFY(!child(root, QStringLiteral("Production"))->isExpanded());
    QCOMPARE(childTexts(child(root, QStringLiteral("Production"))), QStringList({QStringLiteral("Horse")}));
}

void TestZoomTree::failedExpansionLeavesNoPlaceholder_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("table"); // unreadable while the last node of the path expands
    // Each row renames the table read at the level of the last node in the path. Departments come
    // from J_DEPT, workflows from J_WFL and documents from J_PROC_V4.
    QTest::newRow("division") << QStringList{"Production"} << "J_DEPT";
    QTest::newRow("department") << QStringList{"Production", "Assembly"} << "J_WFL";
    QTest::newRow("workflow") << QStringList{"Production", "Assembly", "General"} << "J_PROC_V4";
}

void TestZoomTree::failedExpansionLeavesNoPlaceholder()
{
    QFETCH(QStringList, path);
    QFETCH(QString, table);
    TfrmZoom zoom;
    zoom.show();
    QTreeWidgetItem* node = zoom.TreeView1->topLevelItem(0);
    // Every node on the path except the last is expanded. The last one keeps its placeholder, so
    // the failing expansion is the only query made against the renamed table.
    for (const QString& text : path.mid(0, path.size() - 1)) {
        node = child(node, text);
        node->setExpanded(true);
    }
    node = child(node, path.last());
    QCOMPARE(childTexts(node), QStringList({QStringLiteral("Horse")}));
    // This drops any message boxes left from opening the window, so the count checked below covers
    // only the failed expansion.
    MessageBox::takeShown();
    m_db->exec(QStringLiteral("ALTER TABLE %1 RENAME TO AWAY_TABLE").arg(table));
    node->setExpanded(true);
    // The table is renamed back before any comparison. A failed QCOMPARE returns early, and later
    // tests share this database, so they would otherwise find the table missing.
    m_db->exec(QStringLiteral("ALTER TABLE AWAY_TABLE RENAME TO %1").arg(table));
    // The placeholder is removed even though the query failed, and exactly one message with text
    // is shown.
    QCOMPARE(node->childCount(), 0);
    const auto shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(!shown.first().text.isEmpty());
}

void TestZoomTree::workflowWithoutGaf()
{
    TfrmZoom zoom;
    zoom.show();
    QTreeWidgetItem* assembly = expandAssembly(zoom);
    // The signal is emitted directly rather than simulating a mouse double-click. Safety has no
    // GAF row, so a message box is shown and nothing goes through the relay. CurrentGafKey is
    // still set to division, department and workflow joined together.
    emit zoom.TreeView1->itemDoubleClicked(child(assembly, QStringLiteral("Safety")), 0);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("No GAF exists for this workflow"));
    QVERIFY(m_sent.isEmpty());
    QVERIFY(!(zoom.windowState() & Qt::WindowMinimized));
    QCOMPARE(CurrentGafKey, QStringLiteral("PRDASMSAF"));
}

void TestZoomTree::workflowWithGafGoesThroughRelay()
{
    TfrmZoom zoom;
    zoom.show();
    QTreeWidgetItem* assembly = expandAssembly(zoom);
    QWidget* caller = nullptr;
    // This temporary handler also checks the sender and index arguments, and it captures the
    // caller form for comparison.
    m_relay.OnMessage = [&](QWidget* sender, quint8 code, QWidget* callerForm, int index, QString& text) {
        QCOMPARE(sender, &zoom);
        QCOMPARE(index, -1);
        caller = callerForm;
        m_sent.append({code, text});
    };
    emit zoom.TreeView1->itemDoubleClicked(child(assembly, QStringLiteral("General")), 0);
    // The default handler is restored before comparing. The temporary lambda captures zoom and
    // caller by reference, and both die when this test returns.
    m_relay.OnMessage = [this](QWidget*, quint8 code, QWidget*, int, QString& text) { m_sent.append({code, text}); };
    // Exactly one message is relayed, with code 15 and the workflow's GAF key as its text.
    QCOMPARE(m_sent, (QList<std::pair<int, QString>>{{15, QStringLiteral("PRDASMGEN")}}));
    QCOMPARE(caller, &zoom);
    // The command handler steps the tree aside once the GAF is shown; the
    // tree does not minimise itself.
    QVERIFY(zoom.isVisible() && !zoom.isMinimized());
}

using CloseTree = std::function<void(TfrmZoom&)>;
// Q_DECLARE_METATYPE is needed so a std::function can be used as a QTest data column.
Q_DECLARE_METATYPE(CloseTree)

// However the tree is closed, the GAF windows that made way for it come back.
void TestZoomTree::exitMaximisesGafsAndClears_data()
{
    QTest::addColumn<CloseTree>("closeTree");
    // Each row closes the window in a different way: the Close Me button, Escape on the tree, and
    // a plain close() as from the title bar.
    QTest::newRow("Close Me") << CloseTree([](TfrmZoom& zoom) { zoom.CloseMe->click(); });
    QTest::newRow("Esc") << CloseTree([](TfrmZoom& zoom) { QTest::keyClick(zoom.TreeView1, Qt::Key_Escape); });
    QTest::newRow("title bar") << CloseTree([](TfrmZoom& zoom) { zoom.close(); });
}

void TestZoomTree::exitMaximisesGafsAndClears()
{
    QFETCH(CloseTree, closeTree);
    TfrmZoom zoom;
    zoom.show();
    // The window must be exposed before the key click or close is delivered, so every row acts on
    // a window that is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(&zoom));
    closeTree(zoom);
    // Each closing path must relay exactly one message, with code 6 and empty text, and leave the
    // window hidden with ZoomOpen cleared.
    QCOMPARE(m_sent, (QList<std::pair<int, QString>>{{6, QString()}}));
    QVERIFY(!zoom.isVisible());
    QVERIFY(!ZoomOpen);
}

// QTEST_MAIN supplies main and the application object. The moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestZoomTree)
#include "tst_zoomtree.moc"
