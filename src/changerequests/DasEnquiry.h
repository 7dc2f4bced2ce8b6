#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TJUVAQuery;

// What the read-only windows on change requests show: the status enquiry of
// the user's own requests, the votes of one request, and the open requests on
// one document. Database errors reach the caller.
namespace DasEnquiry {

struct EnquiryRow
{
    QString caseNumber; // "DAS-00017", with "   (Del)" for a deletion
    QString date;
    QString comm;
    QString status;
    QString fullKey;
    QString title;
    QString origComm;
};
QList<EnquiryRow> UserRequests(TJUVAQuery& q, const QString& userId);
// The case number of an enquiry row without its deletion mark.
QString CaseOfRow(const QString& reqNoText);

// One vote of a request, as the summary shows it: the values cut to their widths.
struct Vote
{
    QString userId;
    QString name;
    QString jobTitle;
    QString email;
    int appr = 0;
    QString comment;
    QString date;
};
QList<Vote> Votes(TJUVAQuery& q, int reqNo);
// "Waiting...", "Approved", "Rejected"; "" for any other value.
QString VoteText(int appr);

// The summary's position among the votes: Beginning, Back, Forward, End.
class VoteCursor
{
public:
    explicit VoteCursor(int count = 0) : m_count(count) {}
    int Current() const { return m_current; }
    bool Empty() const { return m_count == 0; }
    void Beginning() { m_current = 0; }
    void Back() { m_current = m_current > 0 ? m_current - 1 : m_current; }
    void Forward() { m_current = m_current < m_count - 1 ? m_current + 1 : m_current; }
    void End() { m_current = m_count > 0 ? m_count - 1 : 0; }

private:
    int m_count;
    int m_current = 0;
};

// "Information From current DAS requests": the open requests (status 0, 1 or
// 2, not closed) on the document, their reasons and the members' comments.
QStringList InformationLines(TJUVAQuery& requests, TJUVAQuery& votes, const QString& fullKey);

} // namespace DasEnquiry
