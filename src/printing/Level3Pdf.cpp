#include "printing/Level3Pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <stdexcept>

#include "core/AuditTrail.h"
#include "core/JCommon.h"
#include "core/data/DataMod.h"
#include "platform/FileGate.h"
#include "platform/MessageBox.h"
#include "printing/Level3PrintForm.h"
#include "printing/Printer.h"

namespace JCommon {

QString RewriteDateText(const QString& date)
{
    try {
        const QDate d = YMDToDate(date);
        return DateToYMD(QDateTime(d, QTime(0, 0)));
    } catch (const std::invalid_argument&) {
        return QString();
    }
}

bool SaveLevel3AsPDF(const QString& title, const QString& revNo, const QString& hdr1, const QString& hdr2,
                     const QString& fullKey, const QString& revDate, const QString& prepBy,
                     const QString& appBy, const QString& orientation, const QString& documentFile,
                     const QString& pdfFileName)
{
    if (pdfFileName.isEmpty() || !FileGate::allows(nullptr, pdfFileName))
        return false;
    // Through the print form of the orientation, as a print: a controlled
    // document takes its copy number.
    Level3PrintForm& form = Level3PrintForm::ForOrientation(orientation);
    form.ResetCounters();
    try {
        form.PrepareReport(title, revNo, hdr1, hdr2, fullKey, QString(), RewriteDateText(revDate), prepBy, appBy,
                           orientation);
    } catch (const DatabaseError& e) {
        MessageBox::error(nullptr, e.message());
        return false;
    }
    if (!form.LoadDocument(documentFile)) {
        MessageBox::error(nullptr, QStringLiteral("Error Loading document"));
        return false;
    }
    form.PrepareWithoutOutput();

    // Written beside the target first, so that a failure leaves an existing
    // file of that name as it was.
    const QFileInfo target(pdfFileName);
    QTemporaryFile partial(target.absoluteDir().filePath(QStringLiteral(".pdf-XXXXXX")));
    const bool written = partial.open()
        && (partial.close(), form.Paint(*Printer::Pdf(partial.fileName(), form.PageSetup()), Printer::Target::Output))
        && QFileInfo(partial.fileName()).size() > 0
        && (!QFile::exists(pdfFileName) || QFile::remove(pdfFileName)) && partial.rename(pdfFileName);
    if (!written) {
        MessageBox::error(nullptr, QStringLiteral("The PDF file %1 could not be written.").arg(pdfFileName));
        return false;
    }
    partial.setAutoRemove(false);
    QFile::setPermissions(pdfFileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    const bool portrait = orientation == QLatin1String("P") || orientation == QLatin1String("3");
    WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Lvl3"),
                     portrait ? QStringLiteral("Save Document as PDF (Portrait)")
                              : QStringLiteral("Save Document as PDF (Landscape)"),
                     QStringLiteral("FullKey: ") + fullKey);
    return true;
}

} // namespace JCommon
