/*
 * Switches on the suite's optional modules and seeds rows for them. It adds a module switch row, a
 * brand row whose logo is drawn here into the FLOW folder, two audit findings for one auditee, and
 * training rows whose dates are counted from the day of seeding. Only the logo step touches the
 * file system. It runs before its M_BADGE row, so a failed write throws before that row is
 * inserted.
 */
#include "DemoModules.h"

#include <QDate>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "SeedData.h"
#include "core/data/DataMod.h"

namespace {

// Stored in M_BADGE as a bare name while the file is written under FLOW; both uses take this one
// constant.
const QString LogoFile = QStringLiteral("LOGO.BMP");

void writeLogo(const QString& file)
{
    // A 360x160 bitmap: the mark drawn between x 20 and 130, and the two text lines to its right,
    // starting at x 135.
    QImage logo(360, 160, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // A pump housing: a ring on a base plate.
        p.setBrush(QColor(30, 70, 130));
        p.drawEllipse(QRect(30, 24, 90, 90));
        p.drawRoundedRect(QRect(20, 108, 110, 18), 4, 4);
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(55, 49, 40, 40));
        p.setPen(QColor(30, 70, 130));
        p.setFont(QFont(QStringLiteral("Sans Serif"), 20, QFont::Bold));
        p.drawText(QRect(135, 40, 220, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Example"));
        p.setFont(QFont(QStringLiteral("Sans Serif"), 14));
        p.drawText(QRect(135, 80, 220, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Manufacturing Ltd"));
    }
    // The format is given as BMP outright rather than taken from the suffix; a failed save throws.
    if (!logo.save(file, "BMP"))
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(file));
}

} // namespace

void seedModules(TJUVAQuery& q, const QDir& dir)
{
    SeedData::insert(q, QStringLiteral("M_MODULE_V4"), {{"EVENTMANAGER", "Y"}, {"LIBRARIAN", "Y"}, {"CALLCENTRE", "Y"},
                                                        {"TRAINING", "Y"}, {"BADGING", "Y"}, {"MQXCLIENT", "N"}});
    // The brand keeps the product's name and title; only the logo is the company's.
    writeLogo(dir.absoluteFilePath(QStringLiteral("FLOW/") + LogoFile));
    SeedData::insert(q, QStringLiteral("M_BADGE"), {{"BrandName", "JUVA"}, {"BrandLogoFile", LogoFile},
                                                    {"BrandIconFile", ""}, {"BrandSplashFile", ""}, {"BrandURL", ""},
                                                    {"ProductTitleText", ""}});

    // An audit finding waits for Jane as the auditee; one in work for Mark.
    SeedData::insert(q, QStringLiteral("M_AUDIT"), {{"AUDIT_ID", 1}, {"STATUS", "CAPTURED"}, {"Auditee", "JSMITH"},
                                                    {"ActionPerson", ""}, {"ApprovalManager", ""}, {"ISDEL", "N"}});
    // Both findings share one auditee. The second differs in status and also names an action
    // person.
    SeedData::insert(q, QStringLiteral("M_AUDIT"), {{"AUDIT_ID", 2}, {"STATUS", "WORK PROG"}, {"Auditee", "JSMITH"},
                                                    {"ActionPerson", "MBROWN"}, {"ApprovalManager", ""}, {"ISDEL", "N"}});

    // Jane is booked on a course next week, within the warning period.
    const QDate today = QDate::currentDate();
    SeedData::insert(q, QStringLiteral("M_TRAIN_FUTURE"),
                     {{"FUTURE_ID", 1}, {"TrainUserID", "JSMITH"}, {"CourseID", 12},
                      {"CourseDate", today.addDays(6).toString(DateFormats::ShortDate)},
                      {"WarnDate", today.toString(DateFormats::ShortDate)}});
    // And must refresh the document-control course: a reminder every Monday.
    SeedData::insert(q, QStringLiteral("M_TRAIN_COMPULSARY"),
                     {{"CompulsaryID", 1}, {"CourseID", 7}, {"CourseTitle", "Document control refresher"},
                      {"TrainUserID", "JSMITH"}, {"AssignedBy", "ADMIN"},
                      {"AssignedDate", today.addDays(-30).toString(DateFormats::ShortDate)}, {"Remarks", ""},
                      {"FreqType", "Weekly"}, {"FreqNote", "Every Monday"}, {"FREQDEFINED", "Y"}});
    // Tied to the compulsory course through CompulsaryID 1, which has to match the row above.
    SeedData::insert(q, QStringLiteral("M_TRAIN_FREQWEEKLY"), {{"CompulsaryID", 1}, {"TheWeekDay", "Monday"}});
}
