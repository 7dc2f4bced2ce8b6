// The grids of the program show each heading and each cell whole: the text
// fits the width the style leaves it, and each row is as high as its text.
// Run on the demo database, with the rows Jane Smith sees there.
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>

#include "DemoTeamDesk.h"
#include "changerequests/TfrmDASEnq.h"
#include "changerequests/TfrmDrafts.h"
#include "core/CurrentUser.h"
#include "core/GridScheme.h"
#include "core/TAdvGridExt.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/GafFrames.h"
#include "gaf/TFrameCalendar.h"
#include "library/TfrmSrch.h"
#include "platform/MessageBox.h"
#include "printing/TfrmRControlDocs.h"
#include "support/DemoInstallation.h"
#include "support/GridTexts.h"
#include "support/JuvaTestMain.h"

namespace {

// A window as the user has it in front of him, and the grids to look at.
struct Shown
{
    std::unique_ptr<QWidget> window;
    QList<QTableView*> grids;
};
using Opener = std::function<Shown()>;

// Shows the window and lets it finish what it does once its rows are in.
void settle(QWidget* window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
}

// Picks an entry of a drop-down list as a click on it does.
void choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(box->objectName() + QLatin1Char(' ') + text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

Q_DECLARE_METATYPE(Opener)

class TestGridTexts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        QVERIFY(OpenDemoInstallation(m_dir.path()));
        LogOnAsDemoUser();
    }

    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        delete DataWrapper;
        DataWrapper = nullptr;
        delete IniSettings;
        IniSettings = nullptr;
    }

    void cleanup() { MessageBox::takeShown(); }

    void textsShownWhole_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::newRow("Control docs selection") << Opener([] {
            auto w = std::make_unique<TfrmRControlDocs>();
            settle(w.get());
            // The documents of a workflow, as a user chooses one.
            choose(w->cbDivision, QStringLiteral("Quality Management"));
            choose(w->cbDepartment, QStringLiteral("Document Control"));
            choose(w->cbWorkflow, QStringLiteral("Document Control Procedures"));
            QCoreApplication::processEvents();
            QList<QTableView*> grids{w->grUsers, w->grDocuments};
            return Shown{std::move(w), grids};
        });
        QTest::newRow("DAS Rejected") << Opener([] {
            auto w = std::make_unique<TfrmDraftRejects>();
            settle(w.get());
            QList<QTableView*> grids{w->grDAS};
            return Shown{std::move(w), grids};
        });
        QTest::newRow("DAS Draft Editting") << Opener([] {
            auto w = std::make_unique<TfrmDrafts>();
            settle(w.get());
            QList<QTableView*> grids{w->grDAS};
            return Shown{std::move(w), grids};
        });
        QTest::newRow("DAS Status Enquiry") << Opener([] {
            auto w = std::make_unique<TfrmDASEnq>();
            settle(w.get());
            QList<QTableView*> grids{w->DASGrid};
            return Shown{std::move(w), grids};
        });
        QTest::newRow("search for torque") << Opener([] {
            auto w = std::make_unique<TfrmSrch>();
            settle(w.get());
            w->rbFull->setChecked(true);
            w->dfText->setPlainText(QStringLiteral("torque"));
            w->fnOKClick();
            QCoreApplication::processEvents();
            QList<QTableView*> grids{w->pgFlow, w->pgProc, w->pgImage};
            return Shown{std::move(w), grids};
        });
        QTest::newRow("Team desk day calendar") << Opener([] {
            // The frame where the demo's Team desk places it.
            auto panel = std::make_unique<QWidget>();
            panel->resize(470, 280);
            GafFrameInputs in;
            in.Kind = TFrameCalendar::Kind;
            in.FrameTitle = QStringLiteral("My calendar");
            in.FlwKey = TeamDesk::Key;
            in.GafFlwKey = TeamDesk::Key;
            in.UserID = CurrentUserID;
            in.ParamText = QStringLiteral("OPENAS=DAY;");
            in.FrameWidth = 470;
            GafFrames::CreatorOf<TFrameCalendar>()(panel.get(), in);
            auto* frame = panel->findChild<TFrameCalendar*>();
            if (!frame)
                return Shown{std::move(panel), {}};
            settle(panel.get());
            return Shown{std::move(panel), {frame->ProfGrid1}};
        });
    }

    void textsShownWhole()
    {
        QFETCH(Opener, open);
        const Shown shown = open();
        QVERIFY(!shown.grids.isEmpty());
        for (const QTableView* grid : shown.grids) {
            const QAbstractItemModel* model = grid->model();
            QVERIFY2(model->rowCount() > 0, qPrintable(grid->objectName()));
            for (int column = 0; column < model->columnCount(); ++column) {
                if (grid->columnWidth(column) <= JCommon::StripWidth)
                    continue; // kept out of sight on purpose
                const QString heading = GridTexts::HeadingCut(grid, column);
                QVERIFY2(heading.isEmpty(), qPrintable(heading));
                for (int row = 0; row < model->rowCount(); ++row) {
                    const QString cell = GridTexts::CellCut(grid, row, column);
                    QVERIFY2(cell.isEmpty(), qPrintable(cell));
                }
            }
        }
    }
};

JUVA_TEST_MAIN(TestGridTexts)
#include "tst_gridtexts.moc"
