#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "gaf/GafWindow.h"

struct GafFrameInputs;

// The one reader of a frame's parameter texts (the object's TEXTDATA and
// TEXTDATA2). The rules:
//   1. A switch ("ALLOWSAVE=YES;") is on when that exact text occurs anywhere:
//      case counts, its ";" too; order does not matter.
//   2. A valued key ("DEFAULTROWS=") is read at its first occurrence, up to the
//      next ";"; a key with no ";" after it has no value. A windowed value
//      (the script levels: 10 characters, the file ids: 25) is the window after
//      the key cut before its first ";", empty without a ";" in the window.
//   3. The dial reads tag pairs ("<DT>5</DT>", JCommon::ExtractTag).
//   4. The feed address is ParamText2 after an exact "RSS=" prefix.
//   5. Numbers are whole decimal numbers: leading blanks, an optional sign,
//      digits, within 32 bits. A value that the kind must convert and that is
//      not such a number is a FrameParamError.
// parse reads only what the given kind reads; everything else is ignored.
namespace FrameParams {

// A parameter value that the frame cannot convert, or a number outside the
// range the frame can take. The GAF is not shown; the message names the GAF,
// the frame, the key and the value (and the range).
class FrameParamError : public GafBuildError
{
public:
    FrameParamError(const QString& gafKey, const QString& frameTitle, const QString& key, const QString& value);
    FrameParamError(const QString& gafKey, const QString& frameTitle, const QString& key, const QString& value,
                    int lowest, int highest);
    QString GafKey;
    QString FrameTitle;
    QString Key;
    QString Value;
};

// A value as a message shows it: characters that do not print (a NUL, a line
// break) written as "\x00" or "\u200b", so that the message holds the whole value.
QString Shown(const QString& value);

// The longest interval of the news ticker, in seconds (one day): its fetch and
// item intervals are 0 (never) to this.
constexpr int MaxFeedSeconds = 24 * 60 * 60;

// The dial's numbers: a whole number outside these is brought to the nearest
// bound; a value that is no number takes its default.
// The period (PVAL) is 0 to 100 years in its unit (PDT): 36500 days, 5200
// weeks, 1200 months or 100 years; 36500 without a unit, whose period is today.
int MaxPeriodValue(const QString& periodUnit);
// The gauge's maximum (MAX): 0 (the scale goes to the value) to MaxDialScale.
constexpr int MaxDialScale = 1000000000;
// The scale's divisions (DIVCNT): 0 (no scale) to MaxDialDivisions.
constexpr int MaxDialDivisions = 100;

// The largest grid a grid editor holds, in cells: its layout (the rows of
// "DEFAULTROWS=" and the heading row, times the columns) and every import.
constexpr int MaxGridCells = 100000;
// The widest column of a grid editor, in pixels.
constexpr int MaxGridColumnWidth = 10000;

// Where a parameter text comes from, for the errors it may raise.
struct FrameOrigin
{
    QString GafKey;
    QString FrameTitle;
};

// How a word of the vocabulary is read.
enum class Form {
    Switch,         // on when the exact text occurs (rule 1)
    WindowedValue,  // a value within a window of characters after the key (rule 2)
    WholeNumber,    // a value up to ";" converted to a whole number (rules 2, 5)
    PictureName,    // "GIFFILE=": characters 9 to the next-to-last of the whole text
    Tag,            // a tag pair (rule 3)
    Prefix,         // a prefix of the whole text (rule 4)
    GridLayout      // the grid editor's headings and widths
};

// One line of the complete vocabulary: the text, which parameter text holds it
// (1 = ParamText, 2 = ParamText2), its form, the window of a windowed value,
// and the kinds that read it.
struct Word
{
    QString Text;
    int ParamNo;
    Form ReadAs;
    int Window;
    QList<int> Kinds;
};
const QList<Word>& Vocabulary();

// The seven "ObjColor=" switches in the order they are tested: Blue (scheme 1),
// Green, Yellow, Red, Pink, Orange, Brown (scheme 7).
const QStringList& ColourSwitches();

// The first "ObjColor=" switch present (1 to 7), 0 for none.
int ObjColor(const QString& paramText);

// Rule 1.
bool HasSwitch(const QString& text, const QString& switchText);
// Rule 2: the value after the key's first occurrence up to the next ";";
// nothing when the key is missing or no ";" follows it.
std::optional<QString> ValueOf(const QString& text, const QString& key);
// Rule 2, windowed: empty when the key is missing or no ";" lies in the window.
QString WindowedValue(const QString& text, const QString& key, int window);
// Rule 5.
std::optional<qint32> WholeNumber(const QString& text);

// The grid editor's layout (ParamText2): the headings are read from the 14th
// character up to the ";" that opens the first ";GRIDWIDTHS", the widths after
// ";GRIDWIDTHS" and one more character; both are lists of items each ended by
// ";" (text after the last ";" is not an item). The columns are the width
// items, each 0 to MaxGridColumnWidth. Without ";GRIDWIDTHS" there are no
// columns.
struct GridLayout
{
    QStringList Headings;
    QList<int> Widths;
};

// The dial's tag pairs. Numbers that do not convert take their default,
// except DT (a FrameParamError); a DT outside 1 to 13 gives 0 (no gauge).
// PVAL, MAX and DIVCNT outside their bounds (above) take the nearest bound.
struct DialSettings
{
    int DialType = 0;
    bool AllUsers = false;     // WHO exactly "ALLUSERS"
    int OrangeLevel = 0;
    int RedLevel = 0;
    int MaxValue = 100;
    int PeriodValue = 1;
    QString PeriodUnit;        // "Days", "Weeks", "Months", "Years" or other (no period)
    QString DivFilter;         // DIV, empty for "*ALL*"
    bool AllDivisions = false; // DIV exactly "*ALL*"
    int DivisionCount = 10;
};

// What the frame of one kind reads from its texts. Fields of other kinds keep
// their defaults.
struct FrameSettings
{
    int Kind = 0;
    // 13-18: the first "ObjColor=" switch present (1 Blue ... 7 Brown), 0 for none.
    int ObjColor = 0;
    // 13, 14: false with "AUDIT=NO;".
    bool AuditOn = true;
    // 13: "LEV1=", "LEV2=" and "LEV3=" all present; the levels, 0 for no filter.
    bool PickerMode = false;
    int Level1 = 0;
    int Level2 = 0;
    int Level3 = 0;
    // 14: "STARTUPBLANK=YES;".
    bool StartupBlank = false;
    // 15, 16.
    bool AllowSave = false;
    bool AllowRetrieve = false;
    // 15, 16, 18.
    bool RetrieveFlow = false;
    bool RetrieveDivDep = false;
    bool RetrieveDiv = false;
    bool SeeOwn = false;
    // 18.
    bool SeeAll = false;
    // 16.
    bool RowChange = false;
    // 0 or more, so that the grid with its heading row stays within MaxGridCells.
    int DefaultRows = 0;
    QString FromID;
    QString ToID;
    GridLayout Grid;
    // 17: the month view with "OPENAS=MONTH;" unless "OPENAS=DAY;" is there too.
    bool MonthView = false;
    // 20.
    QString GifFile;
    bool GifLoop = false;
    bool GifStretch = false;
    bool GifTransparent = false;
    // 21.
    DialSettings Dial;
    // 22: seconds, 0 when not given (a key without its ";"), at most MaxFeedSeconds; the feed address.
    int FetchSeconds = 0;
    int ChangeSeconds = 0;
    QString FeedURL;
};

// Reads the texts of a frame of kind (13 to 22). Throws FrameParamError.
FrameSettings parse(int kind, const QString& paramText, const QString& paramText2, const FrameOrigin& origin = {});
// The settings of the frame the inputs describe, named by its GAF and title.
FrameSettings parse(const GafFrameInputs& inputs);
// The start script of a script frame: LNKKEY characters 10 to 14 as a whole
// number. Throws FrameParamError naming "LNKKEY".
int StartScriptID(const GafFrameInputs& inputs);

} // namespace FrameParams
