/*
 * Declares YNFlag, a Y/N text with its derived switch, and CParm, which holds the J_PARM row in
 * public fields of three kinds: texts, 32-bit integers and YNFlags. The nested Field variant and
 * Column pair tie each column name to one of those members, and the static Columns table drives
 * both SelectStatement and Load, so the fields here and that table must agree.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

#include "core/data/TAsteriskValue.h"

// A switch stored as the text 'Y' or 'N'; on exactly when the text, without
// trailing blanks, is "Y" (a small "y" is off).
struct YNFlag
{
    // The column as read, trailing blanks kept.
    QString Text;
    // Derived by fromText; false by default, so a default-built flag is off with an empty Text.
    bool Value = false;

    static YNFlag fromText(const QString& text);
    // Explicit, so a flag works in if and ! tests but does not silently turn into a bool or int in
    // other expressions.
    explicit operator bool() const { return Value; }
};

// The one row of global parameters (J_PARM): feature switches, colours, print
// header switches, security thresholds and e-mail settings. Loaded after the
// database is connected and again at every logon.
class CParm
{
public:
    // Loads the row through the shared query. On failure tells the user and
    // sets LoadFailed; the fields read so far keep their values.
    CParm();

    // True after a failed Load; a later successful Load sets it back to false.
    bool LoadFailed = false;
    // Not among Columns, so Load leaves it untouched.
    TAsteriskValue AsteriskValues;

    QString Company;
    QString JuvaAdmin;
    QString Ext;
    QString Hdr1;
    QString Hdr2;
    QString PrSecLvl;
    YNFlag AutoRev;
    YNFlag TrackAmend;
    YNFlag ShowRead;
    YNFlag PrintCover;
    qint32 DBVer = 0;
    YNFlag LogonFlow;
    QString LogFlowKey;
    YNFlag AutoSave;
    qint32 ASinterval = 0;
    YNFlag WantCol;
    qint32 ChgCol = 0;
    YNFlag AutoClean;
    QString MailHost;
    QString JAimage;
    qint32 DASNum = 0;
    qint32 LeftMargin = 0;
    qint32 RightMargin = 0;
    qint32 TopMargin = 0;
    qint32 BottomMargin = 0;
    YNFlag Shelf;
    qint32 ShelfNum = 0;
    YNFlag ShelfAutoMan;
    qint32 ChgCol2 = 0;
    YNFlag WantArch;
    qint32 EmailSecLvl = 0;
    qint32 MailPort = 0;
    QString ReturnEmail;
    YNFlag TimeOn;
    qint32 TimeProc = 0;
    YNFlag AutoLogon;
    YNFlag AutoRevGAF;
    YNFlag AutoRevImage;
    qint32 ChgCol3 = 0;
    YNFlag HeadRem;
    YNFlag Freq;
    qint32 ShelfMonth = 0;
    QString SysCurrency;
    qint32 SEQ_BATCH1 = 0;
    qint32 SEQ_BATCH2 = 0;
    qint32 SEQ_BATCH3 = 0;
    qint32 SEQ_BATCH4 = 0;
    QString Notify;
    QString SpecDir;
    qint32 ColBlue = 0;
    qint32 ColRed = 0;
    qint32 ColOrange = 0;
    qint32 ColGreen = 0;
    qint32 BatchID = 0;
    qint32 CertificateNumber = 0;
    YNFlag OICADD;
    YNFlag UseEmail;
    YNFlag ViewAddendum;
    QString PrevCorr;
    YNFlag KirvoSecurityBox;
    YNFlag KirvoShowCheckSum;
    qint32 TrainNotifyPeriod = 0;
    qint32 AuditRecords = 0;
    QString Librarian_DIV;
    QString Librarian_Image;
    YNFlag RUNLIBRARIAN;
    YNFlag PRINT_TITLE;
    YNFlag PRINT_REVNO;
    YNFlag PRINT_HDR1;
    YNFlag PRINT_HDR2;
    YNFlag PRINT_EFFDATE;
    YNFlag PRINT_REVDATE;
    YNFlag PRINT_PREPBY;
    YNFlag PRINT_APPBY;
    YNFlag PRINT_FULLKEY;
    qint32 LibrarianColDistance = 0;
    QString LibrarianPlacement;
    qint32 LibrarianHeight = 0;
    qint32 LibrarianItemSize = 0;
    qint32 LibrarianColHeightDistance = 0;
    YNFlag LibrarianItemBold;
    YNFlag LibrarianItemItalic;
    YNFlag LibrarianItemUnderline;
    YNFlag LibrarianItemStrike;
    // Both are part of the SELECT, but after each successful Load they hold "N", whatever the
    // columns contain.
    YNFlag ActivateUserPublic;
    YNFlag ActivateUserPrivate;
    YNFlag ActivateProject;
    QString prn_RightMargin;
    QString prn_LeftMargin;
    QString prn_BottomMargin;
    QString prn_TopMargin;
    QString prn_HeaderDistance;
    QString prn_FooterDistance;
    QString prn_Orientation;
    QString prn_PaperSize;
    YNFlag DASStopSameDay;
    qint32 LibIndexColDistance = 0;
    QString LibIndexPlacement;
    qint32 LibIndexHeight = 0;
    qint32 LibIndexItemSize = 0;
    qint32 LibIndexColHeightDistance = 0;
    YNFlag LibIndexItemBold;
    YNFlag LibIndexItemItalic;
    YNFlag LibIndexItemUnderline;
    YNFlag LibIndexItemStrike;
    QString prn_RightMarginLAND;
    QString prn_LeftMarginLAND;
    QString prn_BottomMarginLAND;
    QString prn_TopMarginLAND;
    QString prn_HeaderDistanceLAND;
    QString prn_FooterDistanceLAND;
    QString ProjectFlowBMP;
    QString CompanyLogo;
    YNFlag PRINT_LOGO;
    YNFlag ShelfLifeDivDep;
    YNFlag AllowMacroPrint;
    qint32 DasLvl = 0;
    YNFlag PromptPrint;
    YNFlag SysInfoForUsers;
    qint32 GAFMinutes = 0;
    qint32 GRIDCOLORSCHEME = 0;
    qint32 GAF800x600 = 0;
    YNFlag GAFRES;
    qint32 MQXNumber = 0;
    qint32 CCRecruitNoOfCompanies = 0;
    QString SaveNewShelfLife;
    YNFlag ShowGAFHints;
    YNFlag ShowEMPartsOnReport;
    // Text, not a YNFlag; Load puts "N" in it when the column is empty.
    QString AdjustGAFResolution;
    QString SenderEmail;
    // Kept as plain text in this object; Load passes it to SecretFilter::remember after each
    // successful read.
    QString SMTPPassword;
    QString EMAPPNAME;
    QString TRNAPPNAME;
    YNFlag EMVIEWALL;
    QString LOGOSIZE;
    YNFlag repCondensed;
    YNFlag forceHomePage;
    YNFlag PRINT_DATEPRINTED;
    YNFlag SecureMailOnly;
    YNFlag MailSSL;
    YNFlag DasRejectToDraft;
    QString SynonymnPrevAction;
    QString SynonymnPrevActionTaken;
    YNFlag UseJEmailService;
    QString NearMissSynonymn;
    YNFlag IgnoreNearMissInves12;
    YNFlag AlertOIC;

    using Field = std::variant<QString CParm::*, qint32 CParm::*, YNFlag CParm::*>;
    struct Column
    {
        // Used verbatim in the SELECT, so it must match the J_PARM column name as the database
        // knows it.
        QString name;
        Field field;
    };
    // The columns in the order of the SELECT that loads them.
    static const std::vector<Column>& Columns();
    static QString SelectStatement();

    // Public so the row can be read again into the same object; see the constructor for what a
    // failure leaves.
    void Load();
};

extern CParm* GlobalParms;
