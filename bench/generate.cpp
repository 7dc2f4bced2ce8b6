// juva-bench-generate: builds a large database for the benchmarks from the
// project's schema, on a SQLite file and/or a database of a MariaDB server
// (which it drops and creates again).
//   juva-bench-generate [--sqlite FILE] [--mariadb HOST:PORT --database NAME [--user USER]]
//       [--divisions N] [--departments N] [--workflows N] [--documents N]
//       [--largest-workflow N] [--users N] [--unread N] [--audit N]
//       [--committees N] [--votes N] [--acknowledgements N] [--reminders N]
//       [--min-document-kb N] [--max-document-kb N]
// Rows go through the program's data-access layer, many rows per statement and
// many statements per transaction. Documents share a small set of distinct
// contents (rich text, spreadsheets, drawings), so that the run takes minutes.
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>

#include <stdexcept>

#include "BenchDatabase.h"
#include "BenchLayout.h"
#include "DemoDocuments.h"
#include "SchemaLoader.h"
#include "SeedData.h"
#include "core/data/DataMod.h"

using namespace BenchLayout;

namespace {

QTextStream& err()
{
    // A single stream on stderr carries every progress line and error message; callers flush after
    // each block so that the text appears while long steps are still running.
    static QTextStream stream(stderr);
    return stream;
}

// Collects rows of one table and writes them as multi-row INSERT statements,
// committing every so many rows or bytes.
class RowBatch
{
public:
    // For columns a and b of table T, the head is "INSERT INTO T (a,b) VALUES " and the row marks
    // are "(?,?)". The 30 columns of J_PROC_V4 allow 8 rows per statement, and 2 columns allow
    // 120.
    RowBatch(TJUVAQuery& query, const QString& table, const QStringList& columns)
        : m_query(query)
        , m_head(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(','))))
        , m_rowMarks(QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))
                     + QLatin1Char(')'))
        // SQLite numbers named parameters ("?" becomes ":FIELDn" in the data
        // layer) by a linear search while it parses, so a statement's cost
        // grows with the square of its parameters: a few hundred is fastest.
        , m_maxRows(std::max(1, 240 / int(columns.size())))
    {
    }
    ~RowBatch()
    {
        // A batch that is destroyed without finish, for example while an exception unwinds,
        // discards whatever was written since the last commit. Batches on the same query share the
        // connection's single transaction.
        if (m_query.DBConnection->InTransaction())
            m_query.DBConnection->Rollback();
    }

    void add(const QVariantList& row, qint64 bytes = 0)
    {
        // Because the transaction belongs to the connection, a second batch that is used alongside
        // the first joins the transaction already open.
        if (!m_query.DBConnection->InTransaction())
            m_query.DBConnection->StartTransaction();
        // bytes is the caller's size of the row's payload; document rows pass their content size,
        // so that the 16 MB limit below can take effect.
        m_values += row;
        ++m_rows;
        m_bytes += bytes;
        // Statements stay well below the server's packet limit (64 MB).
        if (m_rows == m_maxRows || m_bytes >= 16 * 1024 * 1024)
            flush();
    }

    void finish()
    {
        // finish must be called for the rows to stay: it writes the remainder and commits it.
        flush();
        m_query.DBConnection->Commit();
    }

private:
    void flush()
    {
        // A batch that is empty writes no statement, although finish still commits.
        if (m_rows == 0)
            return;
        // Three pending rows of "(?,?)" become "VALUES (?,?),(?,?),(?,?)", bound to the six values
        // collected in order.
        QStringList marks(m_rows, m_rowMarks);
        SeedData::exec(m_query, m_head + marks.join(QLatin1Char(',')), m_values);
        m_rowsSinceCommit += m_rows;
        m_bytesSinceCommit += m_bytes;
        m_values.clear();
        m_rows = 0;
        m_bytes = 0;
        // Committing every 100,000 rows or 256 MB keeps each transaction bounded; the next add
        // opens a new one.
        if (m_rowsSinceCommit >= 100000 || m_bytesSinceCommit >= 256 * 1024 * 1024) {
            m_query.DBConnection->Commit();
            m_rowsSinceCommit = 0;
            m_bytesSinceCommit = 0;
        }
    }

    TJUVAQuery& m_query;
    const QString m_head;
    const QString m_rowMarks;
    const int m_maxRows;
    QVariantList m_values;
    // m_rows and m_bytes cover only the rows waiting in m_values; the two SinceCommit counters
    // cover the statements already sent in the open transaction.
    int m_rows = 0;
    qint64 m_bytes = 0;
    int m_rowsSinceCommit = 0;
    qint64 m_bytesSinceCommit = 0;
};

// One distinct document content, shared by every document row that uses it.
struct DocumentContent
{
    QByteArray data;
    QString fileType;
    // The weight is a relative frequency for the random pick in documents(), not a probability;
    // the weights need not add up to anything in particular.
    double weight = 0;
};

// The section headings that every rich-text document is built from.
const QStringList Sections = {QStringLiteral("Purpose"), QStringLiteral("Scope"), QStringLiteral("Responsibilities"),
                              QStringLiteral("Procedure"), QStringLiteral("Records")};

DocumentContent richText(int kb, double weight)
{
    // The size argument is the KB count converted to bytes; the file type goes into TheFileType
    // and into the document title.
    return {DemoDocuments::procedureRtf(QStringLiteral("Procedure of %1 KB").arg(kb), Sections, kb * 1024),
            QStringLiteral("RTF"), weight};
}

