#include "DemoFormsCampaign.h"

#include <QDate>

#include "SeedData.h"
#include "core/data/DataMod.h"

void seedFormsCampaign(TJUVAQuery& q)
{
    SeedData::insert(q, QStringLiteral("J_PROC_FORMS"),
                     {{"FORMS_ID", 1}, {"FullKey", "QUA-DOC-PRC-00001"}, {"Status", 0},
                      {"DateStarted", QDate::currentDate()},
                      {"Description", "Annual review of the document-control form"}, {"AutoReset", "N"}});
}
