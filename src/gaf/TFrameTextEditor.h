#pragma once

#include "gaf/TFrameEditorBase.h"

class QPlainTextEdit;

// The text editor frame (GAF object kind 15): a free-text box whose text can
// be saved as a record of the GAF's workflow and loaded back from the log.
// "Save" shows with "ALLOWSAVE=YES;", the log with "ALLOWRETRIEVE=YES;";
// "Delete" and "Clear" always.
class TFrameTextEditor : public TFrameEditorBase
{
    Q_OBJECT
public:
    explicit TFrameTextEditor(QWidget* panel);

    bool Setup() override;
    void bClearClick() override;

    QPlainTextEdit* TextBox;

protected:
    QString Content() const override;
    bool HoldsSomething() const override;
    void ShowRecord(const QString& content) override;
    void RecordDeleted() override;
};
