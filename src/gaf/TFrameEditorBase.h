#pragma once

#include "gaf/EditorRecords.h"
#include "gaf/FrameParams.h"
#include "gaf/TGafFrame.h"

class QComboBox;
class QLabel;
class QPushButton;

// What the text editor and the grid editor frames share: the heading with
// "Clear", "Add to Calendar", "Delete" and "Save", the "Record log:" panel,
// four margins around the editor, and the handlers that save, load and delete
// records through EditorRecords. Each editor adds its own box (SetEditor) and
// says what the screen holds.
class TFrameEditorBase : public TGafFrame
{
    Q_OBJECT
public:
    TFrameEditorBase(QWidget* panel, EditorRecords::Table table);

    FrameParams::FrameSettings Settings;
    EditorRecords Records;

    QWidget* HeadingPanel;
    QLabel* HeadingLabel;
    QPushButton* bClear;
    QPushButton* iQuestionOutlook; // "Add to Calendar"
    QPushButton* sbDelete;
    QPushButton* sbSave;
    QWidget* RecordLogPanel;
    QComboBox* cbAvailable;
    QWidget* LeftMargin;
    QWidget* RightMargin;
    QWidget* TopMargin;
    QWidget* BottomMargin;

    // Fills the log again with nothing shown as chosen; database errors reach
    // the caller (Setup).
    void LoadRecordLog();
    // LoadRecordLog after a handler's work, showing an error.
    void ReloadLog();

    void sbSaveClick();
    void sbDeleteClick();
    virtual void bClearClick() = 0;
    // The entry shown in the log was chosen.
    void cbAvailableTextChange();
    void iQuestionOutlookClick();

protected:
    // Reads the parameter texts, sets the heading, fills the panel and starts
    // the records of the key and user (no record selected).
    void StartSetup();
    // The editor's box, placed inside the margins under the log.
    void SetEditor(QWidget* editor);
    QList<TonedPanel> TonedPanels() const override;

    // What "Save" stores.
    virtual QString Content() const = 0;
    // Whether choosing another record may lose something.
    virtual bool HoldsSomething() const = 0;
    // Shows a record's content; may throw DelimitedText::TooLarge.
    virtual void ShowRecord(const QString& content) = 0;
    // After "Deleted.".
    virtual void RecordDeleted() {}

    // Runs a step that reads or writes the database; an error is shown with headline.
    void guarded(const QString& headline, const std::function<void()>& step);

private:
    int m_shownEntry = 0; // the log entry shown before the user chose another
};
