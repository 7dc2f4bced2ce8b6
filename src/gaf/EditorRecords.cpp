/*
 * Reads and writes the editor records of one table, fixed at construction; every statement takes
 * its table and id column from table() and idColumn(), so one class serves both editors. Start
 * sets the key parts and user and clears the selection. LoadRecordLog fills RecordIDs in step with
 * the entries it returns. Choose maps an entry index back to an id and sets SelectedID, which
 * Write, Save and Delete then act on. GridText and GridRows turn a grid's rows into the tab and CR
 * LF text stored in MaintDesc, and back.
 */
#include "gaf/EditorRecords.h"

#include <QRegularExpression>

#include "core/data/DataMod.h"
#include "gaf/FrameParams.h"
#include "platform/Clock.h"
#include "platform/DelimitedText.h"
#include "platform/MessageBox.h"

const QString EditorRecords::LoseChangesQuestion =
    QStringLiteral("You might lose any changes made. Do you wish to continue?");
const QString EditorRecords::DeleteQuestion =
    QStringLiteral("You are about to delete a record. Do you wish to continue?");
const QString EditorRecords::ClearQuestion =
    QStringLiteral("You are about to clear without saving. Do you wish to continue?");

EditorRecords::EditorRecords(Table table)
    : m_table(table)
{
}

QString EditorRecords::table() const
{
    return m_table == Table::Text ? QStringLiteral("M_CC_GAF_TEXT") : QStringLiteral("M_CC_GAF_GRID");
}

QString EditorRecords::idColumn() const
{
    return m_table == Table::Text ? QStringLiteral("GAFTEXT_ID") : QStringLiteral("GAFGRID_ID");
}

void EditorRecords::Start(const QString& flwKey, const QString& userID)
{
    // mid past the end gives an empty string, so a short key leaves the later parts empty:
    // "ABCDEF" gives DivAbbr "ABC", DepAbbr "DEF" and WflAbbr "".
    const QString key = RightTrimmed(flwKey);
    DivAbbr = key.mid(0, 3);
    DepAbbr = key.mid(3, 3);
    WflAbbr = key.mid(6, 3);
    UserID = userID;
    // Without this reset, a record id chosen under an earlier key would be overwritten by the next
    // save under this one.
    SelectedID = 0;
    RecordIDs.clear();
}

QStringList EditorRecords::LoadRecordLog(TJUVAQuery& q, const FrameParams::FrameSettings& settings)
{
    // The join keeps only records whose division, department and workflow have a J_FLOW_V4 row,
    // and that row supplies the GAF title.
    QString sql = QStringLiteral("SELECT GF.%1, GF.CaptureDate, GF.CaptureTime, GF.Division, GF.Department, "
                                 "GF.WORKFLOW, F.Title, GF.TheTitle  FROM %2 GF, J_FLOW_V4 F "
                                 " WHERE GF.Division = F.DIV AND GF.Department = F.DEP AND GF.Workflow = F.WFL")
                      .arg(idColumn(), table());
    QStringList values;
    // Each switch adds its conditions on its own. With several switches on, the division is
    // compared more than once against the same value, which narrows nothing further. Values are
    // appended in the order of their "?" placeholders because they are bound by position i + 1.
    if (settings.RetrieveFlow) {
        sql += QStringLiteral(" AND GF.Division = ? AND GF.Department = ? AND GF.WORKFLOW = ? ");
        values << DivAbbr << DepAbbr << WflAbbr;
    }
    if (settings.RetrieveDivDep) {
        sql += QStringLiteral(" AND GF.Division = ? AND GF.Department = ? ");
        values << DivAbbr << DepAbbr;
    }
    if (settings.RetrieveDiv) {
        sql += QStringLiteral(" AND GF.Division = ? ");
        values << DivAbbr;
    }
    if (settings.SeeOwn) {
        sql += QStringLiteral(" AND GF.TheUser = ? ");
        values << UserID;
    }
    // DESC applies to CaptureTime only, so dates run oldest first.
    sql += QStringLiteral(" ORDER BY GF.CaptureDate, GF.CaptureTime DESC ");

    // Both lists start with the empty entry, so index i of the returned entries matches
    // RecordIDs[i]; Choose depends on this alignment.
    RecordIDs = {0};
    QStringList entries {QString()};
    // The query object is shared, so any open result is closed before new text is set.
    q.CloseQuery();
    q.SetSQLText(sql);
    q.PrepareSQL();
    for (int i = 0; i < values.size(); ++i)
        q.SetParamString(i + 1, values.at(i));
    q.Execute();
    while (q.Fetch()) {
        LogRow row;
        row.Id = q.GetFieldInteger(1);
        row.CaptureDate = RightTrimmed(q.GetFieldString(2));
        row.CaptureTime = RightTrimmed(q.GetFieldString(3));
        row.Division = RightTrimmed(q.GetFieldString(4));
        row.Department = RightTrimmed(q.GetFieldString(5));
        row.Workflow = RightTrimmed(q.GetFieldString(6));
        row.GafTitle = RightTrimmed(q.GetFieldString(7));
        row.TheTitle = RightTrimmed(q.GetFieldString(8));
        RecordIDs << row.Id;
        entries << EntryText(row);
    }
    q.CloseQuery();
    return entries;
}

