/*
 * Reads scripts, questions and answers, and writes script results, all through one TJUVAQuery that
 * the caller passes in. Every helper closes the query before it sets new text and closes it again
 * after reading. Nested lookups on the same query therefore only start once the outer result has
 * been read to the end and closed. Rows are read by column position, so the SELECT lists and the
 * table column order must stay in step with the field numbers used.
 */
#include "gaf/CallCentreScripts.h"

#include "core/data/DataMod.h"

namespace CallCentreScripts {

namespace {

// Parameters are bound by position, from 1 upwards, in the order of values, so they must follow
// the order of the "?" marks in sql.
void run(TJUVAQuery& q, const QString& sql, const QList<int>& values)
{
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < values.size(); ++i)
        q.SetParamInteger(i + 1, values.at(i));
    q.Execute();
}

Script scriptOf(const TJUVAQuery& q)
{
    // SELECT * is read by position: ID, name and first script question must be the first three
    // columns of M_CC_SCRIPT.
    return {q.GetFieldInteger(1), RightTrimmed(q.GetFieldString(2)), q.GetFieldInteger(3)};
}

// The text of the question placed as scriptQuestionId, or "".
QString followQuestionText(TJUVAQuery& q, int scriptQuestionId)
{
    run(q,
        QStringLiteral(" SELECT Q.TheQuestion FROM M_CC_SCRIPT_QUESTION SQ, M_CC_QUESTION Q "
                       "WHERE SQ.QuestionID = Q.QuestionID AND SQ.ScriptQuestionID=? "),
        {scriptQuestionId});
    const QString text = q.Fetch() ? q.GetFieldString(1) : QString();
    q.CloseQuery();
    return text;
}

// The text of the first question of the script, or "" when a row is missing.
QString firstQuestionText(TJUVAQuery& q, int scriptId)
{
    // FindScript closes the query before FindQuestion reuses it, so the two lookups can run one
    // after the other on q.
    const std::optional<Script> script = FindScript(q, scriptId);
    if (!script)
        return QString();
    const std::optional<Question> question = FindQuestion(q, script->ScriptQuestionID);
    return question ? question->TheQuestion : QString();
}

const QString AnswerColumns = QStringLiteral(
    " SELECT SA.ScriptAnswerID, SA.AnswerID, SA.ScriptQuestionID, SA.FollowScriptQuestionID, SA.AnswerFunction, "
    "A.TheAnswer, A.TheAction, SA.AnswerWeatherPattern, SA.FollowScriptID, SA.NotesMandatory "
    " FROM M_CC_SCRIPT_ANSWER SA, M_CC_ANSWER A WHERE SA.AnswerID = A.AnswerID AND SA.ScriptQuestionID=? ");

// The field numbers follow the order of AnswerColumns. NotesMandatory counts as set only for an
// exact "Y", which is compared without trimming.
AnswerSlot slotOf(const TJUVAQuery& q)
{
    AnswerSlot s;
    s.ScriptAnswerID = q.GetFieldInteger(1);
    s.AnswerID = q.GetFieldInteger(2);
    s.ScriptQuestionID = q.GetFieldInteger(3);
    s.FollowScriptQuestionID = q.GetFieldInteger(4);
    s.AnswerFunction = RightTrimmed(q.GetFieldString(5));
    s.TheAnswer = RightTrimmed(q.GetFieldString(6));
    s.TheAction = RightTrimmed(q.GetFieldString(7));
    s.AnswerWeatherPattern = q.GetFieldInteger(8);
    s.FollowScriptID = q.GetFieldInteger(9);
    s.NotesMandatory = q.GetFieldString(10) == QLatin1String("Y");
    return s;
}

// Up to limit answers of the question, in their sequence; group 0 reads all groups.
QList<AnswerSlot> readAnswers(TJUVAQuery& q, int scriptQuestionId, int group, int limit)
{
    QString sql = AnswerColumns;
    QList<int> values {scriptQuestionId};
    // Group 0 or below adds no filter, so the answers of every weather pattern are read together.
    if (group > 0) {
        sql += QStringLiteral(" AND SA.AnswerWeatherPattern = ? ");
        values << group;
    }
    run(q, sql + QStringLiteral(" ORDER BY SA.AnswerSequence "), values);
    QList<AnswerSlot> found;
    // The limit stops the fetching, so answers beyond it are never read. For example, with limit 3
    // a question with five answers in group 2 yields only its first three by AnswerSequence.
    while (found.size() < limit && q.Fetch())
        found << slotOf(q);
    q.CloseQuery();
    return found;
}

QString dateText(const QDateTime& when)
{
    return when.toString(DateFormats::ShortDate);
}

} // namespace

std::optional<Script> FindScript(TJUVAQuery& q, int scriptId)
{
    run(q, QStringLiteral("SELECT * FROM M_CC_SCRIPT WHERE ScriptID = ? "), {scriptId});
    std::optional<Script> script;
    if (q.Fetch())
        script = scriptOf(q);
    q.CloseQuery();
    return script;
}

QList<Script> PickScripts(TJUVAQuery& q, int level1, int level2, int level3)
{
    QString sql = QStringLiteral("SELECT * FROM M_CC_SCRIPT WHERE ScriptID = ScriptID ");
    QList<int> values;
    const int levels[] = {level1, level2, level3};
    for (int i = 0; i < 3; ++i) {
        if (levels[i] > 0) {
            sql += QStringLiteral(" AND Level%1 = ? ").arg(i + 1);
            values << levels[i];
        }
    }
    run(q, sql, values);
    QList<Script> scripts;
    while (q.Fetch())
        scripts << scriptOf(q);
    q.CloseQuery();
    return scripts;
}

