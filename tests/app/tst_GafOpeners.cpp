// A GAF opened from a window that runs modally is a window of its own: a click
// on one of its hot spots acts while the window that opened it is still open,
// and once that window closes nothing it made wait stays disabled. Run on the
// demo database with the main window's GAF command handling.
#include <QtTest>

#include <QStandardItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <QTableWidget>

#include "SeedData.h"
#include "app/TfrmJread.h"
#include "core/CurrentUser.h"
#include "core/TAdvGridExt.h"
#include "core/ModalWindow.h"
#include "core/PendingWork.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/TGAFFlowData.h"
#include "gaf/TfrmGAF.h"
#include "gaf/TfrmLibrarianGAF.h"
#include "library/Level3Document.h"
#include "library/TfrmFrequencyDisplay.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmSrch.h"
#include "library/TfrmUnrd.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"
#include "support/DemoInstallation.h"
#include "support/JuvaTestMain.h"
#include "support/ModalScript.h"

using Opener = std::function<QDialog*()>;
// Opens the GAF from the opener, and runs whileOpen while the window that
// opened it is still up.
using Trigger = std::function<void(QDialog& opener, const std::function<void()>& whileOpen)>;
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Trigger)

namespace {

const QString GafKey = QStringLiteral("QUADOCPRC");

// The next viewer that runs over the opener: its title is kept, and it is closed.
void closeNextViewer(QString* title, QWidget* opener)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, title, opener] {
        auto* viewer = qobject_cast<TfrmLevel3*>(ModalWindow::Active());
        if (!viewer || viewer == opener || !viewer->isActiveWindow())
            return;
        poll->deleteLater();
        *title = viewer->dfTitle->text();
        viewer->close();
    });
    poll->start(10);
}

TfrmGAF* shownGaf(const QString& key)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* gaf = qobject_cast<TfrmGAF*>(w);
        if (gaf && gaf->isVisible() && gaf->FlwKey.trimmed() == key)
            return gaf;
    }
    return nullptr;
}

