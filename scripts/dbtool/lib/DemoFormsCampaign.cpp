/*
 * Seeds one J_PROC_FORMS circulation with status 0, dated today, and its three participants in
 * J_PROC_FORMS_USERS, each waiting with status 0.
 */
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
    // Its participants in their order, waiting for the start.
    int seq = 0;
    // seq counts 1, 2, 3 in list order, so the participants' order is the order of this list.
    for (const char* user : {"JSMITH", "MBROWN", "ADMIN"}) {
        ++seq;
        // InsertWithNextKey supplies the FORMS_USERS_ID; the callback reads user and seq from the
        // current pass of the loop.
        InsertWithNextKey(q, QStringLiteral("J_PROC_FORMS_USERS"), QStringLiteral("FORMS_USERS_ID"),
                          [&](TJUVAQuery& iq, int id) {
                              SeedData::insert(iq, QStringLiteral("J_PROC_FORMS_USERS"),
                                               {{"FORMS_USERS_ID", id}, {"FORMS_ID", 1}, {"TheUserId", user},
                                                {"Seq", seq}, {"Status", 0}});
                          });
    }
}
