/*
 * Turns J_FLDATA_V4 rows into object records, decides what each object becomes on the screen, and
 * loads the object list of one GAF. Load reads the central rows through query 1 in TheType order
 * and numbers each object by its place. When GafLocalCopy::IsOpen, Load then rewrites the GAF's
 * rows in the local database through query 12 from the same records. GafLocalCopy::Use wraps each
 * local step, so a database error there is reported once per local file and the GAF keeps its
 * central data.
 */
#include "gaf/TGAFFlowData.h"

#include <QFileInfo>

#include "core/CurrentUser.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

namespace {

// Gives the column text without trailing blanks, or whenEmpty when nothing is left, so a column of
// only blanks also gives whenEmpty.
QString textOr(const TJUVAQuery& q, int column, const QString& whenEmpty)
{
    const QString s = RightTrimmed(q.GetFieldString(column));
    return s.isEmpty() ? whenEmpty : s;
}

// Only a column that holds exactly "Y" after trimming counts as true; "y", "N" and an empty column
// are all false.
bool isYTrimmed(const TJUVAQuery& q, int column)
{
    return RightTrimmed(q.GetFieldString(column)) == QLatin1String("Y");
}

} // namespace

// Columns are read by position, from 2 to 23. Column 1 (FLWKEY) is not read and flwKey is stored
// in its place. The text defaults (" " and "L") are applied here, so writeLocal stores the default
// rather than the empty column.
TGAFFlowDataRecord ReadFlowDataRecord(const TJUVAQuery& q, const QString& flwKey)
{
    TGAFFlowDataRecord r;
    r.FlwKey = flwKey;
    r.X = q.GetFieldInteger(2);
    r.Y = q.GetFieldInteger(3);
    r.X2 = q.GetFieldInteger(4);
    r.Y2 = q.GetFieldInteger(5);
    r.TheType = q.GetFieldInteger(6);
    r.Flag = isYTrimmed(q, 7);
    r.LnkKey = textOr(q, 8, QStringLiteral(" "));
    r.TextData = textOr(q, 9, QStringLiteral("L"));
    r.Shadow = q.GetFieldInteger(10);
    r.Fill = q.GetFieldInteger(11);
    r.ThreeD = q.GetFieldInteger(12);
    r.Title = textOr(q, 13, QStringLiteral(" "));
    r.FCol = q.GetFieldInteger(14);
    r.FSize = q.GetFieldInteger(15);
    r.FName = textOr(q, 16, QStringLiteral(" "));
    r.FBold = isYTrimmed(q, 17);
    r.FItalic = isYTrimmed(q, 18);
    r.FUnderline = isYTrimmed(q, 19);
    r.FStrike = isYTrimmed(q, 20);
    r.SecLvl = q.GetFieldInteger(21);
    r.PurgeArray = isYTrimmed(q, 22);
    r.TextData2 = RightTrimmed(q.GetFieldString(23));
    return r;
}

