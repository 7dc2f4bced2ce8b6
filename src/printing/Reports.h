#pragma once

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "printing/ReportEngine.h"

class ScratchRun;
class TJUVAQuery;

// The fourteen reports of the Reports dialog: what each reads, the scratch
// rows it fills and the layout it previews. The windows (the list and the
// filter dialogs) only collect a Filters and hand it to Prepare.
namespace Reports {

enum Number {
    DasRequests = 0,
    NewDocuments,
    Review,
    DocumentStatus,
    AuditTrail,
    Unread,
    UnreadSummary,
    Revisions,
    UserCommittee,
    DasPerDocument,
    ControlledCopies,
    DocumentRegister,
    DasStatus,
    DasAssignment,
    Count
};

// The texts of the list, in report order.
QStringList ListTexts();

inline const QString ShelfOffMessage = QStringLiteral("Shelf Life is not Active. Cannot show this report.");
inline const QString AllDivisions = QStringLiteral("[All]");

// What the filter dialogs collected.
struct Filters
{
    QDate from; // Date Gates, whole days
    QDate to;
    QString dasStatus;
    QString division = AllDivisions; // Select Division: abbreviation or "[All]", and name
    QString divisionName;
    QString div; // Div/Dep/Wfl and Control docs: abbreviations, each may be empty
    QString dep;
    QString wfl;
    QString userId; // Control docs: a user, else a document, else the places
    QString fullKey;
    bool byCommittee = false; // Select: "Commitee" rather than "User"
};

// A period of whole days: the first day from 00:00:00, the last to 23:59:59.999.
QDateTime PeriodStart(const QDate& day);
QDateTime PeriodEnd(const QDate& day);

// The key pattern of reports 9 and 10: the division, "-" department, "-"
// workflow as far as they were chosen, then "%"; empty without a division.
QString KeyPattern(const QString& div, const QString& dep, const QString& wfl);

// The places a user may see in reports, as the structure tree shows them:
// divisions of the user's (J_USRDIV_V4, asterisk codes registered), and
// departments and workflows whose SecLvl is the user's level or above. Empty
// levels and keys in brackets ("[New Proc]") pass.
class Rights
{
public:
    static Rights Load(TJUVAQuery& query, const QString& userId, int secLvl);
    bool MayShowPlace(const QString& div, const QString& dep, const QString& wfl) const;
    // A document key: characters 1-3, 5-7 and 9-11 are its places.
    bool MayShowKey(const QString& fullKey) const;
    bool MayShowDivision(const QString& abbr) const;
    QString userId() const { return m_userId; }
    bool seesAllUsers() const { return m_secLvl == 1; }

private:
    QString m_userId;
    int m_secLvl = 0;
    QSet<QString> m_divisions;
    QSet<QString> m_departments;
    QSet<QString> m_workflows;
};

// A report ready to preview: its layout and its rows (read again at every
// painting and export; those of a scratch run were read when it was prepared).
struct Job
{
    int number = 0;
    QString caption;
    Report::Layout layout;
    Report::RowFeed rows;
    std::vector<Report::SaveFormat> formats;
};

// Fills the report's scratch rows (one transaction), reads them into the job
// and deletes them, and builds the job. A failure of the fill ends it with a
// DatabaseError naming the table; nothing is left in the scratch table.
std::unique_ptr<Job> Prepare(int number, const Filters& filters, const Rights& rights);

// The scratch fillers (reports 0, 2 and 3), by themselves for the tests.
void FillDasReportTable(ScratchRun& run, TJUVAQuery& source, const Filters& filters, const Rights& rights);
void FillReviewReportTable(ScratchRun& run, TJUVAQuery& source, const Filters& filters, const Rights& rights);
void FillStatusReportTable(ScratchRun& run, TJUVAQuery& source, const Filters& filters, const Rights& rights);

// Status texts of reports 0 and 3.
QString DasStatusText(int status, const QString& isDel);
QString DocumentStatusText(const QDate& shelf, int shelfNum, const QDate& today);

} // namespace Reports