// A hot spot of the GAF that opens a document.
QWidget* documentHotSpot(TfrmGAF& gaf)
{
    for (QWidget* w : gaf.findChildren<QWidget*>()) {
        const QVariant position = w->property("gafPosition");
        if (!position.isValid() || !gaf.Objects)
            continue;
        const TGAFFlowData* object = gaf.Objects->Find(position.toInt());
        if (object && object->ElementKind() == GafKind::HotSpotDocument && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

class TestGafOpeners : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmJread> m_main;

    void exec(const QString& sql)
    {
        TJUVAQuery& q = DataWrapper->Query(1);
        SeedData::exec(q, sql);
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        QVERIFY(OpenDemoInstallation(m_dir.path()));
        // A reminder of the week view and a librarian project that name the GAF.
        exec(QStringLiteral("UPDATE J_FREQUENCY_V4 SET RefNo = 'QUADOCPRC' WHERE FreqNo = (SELECT MIN(FreqNo) FROM "
                            "J_FREQUENCY_V4 WHERE TheUserID = 'JSMITH' AND FreqDefined = 'Y')"));
        exec(QStringLiteral("INSERT INTO J_LBR_PROJECTS (ProjectID, ProjectName, CreatedByUser, ParentID) VALUES "
                            "('AAA1', 'AAA Quality pages', 'JSMITH', '')"));
        exec(QStringLiteral("UPDATE J_FLOW_V4 SET LibUser = 'AAA1' WHERE FlwKey = 'QUADOCPRC'"));
        exec(QStringLiteral("UPDATE J_PARM SET ActivateUserPublic = 'Y'"));
        GlobalParms = new CParm;
        WeekTable = TWeekTable::For(QDate::currentDate());
        CurrentUserID = QStringLiteral("JSMITH");
        StatusUserID = CurrentUserID;
        CurrentSecLvl = 3;
        QVERIFY(WorkFolder::create({m_dir.path()}));
        // The main window relays the GAF commands and makes the GAF windows.
        m_main = std::make_unique<TfrmJread>();
        m_main->FirstActivation = false;
        m_main->show();
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    void cleanupTestCase()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmGAF*>(w))
                w->close();
        m_main.reset();
    }

    void gafTakesClicksWhileItsOpenerRuns_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<Trigger>("openGaf");
        QTest::newRow("viewer GAF link") << Opener([] {
            CurrentDocKey = QStringLiteral("QUA-DOC-PRC-00001");
            return new TfrmLevel3;
        }) << Trigger([](QDialog& opener, const std::function<void()>& whileOpen) {
            static_cast<TfrmLevel3&>(opener).RichViewEditL3Jump(QStringLiteral("***GAF***Quality overview"));
            whileOpen();
        });
        QTest::newRow("search GAF row") << Opener([] { return new TfrmSrch; })
                                        << Trigger([](QDialog& opener, const std::function<void()>& whileOpen) {
            auto& search = static_cast<TfrmSrch&>(opener);
            search.dfText->setPlainText(QStringLiteral("Document Control"));
            search.fnOKClick();
            for (int row = 0; row < search.pgFlow->model()->rowCount(); ++row) {
                if (search.pgFlow->Cell(row, 0).trimmed() == GafKey)
                    search.pgFlowClick(row);
            }
            whileOpen();
        });
        const auto weekViewRow = [](QDialog& opener, const std::function<void()>& whileOpen) {
            auto& week = static_cast<TfrmFrequencyDisplay&>(opener);
            for (int row = 0; row < week.ProfGrid1->rowCount(); ++row) {
                if (week.ProfGrid1->item(row, 1)->text().trimmed() == GafKey) {
                    week.ProfGrid1SelectCell(row);
                    week.ProfGrid1DblClick();
                }
            }
            whileOpen();
        };
        QTest::newRow("week-view GAF row") << Opener([] { return new TfrmFrequencyDisplay; }) << Trigger(weekViewRow);
        QTest::newRow("librarian page") << Opener([] { return new TfrmLibrarianGAF; })
                                        << Trigger([](QDialog& opener, const std::function<void()>& whileOpen) {
            auto& librarian = static_cast<TfrmLibrarianGAF&>(opener);
            librarian.ProjectGridSelectCell(0);
            librarian.ProjectGridDblClick();
            whileOpen();
        });
        // The dashboard opens the week view, which opens the GAF.
        QTest::newRow("dashboard") << Opener([] { return new TfrmUnrd; })
                                   << Trigger([weekViewRow](QDialog& opener, const std::function<void()>& whileOpen) {
            frmFrequencyDisplay = new TfrmFrequencyDisplay;
            whenActive(frmFrequencyDisplay, [weekViewRow, whileOpen] {
                weekViewRow(*frmFrequencyDisplay, whileOpen);
                frmFrequencyDisplay->close();
            });
            static_cast<TfrmUnrd&>(opener).ShowFrequencies();
        });
    }

    void gafTakesClicksWhileItsOpenerRuns()
    {
        QFETCH(Opener, open);
        QFETCH(Trigger, openGaf);
        std::unique_ptr<QDialog> opener(open());
        QString viewed;
        bool openerWasOpen = false;
        bool gafUsable = false;
        const auto checkGaf = [&] {
            TfrmGAF* gaf = shownGaf(GafKey);
            QVERIFY2(gaf, "no GAF window came up");
            QVERIFY(QTest::qWaitForWindowExposed(gaf));
            openerWasOpen = opener->isVisible();
            // A window that Qt's modality blocks can be neither activated nor clicked.
            gaf->activateWindow();
            gafUsable = gaf->isEnabled() && QTest::qWaitForWindowActive(gaf, 1000);
            QWidget* spot = documentHotSpot(*gaf);
            QVERIFY(spot);
            closeNextViewer(&viewed, opener.get());
            // Through the window, as the desktop delivers a click.
            QTest::mouseClick(gaf->windowHandle(), Qt::LeftButton, {}, spot->mapTo(gaf, QPoint(5, 5)));
            gaf->close();
        };
        whenActive(opener.get(), [&] {
            openGaf(*opener, checkGaf);
            opener->close();
        });
        ModalWindow::Run(*opener);
        QVERIFY(openerWasOpen);
        QVERIFY(gafUsable);
        QVERIFY2(!viewed.isEmpty(), "the hot spot opened no document");
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QTRY_VERIFY(m_main->isActiveWindow());
        delete frmFrequencyDisplay;
        frmFrequencyDisplay = nullptr;
    }
};

JUVA_TEST_MAIN(TestGafOpeners)
#include "tst_GafOpeners.moc"
