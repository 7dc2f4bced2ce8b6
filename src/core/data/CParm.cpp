/*
 * Loads the single J_PARM row into CParm through a table of column names and member pointers.
 * Columns lists each column with the field it fills; SelectStatement joins those names into the
 * SELECT, and Load runs it on the shared query, walks the same table to read each column by
 * position and stores text, numbers or Y/N switches according to the member's type. After reading,
 * Load forces the two user-activation switches off, gives AdjustGAFResolution a default and passes
 * the SMTP password to SecretFilter; a database error sets LoadFailed and shows a message instead.
 */
#include "core/data/CParm.h"

#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "platform/SecretFilter.h"

CParm* GlobalParms = nullptr;

// Keeps the text untouched in Text and derives Value with only trailing blanks removed: "Y  " is
// on, while " Y", "y", "YES" and an empty text are off.
YNFlag YNFlag::fromText(const QString& text)
{
    YNFlag flag;
    flag.Text = text;
    // Steps back from the end past any character QChar::isSpace accepts, tabs and newlines
    // included; for an all-blank text end stops at 0.
    int end = int(text.size());
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    flag.Value = text.left(end) == QLatin1String("Y");
    return flag;
}

// Built on the first call and shared by every later one. Its order is the order of the SELECT and
// of the field numbers Load reads, so columns are added, removed or moved only here; the member
// pointer's type (text, integer or YNFlag) picks how Load reads each one.
const std::vector<CParm::Column>& CParm::Columns()
{
    static const std::vector<Column> columns = {
        {QStringLiteral("Company"), &CParm::Company},
        {QStringLiteral("JuvaAdmin"), &CParm::JuvaAdmin},
        {QStringLiteral("Ext"), &CParm::Ext},
        {QStringLiteral("Hdr1"), &CParm::Hdr1},
        {QStringLiteral("Hdr2"), &CParm::Hdr2},
        {QStringLiteral("PrSecLvl"), &CParm::PrSecLvl},
        {QStringLiteral("AutoRev"), &CParm::AutoRev},
        {QStringLiteral("TrackAmend"), &CParm::TrackAmend},
        {QStringLiteral("ShowRead"), &CParm::ShowRead},
        {QStringLiteral("PrintCover"), &CParm::PrintCover},
        {QStringLiteral("DBVer"), &CParm::DBVer},
        {QStringLiteral("LogonFlow"), &CParm::LogonFlow},
        {QStringLiteral("LogFlowKey"), &CParm::LogFlowKey},
        {QStringLiteral("AutoSave"), &CParm::AutoSave},
        {QStringLiteral("ASinterval"), &CParm::ASinterval},
        {QStringLiteral("WantCol"), &CParm::WantCol},
        {QStringLiteral("ChgCol"), &CParm::ChgCol},
        {QStringLiteral("AutoClean"), &CParm::AutoClean},
        {QStringLiteral("MailHost"), &CParm::MailHost},
        {QStringLiteral("JAimage"), &CParm::JAimage},
        {QStringLiteral("DASNum"), &CParm::DASNum},
        {QStringLiteral("LeftMargin"), &CParm::LeftMargin},
        {QStringLiteral("RightMargin"), &CParm::RightMargin},
        {QStringLiteral("TopMargin"), &CParm::TopMargin},
        {QStringLiteral("BottomMargin"), &CParm::BottomMargin},
        {QStringLiteral("Shelf"), &CParm::Shelf},
        {QStringLiteral("ShelfNum"), &CParm::ShelfNum},
        {QStringLiteral("ShelfAutoMan"), &CParm::ShelfAutoMan},
        {QStringLiteral("ChgCol2"), &CParm::ChgCol2},
        {QStringLiteral("WantArch"), &CParm::WantArch},
        {QStringLiteral("EmailSecLvl"), &CParm::EmailSecLvl},
        {QStringLiteral("MailPort"), &CParm::MailPort},
        {QStringLiteral("ReturnEmail"), &CParm::ReturnEmail},
        {QStringLiteral("TimeOn"), &CParm::TimeOn},
        {QStringLiteral("TimeProc"), &CParm::TimeProc},
        {QStringLiteral("AutoLogon"), &CParm::AutoLogon},
        {QStringLiteral("AutoRevGAF"), &CParm::AutoRevGAF},
        {QStringLiteral("AutoRevImage"), &CParm::AutoRevImage},
        {QStringLiteral("ChgCol3"), &CParm::ChgCol3},
        {QStringLiteral("HeadRem"), &CParm::HeadRem},
        {QStringLiteral("Freq"), &CParm::Freq},
        {QStringLiteral("ShelfMonth"), &CParm::ShelfMonth},
        {QStringLiteral("SysCurrency"), &CParm::SysCurrency},
        {QStringLiteral("SEQ_BATCH1"), &CParm::SEQ_BATCH1},
        {QStringLiteral("SEQ_BATCH2"), &CParm::SEQ_BATCH2},
        {QStringLiteral("SEQ_BATCH3"), &CParm::SEQ_BATCH3},
        {QStringLiteral("SEQ_BATCH4"), &CParm::SEQ_BATCH4},
        {QStringLiteral("Notify"), &CParm::Notify},
        {QStringLiteral("SpecDir"), &CParm::SpecDir},
        {QStringLiteral("ColBlue"), &CParm::ColBlue},
        {QStringLiteral("ColRed"), &CParm::ColRed},
        {QStringLiteral("ColOrange"), &CParm::ColOrange},
        {QStringLiteral("ColGreen"), &CParm::ColGreen},
        {QStringLiteral("BatchID"), &CParm::BatchID},
        {QStringLiteral("CertificateNumber"), &CParm::CertificateNumber},
        {QStringLiteral("OICADD"), &CParm::OICADD},
        {QStringLiteral("UseEmail"), &CParm::UseEmail},
        {QStringLiteral("ViewAddendum"), &CParm::ViewAddendum},
        {QStringLiteral("PrevCorr"), &CParm::PrevCorr},
        {QStringLiteral("KirvoSecurityBox"), &CParm::KirvoSecurityBox},
        {QStringLiteral("KirvoShowCheckSum"), &CParm::KirvoShowCheckSum},
        {QStringLiteral("TrainNotifyPeriod"), &CParm::TrainNotifyPeriod},
        {QStringLiteral("AuditRecords"), &CParm::AuditRecords},
        {QStringLiteral("Librarian_DIV"), &CParm::Librarian_DIV},
        {QStringLiteral("Librarian_Image"), &CParm::Librarian_Image},
        {QStringLiteral("RUNLIBRARIAN"), &CParm::RUNLIBRARIAN},
        {QStringLiteral("PRINT_TITLE"), &CParm::PRINT_TITLE},
        {QStringLiteral("PRINT_REVNO"), &CParm::PRINT_REVNO},
        {QStringLiteral("PRINT_HDR1"), &CParm::PRINT_HDR1},
        {QStringLiteral("PRINT_HDR2"), &CParm::PRINT_HDR2},
        {QStringLiteral("PRINT_EFFDATE"), &CParm::PRINT_EFFDATE},
        {QStringLiteral("PRINT_REVDATE"), &CParm::PRINT_REVDATE},
        {QStringLiteral("PRINT_PREPBY"), &CParm::PRINT_PREPBY},
        {QStringLiteral("PRINT_APPBY"), &CParm::PRINT_APPBY},
        {QStringLiteral("PRINT_FULLKEY"), &CParm::PRINT_FULLKEY},
        {QStringLiteral("LibrarianColDistance"), &CParm::LibrarianColDistance},
        {QStringLiteral("LibrarianPlacement"), &CParm::LibrarianPlacement},
        {QStringLiteral("LibrarianHeight"), &CParm::LibrarianHeight},
        {QStringLiteral("LibrarianItemSize"), &CParm::LibrarianItemSize},
        {QStringLiteral("LibrarianColHeightDistance"), &CParm::LibrarianColHeightDistance},
        {QStringLiteral("LibrarianItemBold"), &CParm::LibrarianItemBold},
        {QStringLiteral("LibrarianItemItalic"), &CParm::LibrarianItemItalic},
        {QStringLiteral("LibrarianItemUnderline"), &CParm::LibrarianItemUnderline},
        {QStringLiteral("LibrarianItemStrike"), &CParm::LibrarianItemStrike},
        {QStringLiteral("ActivateUserPublic"), &CParm::ActivateUserPublic},
        {QStringLiteral("ActivateUserPrivate"), &CParm::ActivateUserPrivate},
        {QStringLiteral("ActivateProject"), &CParm::ActivateProject},
        {QStringLiteral("prn_RightMargin"), &CParm::prn_RightMargin},
        {QStringLiteral("prn_LeftMargin"), &CParm::prn_LeftMargin},
        {QStringLiteral("prn_BottomMargin"), &CParm::prn_BottomMargin},
        {QStringLiteral("prn_TopMargin"), &CParm::prn_TopMargin},
        {QStringLiteral("prn_HeaderDistance"), &CParm::prn_HeaderDistance},
        {QStringLiteral("prn_FooterDistance"), &CParm::prn_FooterDistance},
        {QStringLiteral("prn_Orientation"), &CParm::prn_Orientation},
        {QStringLiteral("prn_PaperSize"), &CParm::prn_PaperSize},
        {QStringLiteral("DASStopSameDay"), &CParm::DASStopSameDay},
        {QStringLiteral("LibIndexColDistance"), &CParm::LibIndexColDistance},
        {QStringLiteral("LibIndexPlacement"), &CParm::LibIndexPlacement},
        {QStringLiteral("LibIndexHeight"), &CParm::LibIndexHeight},
        {QStringLiteral("LibIndexItemSize"), &CParm::LibIndexItemSize},
        {QStringLiteral("LibIndexColHeightDistance"), &CParm::LibIndexColHeightDistance},
        {QStringLiteral("LibIndexItemBold"), &CParm::LibIndexItemBold},
        {QStringLiteral("LibIndexItemItalic"), &CParm::LibIndexItemItalic},
        {QStringLiteral("LibIndexItemUnderline"), &CParm::LibIndexItemUnderline},
        {QStringLiteral("LibIndexItemStrike"), &CParm::LibIndexItemStrike},
        {QStringLiteral("prn_RightMarginLAND"), &CParm::prn_RightMarginLAND},
        {QStringLiteral("prn_LeftMarginLAND"), &CParm::prn_LeftMarginLAND},
        {QStringLiteral("prn_BottomMarginLAND"), &CParm::prn_BottomMarginLAND},
        {QStringLiteral("prn_TopMarginLAND"), &CParm::prn_TopMarginLAND},
        {QStringLiteral("prn_HeaderDistanceLAND"), &CParm::prn_HeaderDistanceLAND},
        {QStringLiteral("prn_FooterDistanceLAND"), &CParm::prn_FooterDistanceLAND},
        {QStringLiteral("ProjectFlowBMP"), &CParm::ProjectFlowBMP},
        {QStringLiteral("CompanyLogo"), &CParm::CompanyLogo},
        {QStringLiteral("PRINT_LOGO"), &CParm::PRINT_LOGO},
        {QStringLiteral("ShelfLifeDivDep"), &CParm::ShelfLifeDivDep},
        {QStringLiteral("AllowMacroPrint"), &CParm::AllowMacroPrint},
        {QStringLiteral("DasLvl"), &CParm::DasLvl},
        {QStringLiteral("PromptPrint"), &CParm::PromptPrint},
        {QStringLiteral("SysInfoForUsers"), &CParm::SysInfoForUsers},
        {QStringLiteral("GAFMinutes"), &CParm::GAFMinutes},
        {QStringLiteral("GRIDCOLORSCHEME"), &CParm::GRIDCOLORSCHEME},
        {QStringLiteral("GAF800x600"), &CParm::GAF800x600},
        {QStringLiteral("GAFRES"), &CParm::GAFRES},
        {QStringLiteral("MQXNumber"), &CParm::MQXNumber},
        {QStringLiteral("CCRecruitNoOfCompanies"), &CParm::CCRecruitNoOfCompanies},
        {QStringLiteral("SaveNewShelfLife"), &CParm::SaveNewShelfLife},
        {QStringLiteral("ShowGAFHints"), &CParm::ShowGAFHints},
        {QStringLiteral("ShowEMPartsOnReport"), &CParm::ShowEMPartsOnReport},
        {QStringLiteral("AdjustGAFResolution"), &CParm::AdjustGAFResolution},
        {QStringLiteral("SenderEmail"), &CParm::SenderEmail},
        {QStringLiteral("SMTPPassword"), &CParm::SMTPPassword},
        {QStringLiteral("EMAPPNAME"), &CParm::EMAPPNAME},
        {QStringLiteral("TRNAPPNAME"), &CParm::TRNAPPNAME},
        {QStringLiteral("EMVIEWALL"), &CParm::EMVIEWALL},
        {QStringLiteral("LOGOSIZE"), &CParm::LOGOSIZE},
        {QStringLiteral("repCondensed"), &CParm::repCondensed},
        {QStringLiteral("forceHomePage"), &CParm::forceHomePage},
        {QStringLiteral("PRINT_DATEPRINTED"), &CParm::PRINT_DATEPRINTED},
        {QStringLiteral("SecureMailOnly"), &CParm::SecureMailOnly},
        {QStringLiteral("MailSSL"), &CParm::MailSSL},
        {QStringLiteral("DasRejectToDraft"), &CParm::DasRejectToDraft},
        {QStringLiteral("SynonymnPrevAction"), &CParm::SynonymnPrevAction},
        {QStringLiteral("SynonymnPrevActionTaken"), &CParm::SynonymnPrevActionTaken},
        {QStringLiteral("UseJEmailService"), &CParm::UseJEmailService},
        {QStringLiteral("NearMissSynonymn"), &CParm::NearMissSynonymn},
        {QStringLiteral("IgnoreNearMissInves12"), &CParm::IgnoreNearMissInves12},
        {QStringLiteral("AlertOIC"), &CParm::AlertOIC}
    };
    return columns;
}

