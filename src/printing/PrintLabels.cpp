/*
 * Fills the printed labels from a document's values, each only while its print switch in the
 * global parameters is on, and gives the print-date line. The title may be split over two lines, a
 * revision date is shortened and the logo is read from the folder setting the caller names.
 */
#include "printing/PrintLabels.h"

#include "core/JCommon.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "platform/Clock.h"
#include "platform/PathResolver.h"
#include "platform/Picture.h"

namespace {

// A revision date as printed: the text before "00:00:00" when it holds that
// midnight time, else the whole text.
QString revisionDateText(const QString& revDate)
{
    // The text is cut at the first "00:00:00" wherever it stands, so anything before it, such as a
    // space, is kept; text without it is returned unchanged.
    const qsizetype midnight = revDate.indexOf(QStringLiteral("00:00:00"));
    return midnight < 0 ? revDate : revDate.left(midnight);
}

} // namespace

void PrintLabels::fill(const Values& values, int titleLimit, QString CIni::*logoFolder)
{
    const CParm& p = *GlobalParms;
    company = p.Company;
    if (p.PRINT_FULLKEY)
        fullKey = values.fullKey;
    if (p.PRINT_TITLE) {
        // A title of exactly titleLimit characters stays on one line; a longer one is split where
        // JCommon::WrapPos says, and titleLine2 takes the rest.
        if (values.title.size() <= titleLimit) {
            titleLine1 = values.title;
        } else {
            const int split = JCommon::WrapPos(values.title, titleLimit);
            titleLine1 = values.title.left(split);
            titleLine2 = values.title.mid(split);
        }
    }
    if (p.PRINT_HDR1)
        hdr1 = values.hdr1;
    if (p.PRINT_HDR2)
        hdr2 = values.hdr2;
    if (p.PRINT_REVNO) {
        revNoCaption = QStringLiteral("Revision number");
        revNo = values.revNo;
    }
    if (p.PRINT_REVDATE) {
        revDateCaption = QStringLiteral("Revision date");
        revDate = revisionDateText(values.revDate);
    }
    if (p.PRINT_APPBY) {
        appByCaption = QStringLiteral("Approved By");
        appBy = values.appBy;
    }
    if (p.PRINT_PREPBY) {
        prepByCaption = QStringLiteral("Prepared By");
        prepBy = values.prepBy;
    }
    // Without IniSettings no logo is read; the folder setting and the logo name are joined as they
    // are, with no separator added.
    if (p.PRINT_LOGO && !p.CompanyLogo.isEmpty() && IniSettings) {
        const QString logoFile = PathResolver::toLocal(IniSettings->*logoFolder + p.CompanyLogo);
        logo = Picture::read(logoFile);
    }
}

QString PrintLabels::printedToday()
{
    return QStringLiteral("Printed ") + Clock::today().toString(QStringLiteral("yyyy/MM/dd"));
}
