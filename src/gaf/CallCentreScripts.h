#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class TJUVAQuery;

// The call-centre script tables as the two script frames read them, and the
// result rows they write. The script tables are maintained by another module
// of the suite; this program only reads them. Database errors reach the caller.
namespace CallCentreScripts {

struct Script
{
    int ScriptID = 0;
    QString ScriptName;
    int ScriptQuestionID = 0; // the first script question
};

// One answer offered to a script question; slot n belongs to answer button n.
struct AnswerSlot
{
    int ScriptAnswerID = 0;
    int AnswerID = 0;
    int ScriptQuestionID = 0;
    int FollowScriptQuestionID = 0; // 0 or below: the script ends with this answer
    QString AnswerFunction;
    QString TheAnswer;
    QString TheAction;
    QString FollowQuestionText;     // the question that follows, without macros
    // Read by the graphical frame only.
    int AnswerWeatherPattern = 0;
    int FollowScriptID = 0;
    QString FollowScriptFirstQuestionText;
    bool NotesMandatory = false;
};

// The plain frame offers nine answers, the graphical one twelve (four groups of three).
constexpr int PlainSlots = 9;
constexpr int GraphicalSlots = 12;
using GraphicalAnswers = std::array<AnswerSlot, GraphicalSlots>;

std::optional<Script> FindScript(TJUVAQuery& q, int scriptId);
// The scripts of the picker: every level above 0 must match.
QList<Script> PickScripts(TJUVAQuery& q, int level1, int level2, int level3);

struct Question
{
    int QuestionID = 0;
    QString TheQuestion; // as stored, macros not expanded
};
// The question placed as scriptQuestionId; nothing when either row is missing.
std::optional<Question> FindQuestion(TJUVAQuery& q, int scriptQuestionId);

// The first nine answers of the script question in their sequence, each with
// the text of the question it leads to.
QList<AnswerSlot> LoadAnswers(TJUVAQuery& q, int scriptQuestionId);
// The answers of the graphical frame: the first three of each group 1 to 4 in
// slots 3(g-1)+1 .. 3(g-1)+3, each with the question it leads to or the first
// question of the script it leads to.
GraphicalAnswers LoadAnswerGroups(TJUVAQuery& q, int scriptQuestionId);

// One answered question.
struct Result
{
    int ScriptID = 0;
    QString ScriptQuestion;
    QString ScriptAnswer;
    QString ScriptInserted;
};
// The plain frame's row: five columns under the next free ScriptResultID, in
// one transaction. Answers the id.
int RecordResult(TJUVAQuery& q, const Result& result);

// The graphical frame's row: all ten columns, the date as "yyyy/MM/dd" and the
// time as "HH:mm" of when. sessionId 0 takes a new run number (the highest
// plus one, 1 for the first) inside the transaction that writes the row, so a
// clash with another client takes a fresh one; the number is handed back only
// once the row is committed. Answers the ScriptResultID.
struct FullResult
{
    Result Answer;
    QString UserID;
    QString FlwKey;
    QDateTime When;
};
int RecordResult(TJUVAQuery& q, const FullResult& result, int& sessionId);

} // namespace CallCentreScripts
