/*
 * Fills the shared editor frame with a plain text box. Content turns the text into its stored
 * form, ShowRecord turns a stored record back into text, and HoldsSomething tells the base whether
 * choosing another record may lose text. Setup clears the box before StartSetup and loads the log
 * after it.
 */
#include "gaf/TFrameTextEditor.h"

#include <QPlainTextEdit>
#include <QPushButton>

TFrameTextEditor::TFrameTextEditor(QWidget* panel)
    : TFrameEditorBase(panel, EditorRecords::Table::Text)
{
    setObjectName(QStringLiteral("FrameTextEditor"));
    TextBox = new QPlainTextEdit(this);
    TextBox->setObjectName(QStringLiteral("TextBox"));
    SetEditor(TextBox);
}

bool TFrameTextEditor::Setup()
{
    TextBox->clear();
    StartSetup();
    // Only Save follows AllowSave; Delete and Clear stay visible.
    sbSave->setVisible(Settings.AllowSave);
    LoadRecordLog();
    return true;
}

// Stored with CR LF line ends, as the other clients of the table write them.
QString TFrameTextEditor::Content() const
{
    return TextBox->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

bool TFrameTextEditor::HoldsSomething() const
{
    return !TextBox->document()->isEmpty();
}

void TFrameTextEditor::ShowRecord(const QString& content)
{
    // Example: a stored "a\r\nb" shows as the two lines a and b, and Content turns them back into
    // a CR LF pair.
    TextBox->setPlainText(QString(content).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TFrameTextEditor::RecordDeleted()
{
    TextBox->clear();
}

void TFrameTextEditor::bClearClick()
{
    if (HoldsSomething()) {
        if (!EditorRecords::ConfirmClear(this))
            return;
        TextBox->clear();
    }
    // The log is reloaded whether or not the box had text to clear.
    ReloadLog();
}
