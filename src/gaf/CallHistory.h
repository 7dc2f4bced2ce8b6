#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TJUVAQuery;

// The answered script questions that the call history frame lists.
namespace CallHistory {

struct Filter
{
    QDate From;
    QDate To;
    QString FlwKey;       // the GAF's key: division, department, workflow (3 characters each)
    bool RetrieveFlow = false;   // the same workflow
    bool RetrieveDivDep = false; // the same division and department
    bool RetrieveDiv = false;    // the same division
    bool SeeOwn = false;         // only the rows of UserID
    QString UserID;
    QString ChosenUser;          // SEEALL: the user typed, in upper case ("" for all)
};

// The rows entered from From to To (dates compared as "yyyy/MM/dd" texts),
// narrowed by every condition given, ordered by date, time and session. Each
// row: date, time, session, question, answer, user, notes. Values are bound;
// the key prefixes match literally ("%" and "_" are not wildcards).
QList<QStringList> Rows(TJUVAQuery& q, const Filter& filter);

} // namespace CallHistory