QString EditorRecords::EntryText(const LogRow& row) const
{
    QString text = row.GafTitle;
    // Text editor, GafTitle "Audit" and TheTitle "Q1" give "Audit[Q1] - date - time
    // [DIV-DEP-WFL]", and an empty TheTitle drops the brackets. The grid editor brackets whenever
    // GafTitle is set, so an empty TheTitle gives "Audit[]".
    const bool bracketed = m_table == Table::Text ? !row.TheTitle.isEmpty() : !row.GafTitle.isEmpty();
    if (bracketed)
        text += QLatin1Char('[') + row.TheTitle + QLatin1Char(']');
    return text + QStringLiteral(" - ") + row.CaptureDate + QStringLiteral(" - ") + row.CaptureTime
        + QStringLiteral(" [") + row.Division + QLatin1Char('-') + row.Department + QLatin1Char('-') + row.Workflow
        + QLatin1Char(']');
}

bool EditorRecords::Choose(QWidget* parent, TJUVAQuery& q, int index, bool screenHoldsSomething,
                           const std::function<void(const QString& text)>& show)
{
    // QList::value gives 0 for an index out of range, so such an index is treated like the empty
    // entry.
    const int id = RecordIDs.value(index);
    if (id == 0) {
        // The empty entry: the screen stays as it is and the next save adds a record.
        SelectedID = 0;
        return true;
    }
    // A "No" leaves both the screen and SelectedID as they were.
    if (screenHoldsSomething && MessageBox::confirmation(parent, LoseChangesQuestion) != MessageBox::Yes)
        return false;
    const QString failed = QStringLiteral("The chosen record could not be read.");
    try {
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT MaintDesc FROM %1 WHERE %2=? ").arg(table(), idColumn()));
        q.PrepareSQL();
        q.SetParamInteger(1, id);
        q.Execute();
        const bool found = q.Fetch();
        // Read whole: the trailing empty cells and line breaks are part of the record.
        const QString text = found ? QString::fromUtf8(q.GetFieldBlob(1)) : QString();
        // The query is closed before the not-found check, so both outcomes leave it closed.
        q.CloseQuery();
        if (!found) {
            MessageBox::error(parent, failed + QStringLiteral("\nIt no longer exists."));
            return false;
        }
        // show may throw DelimitedText::TooLarge, for instance through GridRows; the handler below
        // reports it, and SelectedID stays unchanged because it is set only after show returns.
        show(text);
    } catch (const DatabaseError& e) {
        MessageBox::error(parent, e.describe(failed));
        return false;
    } catch (const DelimitedText::TooLarge& e) {
        MessageBox::error(parent, failed + QLatin1Char('\n') + QString::fromUtf8(e.what()));
        return false;
    }
    SelectedID = id;
    return true;
}