// Rebuilt from Columns on every call, giving "SELECT Company, JuvaAdmin, ..., AlertOIC FROM
// J_PARM"; there is no WHERE clause, and Load uses only the first row returned.
QString CParm::SelectStatement()
{
    QStringList names;
    for (const Column& c : Columns())
        names.append(c.name);
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM J_PARM");
}

// Loads at once; a failure is reported from inside Load and leaves the object built with
// LoadFailed set rather than throwing.
CParm::CParm()
{
    Load();
}

// Can be called again on the same object; each column read overwrites its field.
void CParm::Load()
{
    try {
        // Query 1 of DataWrapper is shared, so it is closed first to drop whatever it still holds
        // and closed again once the row is read.
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(SelectStatement());
        q.PrepareSQL();
        // A DatabaseError from any of these steps or from the field reads below goes to the catch
        // block; other exceptions are not caught here.
        q.Execute();
        // An empty table leaves empty texts, zeros and switches off; the database
        // version check at logon then stops the program.
        if (q.FetchFirst()) {
            // Field numbers start at 1 for the first selected column, and c rises once per column,
            // skipped ones included, so it stays in step with the SELECT list.
            int c = 1;
            for (const Column& column : Columns()) {
                // These two columns are still selected, so c must still advance past them, but
                // their values are never stored; both are set after the loop.
                if (column.name == QLatin1String("ActivateUserPublic") || column.name == QLatin1String("ActivateUserPrivate")) {
                    ++c; // selected, but these features are always off
                    continue;
                }
                // std::get_if picks the reader from the member pointer's type: text columns
                // through GetFieldString, integers through GetFieldInteger, and the remaining case
                // must be a YNFlag, read as text and passed through YNFlag::fromText.
                if (auto* text = std::get_if<QString CParm::*>(&column.field))
                    this->*(*text) = q.GetFieldString(c);
                else if (auto* number = std::get_if<qint32 CParm::*>(&column.field))
                    this->*(*number) = q.GetFieldInteger(c);
                else
                    this->*std::get<YNFlag CParm::*>(column.field) = YNFlag::fromText(q.GetFieldString(c));
                ++c;
            }
        }
        q.CloseQuery();
        // Set whatever the row held and also when the table is empty, so both switches are off
        // after every successful load.
        ActivateUserPublic = YNFlag::fromText(QStringLiteral("N"));
        ActivateUserPrivate = YNFlag::fromText(QStringLiteral("N"));
        // An empty column, or an empty table on the first load, leaves "N" here instead of an
        // empty text.
        if (AdjustGAFResolution.isEmpty())
            AdjustGAFResolution = QStringLiteral("N");
        // Runs after every successful load, also when the password is empty.
        SecretFilter::remember(SMTPPassword);
        // Clears a failure left by an earlier Load on the same object.
        LoadFailed = false;
    } catch (const DatabaseError& e) {
        // Skips the forced switches and the AdjustGAFResolution default, so those keep what they
        // held before this call.
        LoadFailed = true;
        // e.describe builds the shown message from this text and the error; nothing here stops the
        // program, so callers learn of the failure only through LoadFailed.
        MessageBox::error(nullptr,
                          e.describe(QStringLiteral("There was a critical error reading Global Parameters.\n\rThis Module "
                                                    "will HALT.\n\rPlease contact your Juva Administrator.\n\r \n\r"
                                                    "Possible Solution will be to run JAdmin that will apply any pending "
                                                    "database changes.")));
    }
}