DocumentContent spreadsheet(int rows, double weight)
{
    return {DemoDocuments::registerXlsx(QStringLiteral("Register of %1 rows").arg(rows), rows, 8), QStringLiteral("XLS"),
            weight};
}

DocumentContent drawing(int holes, double weight)
{
    return {DemoDocuments::plateDxf(QStringLiteral("Plate with %1 holes").arg(holes), holes), QStringLiteral("DWG"),
            weight};
}

// Mostly small documents, as in a real library: rich text from the smallest
// size up, a share of it large; spreadsheets and drawings of two sizes each.
QList<DocumentContent> contentCatalogue(const Sizes& sizes)
{
    struct Step
    {
        int kb;
        double weight;
    };
    // Each step is a size in KB with its weight. With min 10 and max 100, the rich-text entries
    // are 10, 20, 50 and 100 KB, weighted 40, 20, 10 and 5.
    const Step steps[] = {{10, 40}, {20, 20}, {50, 10}, {100, 5}, {200, 2}, {500, 1}, {1024, 0.5}, {5120, 0.1}};
    QList<DocumentContent> list;
    for (const Step& s : steps) {
        if (s.kb >= sizes.minDocumentKb && s.kb <= sizes.maxDocumentKb)
            list << richText(s.kb, s.weight);
    }
    // When no step falls inside the range, for example min 30 and max 40, a single rich text of
    // the minimum size is used instead, with weight 40.
    if (list.isEmpty())
        list << richText(sizes.minDocumentKb, 40);
    // The spreadsheets and drawings are added whatever the size limits are.
    list << spreadsheet(100, 8) << spreadsheet(1000, 2) << drawing(20, 8) << drawing(200, 2);
    return list;
}

// Writes the tables in a fixed order. Later steps read what earlier ones collected: document keys
// and titles, the reader IDs with the bench user last, and the fixed shelf dates. It also counts
// the rows whose number it cannot know in advance, so that verify can check them.
class Generator
{
public:
    Generator(const Sizes& sizes, TJUVAQuery& query)
        : m_sizes(sizes)
        , m_query(query)
    {
    }

    void run()
    {
        // The order matters: unread, audit and pendingWork read m_keys, m_titles and m_readers,
        // which are filled by users and documents.
        step(QStringLiteral("parameters"), [this] { parameters(); });
        step(QStringLiteral("structure"), [this] { structure(); });
        step(QStringLiteral("users"), [this] { users(); });
        step(QStringLiteral("documents"), [this] { documents(); });
        step(QStringLiteral("unread rows"), [this] { unread(); });
        step(QStringLiteral("audit rows"), [this] { audit(); });
        step(QStringLiteral("GAF screens"), [this] { gafs(); });
        step(QStringLiteral("pending work"), [this] { pendingWork(); });
    }

    // MariaDB plans by statistics that it samples while rows arrive and
    // recomputes later; a server in use has them computed. Analysing every
    // table measures the program on such a server. (SQLite keeps statistics
    // only when asked, and a database the program makes has none.)
    void analyse()
    {
        step(QStringLiteral("analyse"), [this] {
            // The query comes from information_schema, which only the server side has, so main
            // calls this for MariaDB targets only.
            m_query.CloseQuery();
            m_query.SetSQLText(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                              "DATABASE() ORDER BY TABLE_NAME"));
            m_query.PrepareSQL();
            m_query.Execute();
            QStringList tables;
            while (m_query.Fetch())
                tables << QLatin1Char('`') + m_query.GetFieldString(1) + QLatin1Char('`');
            m_query.CloseQuery();
            // All tables, back-quoted, are analysed in a single ANALYZE TABLE statement.
            SeedData::exec(m_query, QStringLiteral("ANALYZE TABLE ") + tables.join(QStringLiteral(", ")));
        });
    }

    // Counts the rows of every table written; false when one differs.
    bool verify()
    {
        // Counts taken from Sizes are exact by construction. The others come from counters kept
        // while writing, because those steps trim or skip rows, for example when there are fewer
        // documents than unread rows. Tables such as J_USRDIV_V4, J_DAS_V4 and the reminder detail
        // tables are not checked.
        const QList<QPair<QString, int>> expected = {
            {QStringLiteral("J_DIV"), m_sizes.divisions},       {QStringLiteral("J_DEPT"), m_sizes.departments},
            {QStringLiteral("J_WFL"), m_sizes.workflows},       {QStringLiteral("J_PROC_V4"), m_sizes.documents},
            {QStringLiteral("J_USER_V4"), m_sizes.users},       {QStringLiteral("J_LATEST_V4"), m_unreadRows},
            {QStringLiteral("J_SYSTEM_AUDIT"), m_sizes.audit},  {QStringLiteral("J_PARM"), 1},
            {QStringLiteral("J_FLOW_V4"), m_sizes.workflows},   {QStringLiteral("J_FLDATA_V4"), m_gafObjects},
            {QStringLiteral("J_COMM"), m_sizes.committees},     {QStringLiteral("J_USRCOM_V4"), m_committeeMembers},
            {QStringLiteral("J_DASCHK_V4"), m_sizes.votes},     {QStringLiteral("J_USER_EXPIRY"), m_acknowledgements},
            {QStringLiteral("J_FREQUENCY_V4"), m_sizes.reminders}};
        bool ok = true;
        for (const auto& [table, count] : expected) {
            m_query.CloseQuery();
            m_query.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM ") + table);
            m_query.PrepareSQL();
            m_query.Execute();
            // -1 stands for a count that returned no row, so it never matches an expected count.
            const int found = m_query.Fetch() ? m_query.GetFieldInteger(1) : -1;
            m_query.CloseQuery();
            err() << "  " << table << ": " << found << " rows";
            if (found != count)
                err() << " (expected " << count << ")";
            err() << "\n";
            // A mismatch does not stop the loop, so every table's count is still printed.
            ok = ok && found == count;
        }
        err().flush();
        return ok;
    }

