/*
 * Builds the landscape structure listing of a scratch run. Rows reads the run's lines into held
 * rows, Layout describes how the report engine prints them, and Preview joins the two under the
 * current heading. Rows marks each line with ShowDepartment and ShowWorkflow. The detail band
 * reads those marks to decide which headings to print and how tall the band grows. Lines are
 * grouped by Division, and each division starts a new page under its own header.
 */
#include "printing/TfrmQRstruc.h"

#include "core/Branding.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "core/data/ScratchRun.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

namespace TfrmQRstruc {

namespace {

using Report::Band;
using Report::BandCanvas;
using Report::BandContext;
using Report::Row;

const QString Sans = QStringLiteral("Liberation Sans");
const QString Yes = QStringLiteral("Y");
// The height of one printed line. The detail band stacks up to three of them.
constexpr double LineHeight = 16;

QFont plain()
{
    return Report::ReportFont(Sans, 8);
}

Band columnHeader()
{
    Band band;
    band.height = 20;
    band.paint = [](BandCanvas& canvas, const Row&, const BandContext&) {
        const QFont bold = Report::ReportFont(Sans, 8, true);
        // The x offsets match the detail band's columns, 80, 176, 256, 380 and 452, so each
        // caption stands over its values. Division at 8 lines up with the division header.
        const QList<std::pair<double, QString>> captions{
            {8, QStringLiteral("Division")},  {80, QStringLiteral("Department")}, {176, QStringLiteral("Workflow")},
            {256, QStringLiteral("Procedure")}, {380, QStringLiteral("Eff.Date")}, {452, QStringLiteral("Title")}};
        for (const auto& [x, caption] : captions)
            canvas.text(QRectF(x, 2, 120, 16), caption, bold);
        canvas.line(QPointF(0, 19), QPointF(canvas.width(), 19));
    };
    return band;
}

Band divisionHeader()
{
    Band band;
    band.height = 24;
    band.paint = [](BandCanvas& canvas, const Row&, const BandContext& c) {
        // c.group holds the value of the grouping column, which is the division here.
        canvas.text(QRectF(8, 4, canvas.width() - 8, 20), c.group, Report::ReportFont(Sans, 12));
    };
    return band;
}

// The department and workflow headings where they print, then the document.
Band detail()
{
    Band band;
    band.height = LineHeight;
    band.paint = [](BandCanvas& canvas, const Row& row, const BandContext&) {
        // y moves down one line for each heading printed, and the band's height follows it.
        // Example: a line that starts a new department prints the department at y 0, the workflow
        // at 16 and the document at 32, giving a height of 48. A line under the same workflow
        // prints only the document, at height 16.
        double y = 0;
        if (row.value(QStringLiteral("ShowDepartment")) == Yes) {
            canvas.text(QRectF(80, y, canvas.width() - 80, LineHeight), row.value(QStringLiteral("Department")), plain());
            y += LineHeight;
        }
        if (row.value(QStringLiteral("ShowWorkflow")) == Yes) {
            canvas.text(QRectF(176, y, canvas.width() - 176, LineHeight), row.value(QStringLiteral("Workflow")), plain());
            y += LineHeight;
        }
        const QFont italic = Report::ReportFont(Sans, 8, false, true);
        canvas.text(QRectF(256, y, 120, LineHeight), row.value(QStringLiteral("RefNo")), italic);
        canvas.text(QRectF(380, y, 70, LineHeight), row.value(QStringLiteral("EffDate")), italic);
        canvas.text(QRectF(452, y, canvas.width() - 452, LineHeight), row.value(QStringLiteral("Title")), italic);
        canvas.setHeight(y + LineHeight);
    };
    return band;
}

} // namespace

Report::Layout Layout(ReportLayouts::Heading heading)
{
    // heading is a copy, so these changes stay with this layout.
    heading.title = Title;
    heading.filterLine.clear();
    heading.datePoints = 12;
    Report::Layout layout;
    layout.page.orientation = QPageLayout::Landscape;
    layout.page.documentName = Title;
    layout.pageHeader = ReportLayouts::PageHeader(heading);
    layout.columnHeader = columnHeader();
    layout.groupColumn = QStringLiteral("Division");
    layout.groupOnNewPage = true;
    layout.groupHeader = divisionHeader();
    layout.detail = detail();
    layout.pageFooter = Report::PageNumberFooter();
    return layout;
}

Report::RowFeed Rows(const ScratchRun& run)
{
    // Built once and shared by every Row. Its order must match the order of values built below:
    // the six selected columns, then the two flags.
    static const auto names = std::make_shared<const QStringList>(
        QStringList{QStringLiteral("Division"), QStringLiteral("Department"), QStringLiteral("Workflow"),
                    QStringLiteral("RefNo"), QStringLiteral("Title"), QStringLiteral("EffDate"),
                    QStringLiteral("ShowDepartment"), QStringLiteral("ShowWorkflow")});
    return Report::HeldRows([&run](const Report::RowVisitor& visit) {
        // Query 1 is also used by the dialogs in this document, so any statement left open on it
        // is closed first.
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT Division,Department,Workflow,RefNo,Title,EffDate FROM %1 WHERE %2 "
                                    "ORDER BY SeqNo")
                         .arg(run.Table(), ScratchRun::Condition()));
        q.PrepareSQL();
        run.Bind(q);
        q.Execute();
        // Closes the query whenever the visitor exits, whether after the last row, on an early
        // stop or on an exception.
        struct Closer
        {
            TJUVAQuery& q;
            ~Closer() { q.CloseQuery(); }
        } closer{q};
        QString division, department, workflow;
        bool first = true;
        while (q.Fetch()) {
            const QString div = q.GetFieldString(1);
            const QString dep = q.GetFieldString(2);
            const QString wfl = q.GetFieldString(3);
            // Headings are decided by comparing each line with the one before it in SeqNo order.
            // Example: (A, Sales, W1), (A, Sales, W2), (A, HR, W1) prints department and workflow
            // on the first line, the workflow only on the second, and both on the third. A new
            // department always prints the workflow heading again.
            const bool showDepartment = first || div != division || dep != department;
            const bool showWorkflow = showDepartment || wfl != workflow;
            first = false;
            division = div;
            department = dep;
            workflow = wfl;
            const QStringList values{div, dep, wfl, q.GetFieldString(4), q.GetFieldString(5), q.GetFieldDateStr(6),
                                     showDepartment ? Yes : QString(), showWorkflow ? Yes : QString()};
            // When the visitor returns false, reading stops and the closer closes the query.
            if (!visit(Row(names, values)))
                return;
        }
    });
}

ReportLayouts::Heading CurrentHeading()
{
    ReportLayouts::Heading heading;
    // The branded heading of the reports that have none of their own.
    heading.heading = ReportLayouts::HeadingFor(-1, BrandingOn, BrandName, ProductTitleText);
    // The company is left empty when no parameters are loaded.
    heading.company = GlobalParms ? GlobalParms->Company : QString();
    heading.printed = Clock::now();
    return heading;
}

void Preview(QWidget* parent, const ScratchRun& run)
{
    Report::RowFeed rows;
    // Rows reads its lines straight away, so a statement error is caught here before any preview
    // window is made.
    try {
        rows = Rows(run);
    } catch (const DatabaseError& e) {
        MessageBox::error(parent, e.describe(QStringLiteral("The structure listing could not be prepared.")));
        return;
    }
    Report::Preview(parent, Title, Layout(CurrentHeading()), rows);
}

} // namespace TfrmQRstruc
