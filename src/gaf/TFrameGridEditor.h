#pragma once

#include "gaf/TFrameEditorBase.h"

class QPushButton;
class QTableWidget;

// The grid editor frame (GAF object kind 16): a table whose columns, widths
// and headings (row 0) come from ParamText2 and whose rows come from
// "DEFAULTROWS=". It can start from a delimited text file of the working
// folder ("FROMID="), save its cells as a record of the GAF's workflow and load
// one back from the log, and hands a double-clicked row to its host
// (OnGridRow). "Save", "Delete" and "Clear" show with "ALLOWSAVE=YES;", the
// log with "ALLOWRETRIEVE=YES;", "Add Row at bottom" with "ROWCHANGE=YES;".
class TFrameGridEditor : public TFrameEditorBase
{
    Q_OBJECT
public:
    explicit TFrameGridEditor(QWidget* panel);

    bool Setup() override;
    void bClearClick() override;

    // At most 25 characters each; the preload file's name follows the user.
    QString FromID;
    QString ToID;

    QTableWidget* pgFrame;
    QWidget* AddRowPanel;
    QPushButton* Button1; // "Add Row at bottom"

    // Columns, widths and headings from the layout, DEFAULTROWS empty rows
    // under them, then the preload file.
    void BuildGrid();
    // Imports the preload file, when FROMID names a regular file of the
    // working folder, from the first cell; a file that is missing or not a
    // plain name in that folder leaves the grid as it is.
    void LoadFromFile();
    // Whether any cell below the headings holds something.
    bool DoesGridHaveValues() const;

    // Every cell, row by row, the headings first.
    QList<QStringList> Cells() const;
    QString Cell(int row, int column) const;
    // Writes rows into the grid from its first cell, adding rows and columns
    // where they need more. Throws DelimitedText::TooLarge (nothing changed)
    // when the grid would pass FrameParams::MaxGridCells.
    void ImportRows(const QList<QStringList>& rows);

    void Button1Click();
    // A double-click on a row below the headings.
    void pgFrameDblClick(int row);

protected:
    QList<TonedPanel> TonedPanels() const override;
    QString Content() const override;
    bool HoldsSomething() const override;
    void ShowRecord(const QString& content) override;

private:
    void setCell(int row, int column, const QString& text);
    void clearBelowHeadings();
};
