#pragma once

#include <QString>

class TJUVAQuery;

// The product branding and edition read from M_MODULE_V4 and M_BADGE, used by
// every window that shows the product name.
extern bool BrandingOn;
extern QString BrandName;
extern QString BrandLogoFile;   // a file name in the INI Badgepath folder
extern QString ProductTitleText; // stands in for the product family title of the caption
extern bool ClientEditionOn;

namespace Branding {

// The main window's caption as designed, and the application's title.
QString DesignedCaption();
QString ApplicationTitle();

// The caption from the designed one: a brand name takes the place of the
// first four characters (the product name); a product title takes the place
// of the first "Quality Records Coordinator", with at most 100 characters of
// what follows it.
QString MainCaption(const QString& brandName, const QString& productTitle);

// Reads the first row of M_MODULE_V4 and, when it switches badging on, the
// first row of M_BADGE into the globals above (cleared first). Answers false
// when either table cannot be read; the globals then stay cleared.
bool ReadModules(TJUVAQuery& query);

// The product name for texts such as the greeting: BrandName when branding is
// on, else "JUVA".
QString ProductName();

} // namespace Branding
