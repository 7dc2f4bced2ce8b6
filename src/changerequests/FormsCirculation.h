#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QDateTime;
class TJUVAQuery;

// A step of a circulation that cannot be taken, with the text for the user;
// nothing of it was written.
class FormsError : public std::runtime_error
{
public:
    explicit FormsError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Forms Online: a fill-in form (the stored text of a document) passed through
// an ordered list of users. A circulation (J_PROC_FORMS) is prepared (Status
// 0), circulating (1) or completed (2); its steps (J_PROC_FORMS_USERS) wait
// (Status 0) until their user answers (1). Whose turn a step is follows
// PendingWork::FormsTurnCondition, the rule the logon count uses too.
//
// Everything runs on the query given for the user given; the current date and
// time come from Clock. Database errors reach the caller.
class FormsCirculation
{
public:
    FormsCirculation(TJUVAQuery& query, const QString& userId);

    // What the form window shows of a circulation.
    struct Form
    {
        QString fullKey;
        QString archiveFilePath;
        QString description;
        bool autoReset = false; // AutoReset is exactly "Y"
        // Of the document (J_PROC_V4).
        QString title;
        QString hdr1;
        QString hdr2;
        QString revDate; // "yyyy/MM/dd", "" when none
        QString revNo;
        // The form: the filled-in form of a participant, the blank form (the
        // document's stored text) when starting; empty when there is none.
        QByteArray text;
    };
    // Throws FormsError(ProblemReading) when the circulation or its document
    // has no row.
    Form Load(int formsId, bool participantMode);

    // The lines of "Other Comments:": the heading, then each answer given so
    // far in the order of the steps, as "[" + name + " " + date and time + "]",
    // the comment and "  ". A user no longer in J_USER_V4 is named by his code.
    QStringList Comments(int formsId);

    // Prepared -> circulating, with the filled-in form. Throws
    // FormsError(AlreadyStarted) when the circulation is not prepared (any
    // more): another user started it first.
    void Start(int formsId, const QByteArray& form);

    struct Answered
    {
        bool completed = false;
        int successorId = 0;   // the circulation AutoReset prepared, 0: none
        QString archiveFile;   // the completed form's archive, "" when none
        QString warning;       // to tell the user after the answer was stored
    };
    // The user's answer as one transaction, run again when another client
    // interferes: locks the circulation, checks that it circulates and that
    // one of the user's steps is his turn (else FormsError(NotYourTurn)),
    // answers every waiting step of the user with comment (an empty comment is
    // an answer), and when no step is left without an answer completes the
    // circulation, prepares the next one when AutoReset is "Y" (same
    // participants in their order, numbered from 1) and writes the archive
    // file: the comments ahead of the filled-in form, under the company header,
    // in ArchiveFilePath when it is an existing folder, otherwise in
    // fallbackFolder (the INI ArchivePath). The file is written beside its name
    // during the transaction and takes its name (with "-1", "-2", ... when
    // taken) only after the commit; a failure leaves nothing written and no
    // file. Throws FormsError or DatabaseError.
    Answered Answer(int formsId, const QString& comment, const QString& fallbackFolder);

    // The circulations waiting for the user's answer, each once.
    struct Waiting
    {
        int id = 0;
        QString title;
        QString description;
        QString dateStarted;
    };
    int WaitingCount();
    QList<Waiting> WaitingForms();

    // The archive file's name without folder: the document key with every
    // character other than a letter, digit, blank, "-" or "_" as "_", the
    // moment as "yyMMddHHmmss", ".rtf".
    static QString ArchiveFileName(const QString& fullKey, const QDateTime& moment);

    static const QString ProblemReading;
    static const QString AlreadyStarted;
    static const QString NotYourTurn;

private:
    QString archiveFolder(const QString& stored, const QString& fallbackFolder) const;
    QStringList commentLines(int formsId);

    TJUVAQuery& q;
    QString m_userId;
};
