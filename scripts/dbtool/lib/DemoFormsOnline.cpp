/*
 * Seeds two online-form circulations with their participants, links the form text to the records
 * procedure and writes the header template into the DATA folder. Both forms store RTF made by
 * converting HTML through QTextDocument. The steps are dated relative to the first form's start
 * time. Any write failure of the template throws DatabaseError, after the table rows have already
 * been inserted.
 */
#include "DemoFormsOnline.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextDocument>

#include "SeedData.h"
#include "core/data/DataMod.h"
#include "platform/RichText.h"

namespace {

// Parses the HTML into a QTextDocument and writes it out as RTF.
QByteArray rtfOf(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return RichText::write(&doc);
}

// The filled-in corrective-action form, with a link to the records procedure.
QByteArray correctiveActionForm()
{
    return rtfOf(QStringLiteral(
        "<h2>Corrective Action Request</h2>"
        "<p><b>Finding:</b> Training records of the assembly line were not signed by the supervisor.</p>"
        "<p><b>Raised by:</b> Alex Admin, internal audit 2024-03</p>"
        "<p><b>Proposed action:</b> Supervisors sign the records weekly, as the "
        "<a href=\"***LIN***Control of Records\">Control of Records</a> procedure asks.</p>"
        "<p><b>Due date:</b> end of next month</p>"));
}

// The form of the finished records review, one heading and one paragraph.
QByteArray recordsForm()
{
    return rtfOf(QStringLiteral("<h2>Records retention review</h2>"
                                "<p>Retention periods checked against the archive list: all current.</p>"));
}

// The placeholders in angle brackets are escaped as &lt; and &gt; so the HTML parser keeps them as
// literal text in the RTF.
void writeHeaderTemplate(const QDir& dir)
{
    QTextDocument header;
    header.setHtml(QStringLiteral("<p><b>&lt;CompanyName&gt;</b></p>"
                                  "<p>&lt;DocName&gt; - revision &lt;RevNo&gt; of &lt;RevDate&gt;</p>"
                                  "<p>&lt;Description1&gt; / &lt;Description2&gt; - printed &lt;CurrentDate&gt;</p><hr/>"));
    // QFile does not create folders, so the DATA folder under dir must already exist or the open
    // fails and DatabaseError is thrown.
    QFile file(dir.absoluteFilePath(QStringLiteral("DATA/Header.rtf")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(RichText::write(&header)) < 0)
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(file.fileName()));
}

} // namespace

void seedFormsOnline(TJUVAQuery& q, const QDir& dir)
{
    // Six days ago at 9:15; every comment date below is counted from this moment.
    const QDateTime started = QDateTime(QDate::currentDate().addDays(-6), QTime(9, 15));
    SeedData::insert(q, QStringLiteral("J_PROC_FORMS"),
                     {{"FORMS_ID", 2}, {"FullKey", "QUA-AUD-PLN-00003"}, {"Status", 1}, {"DateStarted", started},
                      {"TheFileBLOB", correctiveActionForm()},
                      {"Description", "Corrective action: unsigned training records"}, {"AutoReset", "Y"}});
    // The finished review started 20 days before the first form.
    SeedData::insert(q, QStringLiteral("J_PROC_FORMS"),
                     {{"FORMS_ID", 3}, {"FullKey", "QUA-DOC-PRC-00002"}, {"Status", 2},
                      {"DateStarted", started.addDays(-20)}, {"TheFileBLOB", recordsForm()},
                      {"Description", "Yearly records retention review"}, {"AutoReset", "N"}});

    struct Step
    {
        int id;
        int formsId;
        const char* user;
        int seq;
        const char* comment; // nullptr: waiting
        int daysAfterStart;
    };
    // The ids are fixed by hand here rather than taken from InsertWithNextKey. daysAfterStart
    // counts from the first form's start, so -19 falls one day after the second form began.
    const Step steps[] = {
        {1, 2, "ADMIN", 1, "Action agreed; please confirm the weekly signing with the line.", 1},
        {2, 2, "JSMITH", 2, nullptr, 0},
        {3, 2, "MBROWN", 3, nullptr, 0},
        {4, 3, "ADMIN", 1, "Checked the archive list.", -19},
        {5, 3, "JSMITH", 2, "No retention period to change.", -18},
        {6, 3, "MBROWN", 3, "Agreed.", -17},
    };
    for (const Step& s : steps) {
        QVariantHash row {{"FORMS_USERS_ID", s.id}, {"FORMS_ID", s.formsId}, {"TheUserId", s.user},
                          {"Seq", s.seq}, {"Status", s.comment ? 1 : 0}};
        if (s.comment) {
            row.insert(QStringLiteral("Comments"), QString::fromUtf8(s.comment));
            // Each comment date is one hour after 9:15 on its day, so 10:15.
            row.insert(QStringLiteral("CommentDate"), started.addDays(s.daysAfterStart).addSecs(3600));
        }
        SeedData::insert(q, QStringLiteral("J_PROC_FORMS_USERS"), row);
    }
    // LnkName matches the link text in the corrective-action form, and LnkProc names the records
    // procedure.
    SeedData::insert(q, QStringLiteral("J_LINK_V4"), {{"LnkKey", "QUA-AUD-PLN-00003"}, {"LnkName", "Control of Records"},
                                                      {"LnkProc", "QUA-DOC-PRC-00002"}, {"LnkDB", ""},
                                                      {"PrcOrFlow", "N"}, {"Title", "Control of Records"}});
    writeHeaderTemplate(dir);
}
