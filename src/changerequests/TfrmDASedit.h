#pragma once

#include <QPointer>

#include <functional>
#include <memory>

#include "core/TfrmJBase.h"
#include "changerequests/RequestLinks.h"
#include "library/Level3Loader.h"

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QTabWidget;
class QTextEdit;
class SpellChecker;
class SpellHighlighter;

// What the draft editor asks of windows it does not own.
struct DraftEditorJoins
{
    // The image window showing the image of that name of the current document.
    std::function<void(QWidget* parent, const QString& imageName)> showImage;
};
DraftEditorJoins& EditorJoins();

// "DAS Draft Edit Screen": the text of the change request in preparation
// (PendingDasRequest), rich text in an editor whose typed characters take the
// change colour, or a spreadsheet shown read-only; links to the current
// document's attachments. OK asks for the reason, then saves a draft or
// submits the request through the confirmation.
class TfrmDASedit : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmDASedit(QWidget* parent = nullptr);
    ~TfrmDASedit() override;

    // One opening: prepares the draft (template question, working file,
    // attachments) once and shows the editor modally; activations while it is
    // open (after a print preview, a dialog) reload nothing. caption, when given, stands
    // for the plain caption. Answers the dialog's result. The working files
    // of the draft are removed when the editor closes.
    int Edit(const QString& caption = QString());
    // The preparation of an opening, without showing the window; false, after
    // an error box, when the editor cannot open.
    bool Prepare(const QString& caption = QString());

    // Editor state, kept between openings.
    bool SaveAsDraft = false;
    QString DraftLinkReturnKey;
    bool DraftLinkFollowed = false;
    Level3Attachments AttachmentCounts;
    QString SearchText;
    bool RichTextMode = false;
    bool SpreadsheetMode = false;
    // The template chosen at the last opening, "" when none.
    QString TemplateKey;

    QTabWidget* PageControl;
    QMainWindow* RichPage;
    QTextEdit* RichViewEditDASEdit;
    QTabWidget* XLSSheets;
    QLabel* AttachPicture;
    QComboBox* Attach1;
    QPushButton* fnRet;
    QPushButton* Search;
    QPushButton* SpellCheck;
    QPushButton* FnCancel;
    QPushButton* FnOK;
    QFontComboBox* FontName;
    QComboBox* FontSize;
    QPushButton* LanguageButton;
    QAction* actPrint;
    QAction* actExport;
    QAction* actHyperlink;

    SpellChecker& spellChecker() const { return *m_spell; }

    void FnOKClick();
    void FnCancelClick();
    void SearchClick();
    void SpellCheckClick();
    void fnRetClick();
    void PrintClick();
    // "Hypertext Link to attachements...": the selected text links to the
    // chosen entry of the attachment list.
    void HyperlinkClick();
    // Follows the entry of the attachment list at index (0-based).
    void FollowAttachment(int index);
    // Follows a link of the text by its target (the link tag and name).
    void FollowLink(const QString& target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildRichPage();
    void buildMenusAndToolbars();
    void openSpelling();
    void clearEditor();
    bool loadRichFile(const QString& fileName);
    void prepareRichChange();
    void prepareNewDocument();
    void prepareSpreadsheet();
    QByteArray templateFile(const QString& key);
    void fillAttachments();
    RequestLinks::Follower linkFollower();
    bool saveRichWorkingFile();
    void setFileCaption(const QString& fileName);

    std::unique_ptr<SpellChecker> m_spell;
    QPointer<SpellHighlighter> m_highlighter;
    QString m_fileName;
};

extern TfrmDASedit* frmDASedit;
