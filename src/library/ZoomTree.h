#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One row of the structure tree: the text shown, the abbreviation of the
// division, department or workflow (the key of a document), and whether it has
// children the user may see.
struct ZoomNode
{
    QString Text;
    QString Key;
    bool HasChildren = false;
    // A document's title and effective date (the date from DatedDocuments only).
    QString Title;
    QDate EffDate;
};

// What the structure tree shows to a user: the divisions the user belongs to
// (less the librarian division and unregistered asterisk codes), the
// departments and workflows whose security level the user reaches, and the
// documents of a workflow that are not deleted. Each level is read when its
// parent is expanded; abbreviations are those of the node's own branch.
class ZoomTree
{
public:
    ZoomTree(const QString& userId, int secLvl);
    // The tree of the logged-on user.
    static ZoomTree OfCurrentUser();

    static const QString RootText;
    // A branch not expanded yet holds one placeholder child (and a division's
    // placeholder one child of its own).
    static const QString Placeholder;
    static const QString PlaceholderChild;
    static const QString NoGafMessage;

    // Runs query 1. A failing query shows "Error obtaining divisions" and
    // answers no division.
    QList<ZoomNode> Divisions() const;
    // The same; database errors reach the caller.
    QList<ZoomNode> ReadDivisions() const;
    // These run query 1, each level one statement; database errors reach the caller.
    QList<ZoomNode> Departments(const QString& div) const;
    QList<ZoomNode> Workflows(const QString& div, const QString& dep) const;
    QList<ZoomNode> Documents(const QString& div, const QString& dep, const QString& wfl) const;
    // The same documents with their effective dates.
    QList<ZoomNode> DatedDocuments(const QString& div, const QString& dep, const QString& wfl) const;

    // The document row's text: key, four blanks, title.
    static QString DocumentText(const QString& fullKey, const QString& title);

    // The title of the workflow's GAF; empty when it has none. A failing lookup
    // shows "Error obtaining flow title" and counts as none.
    static QString GafTitle(const QString& flwKey);
    // The document row still exists. Database errors reach the caller.
    static bool DocumentExists(const QString& fullKey);

private:
    static QList<ZoomNode> documents(const QString& div, const QString& dep, const QString& wfl, bool dated);

    QString m_userId;
    int m_secLvl;
};