namespace {

// Parameter numbers follow the column list one for one, so a column added to the INSERT needs its
// parameter at the same place. Flags go through YNText and TextData2 goes as a memo.
void writeLocal(TJUVAQuery& q, const TGAFFlowDataRecord& r)
{
    q.SetSQLText(QStringLiteral(
        "INSERT INTO J_FLDATA_V4 (FLWKEY, X, Y, X2, Y2, TheTYPE, FLAG, LNKKEY, TEXTDATA, SHADOW, FILL,  THREED, TITLE, "
        "FCOL, FSIZE, FNAME, FBOLD, FITALIC, FUNDERLINE, FSTRIKE,   SECLVL, PURGEARRAY, TEXTDATA2)  "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "));
    q.PrepareSQL();
    q.SetParamString(1, r.FlwKey);
    q.SetParamInteger(2, r.X);
    q.SetParamInteger(3, r.Y);
    q.SetParamInteger(4, r.X2);
    q.SetParamInteger(5, r.Y2);
    q.SetParamInteger(6, r.TheType);
    q.SetParamString(7, YNText(r.Flag));
    q.SetParamString(8, r.LnkKey);
    q.SetParamString(9, r.TextData);
    q.SetParamInteger(10, r.Shadow);
    q.SetParamInteger(11, r.Fill);
    q.SetParamInteger(12, r.ThreeD);
    q.SetParamString(13, r.Title);
    q.SetParamInteger(14, r.FCol);
    q.SetParamInteger(15, r.FSize);
    q.SetParamString(16, r.FName);
    q.SetParamString(17, YNText(r.FBold));
    q.SetParamString(18, YNText(r.FItalic));
    q.SetParamString(19, YNText(r.FUnderline));
    q.SetParamString(20, YNText(r.FStrike));
    q.SetParamInteger(21, r.SecLvl);
    q.SetParamString(22, YNText(r.PurgeArray));
    q.SetParamMemo(23, r.TextData2);
    q.Execute();
}

} // namespace

// Worked cases for type 12: Shadow 3 gives HotSpotGaf + 3 = 11 (HotSpotFile), Shadow 15 and 16
// give 23 and 24 (the hot panels), and Shadow 5 to 14 give the frame kinds 13 to 22. A negative
// Shadow or one above 16 is Ignored.
int TGAFFlowData::ElementKind() const
{
    switch (Record.TheType) {
    case 1:
        return GafKind::IconGaf;
    case 2:
        return GafKind::IconDocument;
    case 14:
        return GafKind::IconAppLink;
    case 21:
        return GafKind::IconPicture;
    // For text objects Y2 is the link kind. With 1 the label links to a GAF. With 2 it links to a
    // GAF when LnkKey has exactly 9 characters and to a document otherwise. Any other value gives
    // a plain label.
    case 8:
    case 81:
        if (Record.Y2 == 1)
            return GafKind::LabelGaf;
        if (Record.Y2 == 2)
            return Record.LnkKey.size() == 9 ? GafKind::LabelGaf : GafKind::LabelDocument;
        return GafKind::Label;
    case 12:
        return Record.Shadow >= 0 && Record.Shadow <= 16 ? GafKind::HotSpotGaf + Record.Shadow : GafKind::Ignored;
    default:
        return GafKind::Ignored;
    }
}

TGAFFlowDataList::TGAFFlowDataList(const QString& flwKey)
    : FlwKey(flwKey)
{
}

const TGAFFlowData* TGAFFlowDataList::Find(int position) const
{
    // Load sets Position to the vector index, so it is used directly. An out-of-range position
    // gives nullptr, whereas Item would throw.
    return position >= 0 && position < Count() ? m_items.at(position).get() : nullptr;
}

void TGAFFlowDataList::Load()
{
    // Everything is read before anything is written, so that a failure while
    // reading leaves the list and the local copy as they were.
    std::vector<std::unique_ptr<TGAFFlowData>> items;
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT * FROM J_FLDATA_V4 WHERE FlwKey = ? Order By TheType"));
    q.PrepareSQL();
    q.SetParamString(1, FlwKey);
    q.Execute();
    while (q.Fetch()) {
        auto item = std::make_unique<TGAFFlowData>();
        item->Record = ReadFlowDataRecord(q, FlwKey);
        // Positions run 0, 1, 2… in fetch order, so they follow the TheType order of the query.
        item->Position = int(items.size());
        items.push_back(std::move(item));
    }
    q.CloseQuery();

    // GafLocalCopy::Use catches a DatabaseError from the local refresh, so the list below is still
    // replaced with the central rows.
    if (GafLocalCopy::IsOpen()) {
        GafLocalCopy::Use([&] {
            TJUVAQuery& local = DataWrapper->Query(12);
            // The delete and all the inserts share one transaction, so the local copy holds either
            // the old rows or every new one.
            RunInTransaction(*local.DBConnection, [&] {
                local.CloseQuery();
                local.SetSQLText(QStringLiteral("DELETE FROM J_FLDATA_V4 WHERE FlwKey = ? "));
                local.PrepareSQL();
                local.SetParamString(1, FlwKey);
                local.Execute();
                for (const auto& item : items)
                    writeLocal(local, item->Record);
            });
        });
    }
    m_items = std::move(items);
}

namespace GafLocalCopy {

bool IsOpen()
{
    // A remote user and a data module are both needed, and query 12's connection must be connected
    // to a local file.
    if (!RemoteUserOn || !DataWrapper)
        return false;
    const TJUVAConnection* local = DataWrapper->Query(12).DBConnection;
    if (!local || !local->Connected() || !local->isLocalFile())
        return false;
    const TJUVAConnection& central = DataWrapper->Connection(1);
    // A central database that is not a file cannot be the same database as the local file.
    if (!central.isLocalFile())
        return true;
    // Canonical paths compare the files themselves, so two names for one file count as the same
    // database, and the local copy is then not used.
    const QString localFile = QFileInfo(local->database().databaseName()).canonicalFilePath();
    return localFile != QFileInfo(central.database().databaseName()).canonicalFilePath();
}

void Use(const std::function<void()>& step)
{
    // The local database the user was last told about.
    static QString told;
    TJUVAQuery& local = DataWrapper->Query(12);
    try {
        step();
    } catch (const DatabaseError& e) {
        // The query is closed so that the next use of query 12 does not find it still open.
        local.CloseQuery();
        const QString file = local.DBConnection->database().databaseName();
        // A second failure on the same local file is silent. A failure on another file is
        // reported, and that file becomes the remembered one.
        if (told == file)
            return;
        told = file;
        MessageBox::warning(nullptr, e.describe(QStringLiteral("The local copy of the GAFs could not be used or "
                                                               "refreshed; the GAFs open from the central database.")));
    }
}

} // namespace GafLocalCopy
