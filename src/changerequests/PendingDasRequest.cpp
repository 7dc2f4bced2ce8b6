/*
 * Holds the one program-wide pending request and cancel flag, and the helpers that turn a
 * request's status and number into display text and back, and that place draft working files in
 * the work folder's DAS subfolder. Each working-file helper returns early when no work folder is
 * set.
 */
#include "changerequests/PendingDasRequest.h"

#include <QFile>

#include "library/Level3Document.h"
#include "library/Level3Loader.h"
#include "platform/WorkFolder.h"

TPendingDasRequest PendingDasRequest;
bool DasCancelFlag = false;

namespace Das {

QString DasStatusText(int status, bool closed)
{
    if (closed)
        return QStringLiteral("Closed");
    // A status outside the four enum values matches no case and falls through to the empty string;
    // for example, status 7 gives "".
    switch (DasStatus(status)) {
    case DasStatus::Allocated:
        return QStringLiteral("Allocated");
    case DasStatus::InProcess:
        return QStringLiteral("In Process");
    case DasStatus::Approved:
        return QStringLiteral("Approved");
    case DasStatus::Rejected:
        return QStringLiteral("Rejected");
    }
    return QString();
}

QString DasCaseNumber(int reqNo)
{
    return QString::asprintf("DAS-%.5d", reqNo);
}

int DasCaseNumberValue(const QString& caseNumber)
{
    // Skips the first four characters ("DAS-"), so "DAS-00042" reads as 42; text that is not a
    // number gives 0.
    return caseNumber.mid(4).trimmed().toInt();
}

QString WorkingFile(const QString& type)
{
    const QString name = Level3Loader::workingCopyName(type.trimmed().toUpper());
    // An empty name or an unset work folder gives an empty path rather than a path in the wrong
    // place.
    if (name.isEmpty() || WorkFolder::path().isEmpty())
        return QString();
    return WorkFolder::subFolder(QStringLiteral("DAS")) + name;
}

void RemoveWorkingFiles()
{
    if (WorkFolder::path().isEmpty())
        return;
    for (const char* type : {"RTF", "XLS", "DOC", "PPT", "PPS", "DWG"})
        QFile::remove(WorkingFile(QString::fromLatin1(type)));
    QFile::remove(WorkFolder::subFolder(QStringLiteral("DAS")) + WorkingCopy::LegacySpreadsheet);
}

} // namespace Das