std::optional<Question> FindQuestion(TJUVAQuery& q, int scriptQuestionId)
{
    run(q, QStringLiteral(" SELECT * FROM M_CC_SCRIPT_QUESTION WHERE ScriptQuestionID=? "), {scriptQuestionId});
    if (!q.Fetch()) {
        q.CloseQuery();
        return std::nullopt;
    }
    // Field 2 of the script question row is taken as the QuestionID, and the first result is
    // replaced by the second query before the question text is read.
    const int questionId = q.GetFieldInteger(2);
    run(q, QStringLiteral(" SELECT * FROM M_CC_QUESTION WHERE QuestionID=? "), {questionId});
    std::optional<Question> question;
    if (q.Fetch())
        question = Question {questionId, q.GetFieldString(2)};
    q.CloseQuery();
    return question;
}

QList<AnswerSlot> LoadAnswers(TJUVAQuery& q, int scriptQuestionId)
{
    // The follow texts are looked up only after readAnswers has closed its result. A lookup during
    // the fetch loop would replace the open result on the same query.
    QList<AnswerSlot> found = readAnswers(q, scriptQuestionId, 0, PlainSlots);
    for (AnswerSlot& slot : found) {
        if (slot.FollowScriptQuestionID > 0)
            slot.FollowQuestionText = followQuestionText(q, slot.FollowScriptQuestionID);
    }
    return found;
}

GraphicalAnswers LoadAnswerGroups(TJUVAQuery& q, int scriptQuestionId)
{
    GraphicalAnswers found;
    for (int group = 1; group <= 4; ++group) {
        const QList<AnswerSlot> read = readAnswers(q, scriptQuestionId, group, 3);
        for (int i = 0; i < read.size(); ++i)
            found[size_t(3 * (group - 1) + i)] = read.at(i);
    }
    // Empty slots have FollowScriptQuestionID and FollowScriptID of 0, so the loop runs no queries
    // for them.
    for (AnswerSlot& slot : found) {
        if (slot.FollowScriptQuestionID > 0)
            slot.FollowQuestionText = followQuestionText(q, slot.FollowScriptQuestionID);
        if (slot.FollowScriptID > 0)
            slot.FollowScriptFirstQuestionText = firstQuestionText(q, slot.FollowScriptID);
    }
    return found;
}

int RecordResult(TJUVAQuery& q, const Result& result)
{
    return InsertWithNextKey(q, QStringLiteral("M_CC_SCRIPT_RESULT"), QStringLiteral("ScriptResultID"),
                             [&](TJUVAQuery& insert, int key) {
                                 insert.SetSQLText(QStringLiteral(
                                     " INSERT INTO M_CC_SCRIPT_RESULT (ScriptResultID, ScriptID, ScriptQuestion, "
                                     "ScriptAnswer, ScriptInserted) VALUES(?,?,?,?,?) "));
                                 insert.PrepareSQL();
                                 insert.SetParamInteger(1, key);
                                 insert.SetParamInteger(2, result.ScriptID);
                                 insert.SetParamMemo(3, result.ScriptQuestion);
                                 insert.SetParamString(4, result.ScriptAnswer);
                                 insert.SetParamMemo(5, result.ScriptInserted);
                                 insert.Execute();
                                 insert.CloseQuery();
                             });
}

int RecordResult(TJUVAQuery& q, const FullResult& result, int& sessionId)
{
    // session holds the number written by the last run of the callback. sessionId changes only
    // after InsertWithNextKey returns, so if InsertWithNextKey throws, the caller's value is left
    // as it was.
    int session = sessionId;
    const int id = InsertWithNextKey(
        q, QStringLiteral("M_CC_SCRIPT_RESULT"), QStringLiteral("ScriptResultID"), [&](TJUVAQuery& insert, int key) {
            // Each run of the callback starts again from the caller's value. A repeated attempt
            // therefore computes a new number instead of reusing the one from an earlier try.
            session = sessionId;
            if (session == 0) {
                insert.SetSQLText(QStringLiteral("SELECT MAX(SessionID) FROM M_CC_SCRIPT_RESULT"));
                insert.PrepareSQL();
                insert.Execute();
                // With no row fetched the session becomes 1. Otherwise it is one above the highest
                // stored SessionID; for example, 41 stored gives 42.
                session = (insert.Fetch() ? insert.GetFieldInteger(1) : 0) + 1;
                insert.CloseQuery();
            }
            insert.SetSQLText(QStringLiteral(
                " INSERT INTO M_CC_SCRIPT_RESULT (ScriptResultID, ScriptID, ScriptQuestion, ScriptAnswer, "
                "ScriptInserted, TheUserID, TheGAFFlwKey, EnterDate, EnterTime, SessionID) VALUES(?,?,?,?,?,?,?,?,?,?) "));
            insert.PrepareSQL();
            insert.SetParamInteger(1, key);
            insert.SetParamInteger(2, result.Answer.ScriptID);
            insert.SetParamMemo(3, result.Answer.ScriptQuestion);
            insert.SetParamString(4, result.Answer.ScriptAnswer);
            insert.SetParamMemo(5, result.Answer.ScriptInserted);
            insert.SetParamString(6, result.UserID);
            insert.SetParamString(7, result.FlwKey);
            // The date uses the same ShortDate text that CallHistory compares as a range, so the
            // stored texts must sort in date order.
            insert.SetParamString(8, dateText(result.When));
            insert.SetParamString(9, result.When.toString(QStringLiteral("HH:mm")));
            insert.SetParamInteger(10, session);
            insert.Execute();
            insert.CloseQuery();
        });
    sessionId = session;
    return id;
}

} // namespace CallCentreScripts