bool EditorRecords::Write(TJUVAQuery& q, const QString& title, const QString& content, const QDateTime& when)
{
    bool added = false;
    RunInTransaction(*q.DBConnection, [&] {
        // Reset at the start of the body, so that added reflects only the body's final pass if
        // RunInTransaction runs it more than once.
        added = false;
        if (SelectedID != 0) {
            const auto bindId = [&](TJUVAQuery& query) { query.SetParamInteger(1, SelectedID); };
            // The lock comes before the existence check, so the row cannot disappear between the
            // check and the UPDATE.
            LockRows(q, table(), idColumn(), idColumn() + QStringLiteral(" = ?"), bindId);
            q.SetSQLText(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(idColumn(), table()));
            q.PrepareSQL();
            bindId(q);
            q.Execute();
            const bool exists = q.Fetch();
            q.CloseQuery();
            // A selected row that is gone falls through to the insert below.
            if (exists) {
                q.SetSQLText(
                    QStringLiteral("UPDATE %1 set TheTitle=?, MaintDesc=? WHERE %2=? ").arg(table(), idColumn()));
                q.PrepareSQL();
                q.SetParamString(1, title);
                q.SetParamMemo(2, content);
                q.SetParamInteger(3, SelectedID);
                q.Execute();
                q.CloseQuery();
                return;
            }
        }
        // InsertWithNextKey hands the lambda the new key, and the lambda's statements run on its
        // query.
        InsertWithNextKey(q, table(), idColumn(), [&](TJUVAQuery& insert, int key) {
            insert.SetSQLText(m_table == Table::Text
                                  ? QStringLiteral("INSERT INTO M_CC_GAF_TEXT (GAFTEXT_ID,Division,Department,WorkFlow,"
                                                   "TheUser,CaptureDate,CaptureTime,TheTitle) VALUES(?,?,?,?,?,?,?,?) ")
                                  : QStringLiteral("INSERT INTO M_CC_GAF_GRID (GAFGRID_ID,Division,Department,WorkFlow,"
                                                   "TheUser,CaptureDate,CaptureTime, TheTitle) VALUES(?,?,?,?,?,?,?,?) "));
            insert.PrepareSQL();
            insert.SetParamInteger(1, key);
            insert.SetParamString(2, DivAbbr);
            insert.SetParamString(3, DepAbbr);
            insert.SetParamString(4, WflAbbr);
            insert.SetParamString(5, UserID);
            // Capture date and time are written as text, the date in DateFormats::ShortDate.
            insert.SetParamString(6, when.toString(DateFormats::ShortDate));
            insert.SetParamString(7, when.toString(QStringLiteral("HH:mm")));
            insert.SetParamString(8, title);
            insert.Execute();
            insert.CloseQuery();
            // The text follows in the same transaction: no client sees the record without it.
            insert.SetSQLText(QStringLiteral("UPDATE %1 set MaintDesc=? WHERE %2=? ").arg(table(), idColumn()));
            insert.PrepareSQL();
            insert.SetParamMemo(1, content);
            insert.SetParamInteger(2, key);
            insert.Execute();
            insert.CloseQuery();
        });
        added = true;
    });
    // A new record is not selected: further saves add records until one is
    // chosen from the log. One added in place of a selected record that is
    // gone ends that selection.
    if (added)
        SelectedID = 0;
    return added;
}

void EditorRecords::Save(QWidget* parent, TJUVAQuery& q, const QString& title, const QString& content)
{
    // Write's answer is not needed here, since the message is the same either way. A database
    // error from Write propagates and skips the message.
    Write(q, title, content, Clock::now());
    MessageBox::information(parent, QStringLiteral("Saved."));
}

bool EditorRecords::Delete(QWidget* parent, TJUVAQuery& q)
{
    if (SelectedID == 0) {
        MessageBox::information(parent, QStringLiteral("No record was selected."));
        return false;
    }
    if (MessageBox::confirmation(parent, DeleteQuestion) != MessageBox::Yes)
        return false;
    // SelectedID is kept after the delete, so the next Write finds the row gone and inserts a new
    // record.
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("DELETE FROM %1 WHERE %2=? ").arg(table(), idColumn()));
    q.PrepareSQL();
    q.SetParamInteger(1, SelectedID);
    q.Execute();
    q.CloseQuery();
    MessageBox::information(parent, QStringLiteral("Deleted."));
    return true;
}

bool EditorRecords::ConfirmClear(QWidget* parent)
{
    return MessageBox::confirmation(parent, ClearQuestion) == MessageBox::Yes;
}

CalendarEntry EditorRecords::CalendarEntryFor(const QString& flwKey, const QString& heading,
                                              const QString& gafTitle) const
{
    CalendarEntry entry;
    entry.CalendarType = QStringLiteral("G");
    entry.TheUserID = UserID;
    entry.LinkToUse = RightTrimmed(flwKey);
    entry.AnySupportInfo = heading;
    entry.Title = gafTitle;
    entry.OriginatedFrom = m_table == Table::Text ? QStringLiteral("Text Editor") : QStringLiteral("Grid Editor");
    return entry;
}

// Example: the rows {"a\tb", "c"} and {"d"} give "a b\tc\r\nd\r\n".
QString EditorRecords::GridText(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (QString cell : row) {
            for (QChar& c : cell) {
                if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                    c = QLatin1Char(' ');
            }
            cells << cell;
        }
        text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return text;
}

QList<QStringList> EditorRecords::GridRows(const QString& text, qsizetype maxCells)
{
    // "\r\n" comes first in the alternation, so it counts as one break rather than two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // Example: "a\tb\r\nc\r\n" splits into "a\tb", "c" and "", and dropping the last gives rows
    // {"a","b"} and {"c"}. Empty text splits into one empty line, which is dropped, giving no
    // rows.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the break that ends the last line
    QList<QStringList> rows;
    qsizetype cells = 0;
    for (const QString& line : lines) {
        const QStringList row = line.split(QLatin1Char('\t'));
        // The count runs across all rows. An empty line still adds one cell, because split returns
        // one empty string.
        cells += row.size();
        if (cells > maxCells)
            throw DelimitedText::TooLarge(maxCells);
        rows << row;
    }
    return rows;
}