private:
    template <typename F>
    void step(const QString& name, F work)
    {
        // Only work that finishes is timed and printed; an exception passes straight through
        // without a line.
        QElapsedTimer timer;
        timer.start();
        work();
        err() << "  " << name << ": " << timer.elapsed() / 1000.0 << " s\n";
        err().flush();
    }

    void parameters()
    {
        // One parameter row and one module row with every flag set to 'N'; verify expects exactly
        // one J_PARM row.
        SeedData::insertParameters(m_query, {{QStringLiteral("Company"), QStringLiteral("Benchmark Company")}});
        SeedData::exec(m_query, QStringLiteral("INSERT INTO M_MODULE_V4 (EVENTMANAGER,LIBRARIAN,CALLCENTRE,TRAINING,"
                                               "BADGING,MQXCLIENT) VALUES ('N','N','N','N','N','N')"));
    }

    void structure()
    {
        RowBatch divisions(m_query, QStringLiteral("J_DIV"),
                           {QStringLiteral("Abbr"), QStringLiteral("Division"), QStringLiteral("ShelfLife")});
        for (int d = 0; d < m_sizes.divisions; ++d)
            divisions.add({divisionAbbr(d), divisionName(d), QStringLiteral("N")});
        divisions.finish();

        RowBatch departments(m_query, QStringLiteral("J_DEPT"),
                             {QStringLiteral("Div"), QStringLiteral("Abbr"), QStringLiteral("Department"),
                              QStringLiteral("SecLvl"), QStringLiteral("SeqNo")});
        // SeqNo numbers the departments within a division: with 4 divisions, department 9 gets 9 /
        // 4 + 1 = 3.
        for (int p = 0; p < m_sizes.departments; ++p)
            departments.add({divisionAbbr(divisionOfDepartment(m_sizes, p)), departmentAbbr(m_sizes, p),
                             departmentName(p), 10, p / m_sizes.divisions + 1});
        departments.finish();

        RowBatch workflows(m_query, QStringLiteral("J_WFL"),
                           {QStringLiteral("Div"), QStringLiteral("Dep"), QStringLiteral("Abbr"),
                            QStringLiteral("Workflow"), QStringLiteral("SecLvl"), QStringLiteral("SeqNo")});
        // The workflows are numbered the same way within their department, by w / departments + 1.
        for (int w = 0; w < m_sizes.workflows; ++w) {
            const int p = departmentOfWorkflow(m_sizes, w);
            workflows.add({divisionAbbr(divisionOfDepartment(m_sizes, p)), departmentAbbr(m_sizes, p),
                           workflowAbbr(m_sizes, w), workflowName(w), 10, w / m_sizes.departments + 1});
        }
        workflows.finish();
    }

    // The bench user and users - 1 others, each in three divisions; the bench
    // user in every division.
    void users()
    {
        RowBatch users(m_query, QStringLiteral("J_USER_V4"),
                       {QStringLiteral("TheUserID"), QStringLiteral("ThePassword"), QStringLiteral("DisplayName"),
                        QStringLiteral("SecLvl"), QStringLiteral("Email"), QStringLiteral("AUTOLOGON"),
                        QStringLiteral("UserNetworkID"), QStringLiteral("LogFlowKey"), QStringLiteral("RemoteUser"),
                        QStringLiteral("JobTitle")});
        RowBatch memberships(m_query, QStringLiteral("J_USRDIV_V4"),
                             {QStringLiteral("TheUserID"), QStringLiteral("Division")});
        for (int u = 0; u < m_sizes.users; ++u) {
            // The bench user is the last index, so it is m_readers.last(), which pendingWork
            // relies on.
            const bool bench = u == m_sizes.users - 1;
            const QString id = bench ? BenchUser : userId(u);
            m_readers << id;
            // Other users get password "PW<u>" and a security level from 1 to 9 cycling with u;
            // the bench user gets its own password and level 1.
            users.add({id, bench ? BenchPassword : QStringLiteral("PW%1").arg(u), QStringLiteral("User %1").arg(id),
                       bench ? 1 : 1 + u % 9, id.toLower() + QStringLiteral("@example.com"), QStringLiteral("N"), id,
                       QString(), QStringLiteral("N"), QStringLiteral("Employee")});
            QList<int> divisions;
            if (bench) {
                for (int d = 0; d < m_sizes.divisions; ++d)
                    divisions << d;
            } else {
                // Three consecutive divisions starting at u, with repeats skipped: with 2
                // divisions, user 5 gets (5,6,7) % 2 = 1, 0, 1, which is divisions {1, 0}.
                for (int k = 0; k < 3; ++k) {
                    const int d = (u + k) % m_sizes.divisions;
                    if (!divisions.contains(d))
                        divisions << d;
                }
            }
            for (int d : divisions)
                memberships.add({id, divisionName(d)});
        }
        users.finish();
        memberships.finish();
    }

    // The largest workflow first, then the other documents spread evenly over
    // the other workflows; within a workflow the reference numbers run from 1.
    void documents()
    {
        const QList<DocumentContent> catalogue = contentCatalogue(m_sizes);
        double totalWeight = 0;
        for (const DocumentContent& c : catalogue)
            totalWeight += c.weight;
        // The first FixedDocuments reference numbers of workflow 0 always get these contents,
        // whatever the size limits are; their weight of 0 plays no part in the pick.
        const DocumentContent fixed[FixedDocuments] = {richText(1024, 0), richText(5120, 0),
                                                       spreadsheet(SpreadsheetRows, 0)};

        RowBatch rows(m_query, QStringLiteral("J_PROC_V4"),
                      {QStringLiteral("PrcKey"),     QStringLiteral("RefNo"),        QStringLiteral("ISO"),
                       QStringLiteral("EffDate"),    QStringLiteral("RevDate"),      QStringLiteral("RevNo"),
                       QStringLiteral("PrepBy"),     QStringLiteral("AppBy"),        QStringLiteral("Hdr1"),
                       QStringLiteral("Hdr2"),       QStringLiteral("Title"),        QStringLiteral("TheFileData"),
                       QStringLiteral("Deleted"),    QStringLiteral("Div"),          QStringLiteral("Dep"),
                       QStringLiteral("Wfl"),        QStringLiteral("FullKey"),      QStringLiteral("ReadOnly"),
                       QStringLiteral("Shelf"),      QStringLiteral("ShelfStat"),    QStringLiteral("RemoteVer"),
                       QStringLiteral("USESELECT"),  QStringLiteral("TheFileType"),  QStringLiteral("ExcelSheets"),
                       QStringLiteral("ExcelDisplay"), QStringLiteral("NoOfPages"),  QStringLiteral("Orientation"),
                       QStringLiteral("ShelfDateStatic"), QStringLiteral("KEYWORDS"), QStringLiteral("InternalKeywords")});
        // A fixed seed gives the same mix of contents on every run and every engine.
        QRandomGenerator random(20241012);
        const int largest = std::min(m_sizes.largestWorkflow, m_sizes.documents);
        const int others = m_sizes.workflows - 1;
        const int rest = m_sizes.documents - largest;
        if (rest > 0 && others < 1)
            throw std::invalid_argument("documents beyond the largest workflow need a second workflow");
        qint64 totalBytes = 0;
        for (int w = 0; w < m_sizes.workflows; ++w) {
            // With 100 documents, a largest workflow of 10 and 4 workflows, the other three
            // workflows share the remaining 90 at 30 each; with 91 remaining, workflow 1 takes the
            // extra one and gets 31.
            const int count = w == 0 ? largest : rest / others + (w - 1 < rest % others ? 1 : 0);
            const QString prc = procedureKey(m_sizes, w);
            for (int refNo = 1; refNo <= count; ++refNo) {
                const DocumentContent* content = nullptr;
                if (w == 0 && refNo <= FixedDocuments) {
                    content = &fixed[refNo - 1];
                } else {
                    // Weights are subtracted until the pick goes below zero: with weights 40, 20,
                    // 10 and a pick of 50, 50 - 40 = 10 and then 10 - 20 < 0, so the second entry
                    // is chosen. If rounding never goes below zero, the last entry is kept because
                    // content is set on every pass.
                    double pick = random.generateDouble() * totalWeight;
                    for (const DocumentContent& c : catalogue) {
                        content = &c;
                        if ((pick -= c.weight) < 0)
                            break;
                    }
                }
                // serial counts the documents across all workflows and drives every value derived
                // below.
                const int serial = int(m_keys.size());
                const QString key = documentKey(m_sizes, w, refNo);
                const QString title = QStringLiteral("%1 procedure %2 of %3").arg(content->fileType).arg(refNo).arg(workflowName(w));
                m_keys << key;
                m_titles << title;
                // Effective dates repeat over a cycle of 1500 days; the revision date is 30 days
                // later, and the revision number cycles from 1 to 7.
                const QDate effective = QDate(2020, 1, 1).addDays(serial % 1500);
                // One document in 97 is marked deleted, but never one of the fixed documents the
                // measures open.
                const bool deleted = serial % 97 == 50 && !(w == 0 && refNo <= FixedDocuments);
                const bool fixedShelf = serial % FixedShelfEvery == FixedShelfEvery - 1;
                // Every FixedShelfEvery-th document gets a fixed shelf date within 700 days of the
                // start of 2023; all others are shelved three years after taking effect. Only
                // documents that are not deleted are listed for acknowledgements.
                const QDate shelf = fixedShelf ? QDate(2023, 1, 1).addDays(serial % 700) : effective.addYears(3);
                if (fixedShelf && !deleted)
                    m_fixedShelf.append({key, shelf});
                // Div, Dep and Wfl are the three-character slices of the procedure key at offsets
                // 0, 3 and 6.
                rows.add({prc, refNo, QStringLiteral("ISO 9001"), effective, effective.addDays(30), 1 + serial % 7,
                          QStringLiteral("Author"), QStringLiteral("Approver"), QString(), QString(), title,
                          content->data, deleted ? QStringLiteral("Y") : QStringLiteral("N"), prc.left(3),
                          prc.mid(3, 3), prc.mid(6, 3), key, QStringLiteral("Y"), shelf, 0, 1,
                          QStringLiteral("Y"), content->fileType, 1, QStringLiteral("G"), 1, QStringLiteral("P"),
                          YNText(fixedShelf), keywords(serial), internalKeywords(serial)},
                         content->data.size());
                totalBytes += content->data.size();
            }
        }
        rows.finish();
        err() << "  documents: " << m_keys.size() << " rows, " << totalBytes / (1024 * 1024) << " MB of contents\n";
    }

    void unread()
    {
        RowBatch rows(m_query, QStringLiteral("J_LATEST_V4"),
                      {QStringLiteral("RefNo"), QStringLiteral("Datum"), QStringLiteral("Title"),
                       QStringLiteral("ReadUsr"), QStringLiteral("Notified"), QStringLiteral("Revno")});
        const int documents = int(m_keys.size());
        const int readers = int(m_readers.size());
        for (int r = 0; r < readers && documents > 0; ++r) {
            // The unread rows are spread evenly over the readers, each share capped at the number
            // of documents: 10 rows over 3 readers gives 4, 3 and 3.
            const int share = std::min(documents, m_sizes.unread / readers + (r < m_sizes.unread % readers ? 1 : 0));
            for (int i = 0; i < share; ++i) {
                // Each reader takes consecutive documents from its own offset; because the share
                // never exceeds the number of documents, no reader has the same document twice.
                // qint64 keeps r * 7919 from overflowing.
                const int doc = int((qint64(r) * 7919 + i) % documents);
                rows.add({m_keys.at(doc), QDate(2024, 1, 1).addDays(i % 300), m_titles.at(doc), m_readers.at(r), 0, 1});
                // The rows are counted here, because the cap and the "documents > 0" guard can
                // leave fewer than the requested number.
                ++m_unreadRows;
            }
        }
        rows.finish();
    }

    void audit()
    {
        RowBatch rows(m_query, QStringLiteral("J_SYSTEM_AUDIT"),
                      {QStringLiteral("Audit_ID"), QStringLiteral("TheModule"), QStringLiteral("TheScreenCode"),
                       QStringLiteral("TheUserID"), QStringLiteral("TheDate"), QStringLiteral("TheTime"),
                       QStringLiteral("WhatWasDone"), QStringLiteral("MoreDetails")});
        const int documents = int(m_keys.size());
        for (int a = 0; a < m_sizes.audit; ++a) {
            // With no documents the detail reads "FullKey: " followed by an empty key.
            const QString key = documents > 0 ? m_keys.at(a % documents) : QString();
            // IDs run from 1, and users cycle through the readers. Dates are "yyyy/MM/dd" over 365
            // days, and times are HH:MM:00 with hours 08 to 17 and minutes 00 to 59.
            rows.add({a + 1, QStringLiteral("JReadV4"), QStringLiteral("Lvl3"), m_readers.at(a % m_readers.size()),
                      QDate(2024, 1, 1).addDays(a % 365).toString(QStringLiteral("yyyy/MM/dd")),
                      QStringLiteral("%1:%2:00").arg(8 + a % 10, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0')),
                      QStringLiteral("View Document"), QStringLiteral("FullKey: %1\r\n").arg(key)});
        }
        rows.finish();
    }

    // A GAF per workflow: the first one large (icons, document links and hot
    // spots over a large background), the others small.
    void gafs()
    {
        RowBatch headers(m_query, QStringLiteral("J_FLOW_V4"),
                         {QStringLiteral("FlwKey"), QStringLiteral("TheImage"), QStringLiteral("Title"),
                          QStringLiteral("Div"), QStringLiteral("Dep"), QStringLiteral("Wfl"),
                          QStringLiteral("GafAnimate"), QStringLiteral("RevNo"), QStringLiteral("RevDate"),
                          QStringLiteral("RemoteVer"), QStringLiteral("LibUser"), QStringLiteral("LinNo"),
                          QStringLiteral("AdjustResolution")});
        for (int w = 0; w < m_sizes.workflows; ++w) {
            const QString key = procedureKey(m_sizes, w);
            // Only workflow 0's screen carries the large background image; the others get a single
            // blank.
            headers.add({key, w == 0 ? LargeGafImage : QStringLiteral(" "), workflowName(w), key.left(3), key.mid(3, 3),
                         key.mid(6, 3), QStringLiteral("N"), 1, QDate(2024, 1, 1), 1, QString(), 0, QStringLiteral("N")});
        }
        headers.finish();

        RowBatch objects(m_query, QStringLiteral("J_FLDATA_V4"),
                         {QStringLiteral("FlwKey"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("X2"),
                          QStringLiteral("Y2"), QStringLiteral("TheType"), QStringLiteral("LnkKey"),
                          QStringLiteral("TextData"), QStringLiteral("Shadow"), QStringLiteral("Fill"),
                          QStringLiteral("ThreeD"), QStringLiteral("Title"), QStringLiteral("FCol"), QStringLiteral("FSize"),
                          QStringLiteral("FName"), QStringLiteral("FBold"), QStringLiteral("SecLvl")});
        const QString large = procedureKey(m_sizes, 0);
        const int documents = std::min(m_sizes.largestWorkflow, m_sizes.documents);
        for (int i = 0; i < LargeGafObjects; ++i) {
            // The objects lie on a grid 20 columns wide with steps of 155 and 225: object 45 sits
            // at x = 40 + 5 * 155 = 815 and y = 80 + 2 * 225 = 530.
            const int x = 40 + (i % 20) * 155;
            const int y = 80 + (i / 20) * 225;
            // Document links cycle through the reference numbers of workflow 0; other points to
            // the next workflow and wraps from the last one back to workflow 0.
            const QString document = documentKey(m_sizes, 0, 1 + i % std::max(1, documents));
            const QString other = procedureKey(m_sizes, (i + 1) % m_sizes.workflows);
            switch (i % 4) {
            case 0: // GAF icon
                objects.add({large, x, y, 0, 0, 1, other, QStringLiteral("L"), 0, 0, 0, workflowName(i), 0, 0,
                             QStringLiteral(" "), QStringLiteral("N"), 10});
                break;
            case 1: // document icon
                objects.add({large, x, y, 0, 0, 2, document, QStringLiteral("L"), 0, 0, 0, document, 0, 0,
                             QStringLiteral(" "), QStringLiteral("N"), 10});
                break;
            case 2: // document link label
                objects.add({large, x, y, 0, 2, 8, document, QStringLiteral("Procedure %1").arg(i), 0, 0, 0, document,
                             0x00800000, 10, QStringLiteral("Sans Serif"), QStringLiteral("Y"), 0});
                break;
            default: // document hot spot
                objects.add({large, x, y, x + 120, y + 60, 12, document, QStringLiteral("L"), 1, 0, 0, document, 0, 0,
                             QStringLiteral(" "), QStringLiteral("N"), 10});
                break;
            }
        }
        // Kept for verify: the large screen's objects plus SmallGafObjects for each of the other
        // workflows.
        m_gafObjects = LargeGafObjects;
        for (int w = 1; w < m_sizes.workflows; ++w) {
            const QString key = procedureKey(m_sizes, w);
            objects.add({key, 40, 80, 0, 0, 8, QStringLiteral(" "), workflowName(w), 0, 0, 0, QStringLiteral(" "), 0, 12,
                         QStringLiteral("Sans Serif"), QStringLiteral("Y"), 0});
            objects.add({key, 40, 120, 200, 160, 12, large, QStringLiteral("L"), 0, 0, 0, workflowName(0), 0, 0,
                         QStringLiteral(" "), QStringLiteral("N"), 10});
            m_gafObjects += SmallGafObjects;
        }
        objects.finish();
    }

    // Committees, each scoped to a division, a department, a workflow or one
    // document in turn, with members; change requests with their votes;
    // acknowledgements of fixed shelf dates; re-reading reminders with their
    // rules (daily, weekly, monthly and yearly in turn).
    void pendingWork()
    {
        const int readers = int(m_readers.size());
        // The bench user, because users() adds it last.
        const QString bench = m_readers.last();
        RowBatch committees(m_query, QStringLiteral("J_COMM"), {QStringLiteral("Comm"), QStringLiteral("Descr")});
        RowBatch scopes(m_query, QStringLiteral("J_DASCOM"),
                        {QStringLiteral("Div"), QStringLiteral("Dep"), QStringLiteral("Wfl"), QStringLiteral("FullKey"),
                         QStringLiteral("Comm")});
        RowBatch members(m_query, QStringLiteral("J_USRCOM_V4"), {QStringLiteral("Comm"), QStringLiteral("TheUserID")});
        QStringList names;
        for (int c = 0; c < m_sizes.committees; ++c) {
            const QString name = QStringLiteral("COMM%1").arg(c, 4, 10, QLatin1Char('0'));
            names << name;
            committees.add({name, QStringLiteral("Committee %1").arg(c)});
            // Committees are named COMM0000, COMM0001 and so on. The scope walks workflows in
            // steps of 37, and c % 4 picks how deep it goes: 0 covers the division only, 1 adds
            // the department, 2 the workflow, and 3 the workflow's first document. Unused columns
            // get a single blank.
            const int w = (c * 37) % m_sizes.workflows;
            const QString prc = procedureKey(m_sizes, w);
            const int level = c % 4;
            scopes.add({prc.left(3), level >= 1 ? prc.mid(3, 3) : QStringLiteral(" "),
                        level >= 2 ? prc.mid(6, 3) : QStringLiteral(" "),
                        level == 3 ? documentKey(m_sizes, w, 1) : QStringLiteral(" "), name});
            // The bench user sits on committee 0 and on every BenchCommitteeEvery-th one after it.
            if (c % BenchCommitteeEvery == 0) {
                members.add({name, bench});
                ++m_committeeMembers;
            }
        }
        committees.finish();
        scopes.finish();
        // Every user except the bench user joins one committee in turn: with 3 committees, users 0
        // to 4 join COMM0000, 0001, 0002, 0000 and 0001.
        for (int u = 0; u + 1 < readers && !names.isEmpty(); ++u) {
            members.add({names.at(u % names.size()), m_readers.at(u)});
            ++m_committeeMembers;
        }
        members.finish();

        // Five votes a request, the first still open.
        constexpr int votesPerRequest = 5;
        RowBatch requests(m_query, QStringLiteral("J_DAS_V4"),
                          {QStringLiteral("ReqNo"), QStringLiteral("TheUserID"), QStringLiteral("Datum"),
                           QStringLiteral("ChgType"), QStringLiteral("FullKey"), QStringLiteral("Title"),
                           QStringLiteral("Comm"), QStringLiteral("Status"), QStringLiteral("IsDel"),
                           QStringLiteral("Notified")});
        RowBatch votes(m_query, QStringLiteral("J_DASCHK_V4"),
                       {QStringLiteral("ReqNo"), QStringLiteral("Comm"), QStringLiteral("TheUserID"),
                        QStringLiteral("Status")});
        const int documents = int(m_keys.size());
        for (int v = 0; v < m_sizes.votes && !names.isEmpty() && documents > 0; ++v) {
            // Vote v belongs to request v / 5 and seat v % 5. The request row is written with seat
            // 0, so when votes is not a multiple of five the last request has fewer votes.
            const int request = v / votesPerRequest;
            const int seat = v % votesPerRequest;
            const QString comm = names.at(request % names.size());
            if (seat == 0)
                requests.add({request + 1, m_readers.at(request % readers), QDate(2024, 6, 1).addDays(request % 200),
                              1, m_keys.at((request * 13) % documents), m_titles.at((request * 13) % documents), comm,
                              1, QStringLiteral("N"), 0});
            // The bench user takes the open seat 0 of every BenchVoteEvery-th request; the other
            // seats are closed votes with status 1.
            const bool benchSeat = seat == 0 && request % BenchVoteEvery == 0;
            votes.add({request + 1, comm, benchSeat ? bench : m_readers.at((request + seat) % readers),
                       seat == 0 ? 0 : 1});
        }
        requests.finish();
        votes.finish();

        RowBatch acknowledged(m_query, QStringLiteral("J_USER_EXPIRY"),
                              {QStringLiteral("USER_EXPIRY_ID"), QStringLiteral("TheUserID"), QStringLiteral("FullKey"),
                               QStringLiteral("ExpiryDate")});
        for (int a = 0; a < m_sizes.acknowledgements && !m_fixedShelf.isEmpty(); ++a) {
            const auto& [key, shelf] = m_fixedShelf.at(a % m_fixedShelf.size());
            // The bench user has acknowledged every other fixed shelf date once.
            const bool benchRow = a < m_fixedShelf.size() && a % 2 == 0;
            acknowledged.add({a + 1, benchRow ? bench : m_readers.at((a * 31) % readers), key, shelf});
            ++m_acknowledgements;
        }
        acknowledged.finish();

        static const char* const weekDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
        static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
        RowBatch reminders(m_query, QStringLiteral("J_FREQUENCY_V4"),
                           {QStringLiteral("FreqNo"), QStringLiteral("RefNo"), QStringLiteral("Title"),
                            QStringLiteral("TheUserID"), QStringLiteral("Div"), QStringLiteral("Dep"),
                            QStringLiteral("Wfl"), QStringLiteral("FreqType"), QStringLiteral("FreqDefined")});
        RowBatch daily(m_query, QStringLiteral("J_FREQDAILY"), {QStringLiteral("FreqNo"), QStringLiteral("TheWeekDay")});
        RowBatch weekly(m_query, QStringLiteral("J_FREQWEEKLY"), {QStringLiteral("FreqNo"), QStringLiteral("TheWeekDay")});
        RowBatch monthly(m_query, QStringLiteral("J_FREQMONTHLY"),
                         {QStringLiteral("FreqNo"), QStringLiteral("WeekNo"), QStringLiteral("TheWeekDay")});
        RowBatch yearly(m_query, QStringLiteral("J_FREQYEARLY"),
                        {QStringLiteral("FreqNo"), QStringLiteral("TheMonth"), QStringLiteral("FirstDay")});
        static const char* const types[] = {"Daily", "Weekly", "Monthly", "Yearly"};
        // Reminders name documents in steps of 7, and the bench user owns every
        // BenchReminderEvery-th one.
        for (int r = 0; r < m_sizes.reminders && documents > 0; ++r) {
            const int freqNo = r + 1;
            const int doc = (r * 7) % documents;
            const QString& key = m_keys.at(doc);
            const QString user = r % BenchReminderEvery == 0 ? bench : m_readers.at(r % readers);
            // The types take turns, also among the bench user's reminders.
            const int type = (r + r / 4) % 4;
            // Div, Dep and Wfl are cut from the document key at offsets 0, 4 and 8, not at the
            // procedure key's 0, 3 and 6.
            reminders.add({freqNo, key, m_titles.at(doc), user, key.left(3), key.mid(4, 3), key.mid(8, 3),
                           QString::fromLatin1(types[type]), QStringLiteral("Y")});
            // Daily reminders get all five weekdays, weekly ones a single weekday, monthly ones a
            // week number from 1 to 4 with a weekday, and yearly ones all twelve months.
            switch (type) {
            case 0:
                for (const char* day : weekDays)
                    daily.add({freqNo, QString::fromLatin1(day)});
                break;
            case 1:
                weekly.add({freqNo, QString::fromLatin1(weekDays[r % 5])});
                break;
            case 2:
                monthly.add({freqNo, 1 + r % 4, QString::fromLatin1(weekDays[r % 5])});
                break;
            default:
                for (const char* month : months)
                    yearly.add({freqNo, QString::fromLatin1(month), QStringLiteral("Y")});
                break;
            }
        }
        reminders.finish();
        daily.finish();
        weekly.finish();
        monthly.finish();
        yearly.finish();
    }

    const Sizes m_sizes;
    TJUVAQuery& m_query;
    QStringList m_keys;
    QStringList m_titles;
    QStringList m_readers;
    int m_unreadRows = 0;
    int m_gafObjects = 0;
    QList<QPair<QString, QDate>> m_fixedShelf; // documents with a fixed shelf date, and that date
    int m_committeeMembers = 0;
    int m_acknowledgements = 0;
};

// Answers the fallback when the option is absent; otherwise the value must parse as a number of 0
// or more, and the option and its value are removed.
int takeNumber(QStringList& args, const QString& option, int fallback)
{
    const int i = int(args.indexOf(option));
    if (i < 0)
        return fallback;
    bool ok = false;
    const int value = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
    if (!ok || value < 0)
        throw std::invalid_argument(qPrintable(option + QStringLiteral(" needs a number of 0 or more")));
    args.remove(i, 2);
    return value;
}

Sizes takeSizes(QStringList& args)
{
    // Every size starts from the default in Sizes and is replaced only when its option is given.
    Sizes s;
    s.divisions = takeNumber(args, QStringLiteral("--divisions"), s.divisions);
    s.departments = takeNumber(args, QStringLiteral("--departments"), s.departments);
    s.workflows = takeNumber(args, QStringLiteral("--workflows"), s.workflows);
    s.documents = takeNumber(args, QStringLiteral("--documents"), s.documents);
    s.largestWorkflow = takeNumber(args, QStringLiteral("--largest-workflow"), s.largestWorkflow);
    s.users = takeNumber(args, QStringLiteral("--users"), s.users);
    s.unread = takeNumber(args, QStringLiteral("--unread"), s.unread);
    s.audit = takeNumber(args, QStringLiteral("--audit"), s.audit);
    s.committees = takeNumber(args, QStringLiteral("--committees"), s.committees);
    s.votes = takeNumber(args, QStringLiteral("--votes"), s.votes);
    s.acknowledgements = takeNumber(args, QStringLiteral("--acknowledgements"), s.acknowledgements);
    s.reminders = takeNumber(args, QStringLiteral("--reminders"), s.reminders);
    s.minDocumentKb = takeNumber(args, QStringLiteral("--min-document-kb"), s.minDocumentKb);
    s.maxDocumentKb = takeNumber(args, QStringLiteral("--max-document-kb"), s.maxDocumentKb);
    // 4 divisions, 8 departments and 16 workflows pass; 8 divisions with only 4 departments throw.
    if (s.divisions < 1 || s.departments < s.divisions || s.workflows < s.departments)
        throw std::invalid_argument("every division needs a department and every department a workflow");
    // The limit applies per division and per department, so it is checked on the integer ratios.
    if (s.departments / s.divisions >= 1296 || s.workflows / s.departments >= 1296)
        throw std::invalid_argument("at most 1,296 departments per division and workflows per department");
    if (s.largestWorkflow < FixedDocuments || s.documents < s.largestWorkflow)
        throw std::invalid_argument("the largest workflow needs at least 3 documents, and --documents at least as many");
    if (s.users < 1)
        throw std::invalid_argument("--users must be at least 1 (the bench user)");
    if (s.minDocumentKb < 1 || s.maxDocumentKb < s.minDocumentKb)
        throw std::invalid_argument("--min-document-kb must be at least 1 and at most --max-document-kb");
    return s;
}

// Drops and creates the database on the server, then its tables.
void createMariaDb(const BenchDatabase& target, TJUVAConnection& connection)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    // The name is spliced into DROP and CREATE between back quotes, not bound as a parameter, so
    // only plain names are accepted.
    if (!plainName.match(target.database).hasMatch())
        throw std::invalid_argument("a MariaDB database name of letters, digits and '_' only");
    // The admin connection opens no database, since the target may not exist yet; its scope closes
    // it before the new database is connected.
    BenchDatabase server = target;
    server.database.clear();
    {
        TJUVAConnection admin(QStringLiteral("generate-admin"));
        server.connect(admin);
        TJUVAQuery q;
        q.DBConnection = &admin;
        SeedData::exec(q, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(target.database));
        SeedData::exec(q, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(target.database));
    }
    target.connect(connection);
    SchemaLoader::create(connection);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    try {
        // Each take function removes its own options, so anything left afterwards is reported as
        // unknown.
        const QList<BenchDatabase> targets = BenchDatabase::takeFromArguments(args);
        const Sizes sizes = takeSizes(args);
        if (!args.isEmpty())
            throw std::invalid_argument(qPrintable(QStringLiteral("unknown argument ") + args.first()));
        for (const BenchDatabase& target : targets) {
            err() << target.label() << " " << (target.isMySQL() ? target.server + QLatin1Char('/') : QString())
                  << target.database << "\n";
            QElapsedTimer total;
            total.start();
            TJUVAConnection connection(QStringLiteral("generate"));
            // MariaDB gets the database dropped and created on the server; SQLite gets a file with
            // the schema, made before connecting.
            if (target.isMySQL()) {
                createMariaDb(target, connection);
            } else {
                SchemaLoader::createSqliteFile(target.database);
                target.connect(connection);
            }
            TJUVAQuery query;
            query.DBConnection = &connection;
            Generator generator(sizes, query);
            generator.run();
            if (target.isMySQL())
                generator.analyse();
            // A failed check stops the run at once with exit code 1, and later targets are not
            // generated.
            if (!generator.verify()) {
                err() << "juva-bench-generate: the database does not hold the rows written\n";
                return 1;
            }
            err() << "  total: " << total.elapsed() / 1000.0 << " s\n";
            err().flush();
        }
    } catch (const std::invalid_argument& e) {
        // Bad arguments exit with code 2 and database errors with 1; other exceptions are not
        // caught here.
        err() << "juva-bench-generate: " << e.what() << "\n";
        return 2;
    } catch (const DatabaseError& e) {
        err() << "juva-bench-generate: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
