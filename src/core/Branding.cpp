/*
 * Holds the branding globals and builds the product caption and name from them. ReadModules must
 * run before MainCaption's inputs or ProductName mean anything. It resets the globals, reads the
 * edition and badging flags, and fills the brand fields only when badging is on.
 */
#include "core/Branding.h"

#include "core/data/DataMod.h"

bool BrandingOn = false;
QString BrandName;
QString BrandLogoFile;
QString ProductTitleText;
bool ClientEditionOn = false;

namespace Branding {

QString DesignedCaption()
{
    return QStringLiteral("JUVA Quality Records Coordinator     Read Module     Version 5.0      Build 241012");
}

QString ApplicationTitle()
{
    return QStringLiteral("JUVA Read Module");
}

QString MainCaption(const QString& brandName, const QString& productTitle)
{
    QString caption = DesignedCaption();
    // Example: brand "Acme" turns the caption into "Acme" followed by everything after its first
    // four characters.
    if (!brandName.isEmpty())
        caption = brandName + caption.mid(4);
    static const QString family = QStringLiteral("Quality Records Coordinator");
    const int at = int(caption.indexOf(family));
    // If the family title is not in the caption, a product title is ignored. Otherwise the text
    // after the title is cut to 100 characters.
    if (!productTitle.isEmpty() && at >= 0)
        caption = caption.left(at) + productTitle + caption.mid(at + family.size(), 100);
    return caption;
}

bool ReadModules(TJUVAQuery& q)
{
    BrandingOn = false;
    ClientEditionOn = false;
    BrandName.clear();
    BrandLogoFile.clear();
    ProductTitleText.clear();
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT BADGING, MQXCLIENT FROM M_MODULE_V4 "));
        q.PrepareSQL();
        q.Execute();
        // With no M_MODULE_V4 row, everything stays off and the read still counts as a success.
        if (!q.Fetch()) {
            q.CloseQuery();
            return true;
        }
        const bool badging = q.GetFieldString(1) == QLatin1String("Y");
        // The client edition is set from the module row even when badging is off.
        ClientEditionOn = q.GetFieldString(2) == QLatin1String("Y");
        q.CloseQuery();
        if (!badging)
            return true;
        q.SetSQLText(QStringLiteral("SELECT * FROM M_BADGE "));
        q.PrepareSQL();
        q.Execute();
        // M_BADGE is read by column position: name 1, logo file 2, title 6. Branding turns on only
        // when a row exists.
        if (q.Fetch()) {
            BrandName = q.GetFieldString(1);
            BrandLogoFile = q.GetFieldString(2);
            ProductTitleText = q.GetFieldString(6);
            BrandingOn = true;
        }
        q.CloseQuery();
        return true;
    } catch (const DatabaseError&) {
        q.CloseQuery();
        BrandName.clear();
        BrandLogoFile.clear();
        ProductTitleText.clear();
        return false;
    }
}

QString ProductName()
{
    return BrandingOn ? BrandName : QStringLiteral("JUVA");
}

} // namespace Branding
