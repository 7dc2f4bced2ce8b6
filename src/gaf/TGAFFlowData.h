#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TJUVAQuery;

// One J_FLDATA_V4 row: an object placed on a GAF. Texts are kept without
// trailing blanks; the Y/N columns are true only for exactly 'Y'.
struct TGAFFlowDataRecord
{
    QString FlwKey;
    int X = 0;
    int Y = 0;
    int X2 = 0;
    int Y2 = 0; // for text objects the link kind, not a coordinate
    int TheType = 0;
    bool Flag = false;
    QString LnkKey;   // " " when the column is empty
    QString TextData; // "L" when the column is empty
    int Shadow = 0;
    int Fill = 0;
    int ThreeD = 0;
    QString Title;    // " " when the column is empty
    int FCol = 0;
    int FSize = 0;
    QString FName;    // " " when the column is empty
    bool FBold = false;
    bool FItalic = false;
    bool FUnderline = false;
    bool FStrike = false;
    int SecLvl = 0;
    bool PurgeArray = false;
    QString TextData2;
};

// The J_FLDATA_V4 row at q's cursor, read by position (SELECT *).
TGAFFlowDataRecord ReadFlowDataRecord(const TJUVAQuery& q, const QString& flwKey);

// What an object is on the screen, from its type, link kind, link length and
// sub-kind. 0: ignored, no control.
namespace GafKind {
constexpr int Ignored = 0;
constexpr int IconGaf = 1;
constexpr int IconDocument = 2;
constexpr int IconAppLink = 3;
constexpr int IconPicture = 4;
constexpr int Label = 5;
constexpr int LabelGaf = 6;
constexpr int LabelDocument = 7;
constexpr int HotSpotGaf = 8;
constexpr int HotSpotDocument = 9;
constexpr int HotSpotAppLink = 10;
constexpr int HotSpotFile = 11;
constexpr int HotSpotPicture = 12;
constexpr int FirstFrame = 13; // script, graphical script, text editor, grid editor, calendar,
constexpr int LastFrame = 22;  // call history, user set-up, animated picture, dial, RSS
constexpr int FrameGif = 20;
constexpr int FrameDial = 21;
constexpr int FrameRss = 22;
constexpr int HotPanelReports = 23;
constexpr int HotPanelDas = 24;

inline bool isFrame(int kind)
{
    return kind >= FirstFrame && kind <= LastFrame;
}
} // namespace GafKind

// One object of an open GAF. Position is its place in load order and the tag of
// the control built for it.
class TGAFFlowData
{
public:
    TGAFFlowDataRecord Record;
    int Position = 0;

    int ElementKind() const;
};

// The objects of one GAF in load order.
class TGAFFlowDataList
{
public:
    explicit TGAFFlowDataList(const QString& flwKey = QString());

    QString FlwKey;

    // Reads the objects from the central database, ordered by type. For a
    // remote user whose local database is open, the local object rows of the
    // GAF are replaced by them in one transaction (GafLocalCopy::Use).
    // Errors of the central read reach the caller; the list and the local copy
    // are then unchanged.
    void Load();

    int Count() const { return int(m_items.size()); }
    const TGAFFlowData& Item(int position) const { return *m_items.at(position); }
    // The object whose Position is position, or nullptr.
    const TGAFFlowData* Find(int position) const;

private:
    std::vector<std::unique_ptr<TGAFFlowData>> m_items;
};

namespace GafLocalCopy {
// The remote user's local database is open as a file of its own (query 12 on
// connection 13, not the central database): only then are local copies read
// and written.
bool IsOpen();
// Runs step, a read or refresh of the local copy. A database error (a
// read-only or locked local file) does not stop the GAF, which then has its
// rows from the central database: the user is told once for the local
// database.
void Use(const std::function<void()>& step);
} // namespace GafLocalCopy
