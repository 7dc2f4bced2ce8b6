#pragma once

#include "core/ReturnActivation.h"
#include "core/TfrmJBase.h"
#include "library/Level3Loader.h"

#include <memory>

class DrawingView;
class RichTextReading;
class Level3FindDialog;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolButton;

// The Level-3 viewer: shows the document named by CurrentDocKey by its type,
// with its title, attachment list and buttons. The document is loaded again at
// every return from another window of the program (a detail window, a dialog,
// a message box or a second viewer, see ReturnActivation; the box a load shows
// itself is none), except while the viewer's own print runs, which sets
// SkipNextActivate until it ends. The
// actions that name a document (Next, Previous, a document link, Return) load
// it at once; Close Me acknowledges the document shown.
//
// A long rich text is read on a worker thread: the load shows the row, the
// attachment list and the page at once, then the text's first page as soon
// as it is read, and ends (buttons, view recorded, message, focus) when the
// whole text is there. The window scrolls and closes meanwhile; a new load or
// closing drops what the reading has not delivered.
class TfrmLevel3 : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmLevel3(QWidget* parent = nullptr);
    ~TfrmLevel3() override;

    // Activations are no load (set while the viewer's print runs).
    bool SkipNextActivate = false;
    // The Forms Online campaign open for the document, -1 when none.
    int FormsOnlineCampaignID = -1;

    // Reads a long rich text during the load instead of aside: for a viewer
    // that is never shown.
    void ReadWholeTextOnLoad() { m_loader.ReadWholeText = true; }
    // Previous and Next stay off: the viewer shows one document of a list.
    void KeepToOneDocument();

    // The load, run at activation; actions that move to another document set
    // CurrentDocKey and call it.
    void FormActivate();

    const Level3Loader::Result& lastLoad() const { return m_load; }

    // The spreadsheet icon of the page "XLS Outside Application": the working
    // copy in the desktop's spreadsheet program.
    void Image4Click();

    // The actions of the buttons, the attachment list and the links.
    void ExitButtonClick();
    void PrintButtonClick();
    void PrintAsPDFButtonClick();
    void EmailButtonClick();
    void DASButtonClick();
    void HdrClick();
    void AssocClick();
    void DASInfoButtonClick();
    // The frequency list for the shown document ("Frequencies").
    void ShowFrequencies();
    void sbFormsOnlineClick();
    // The document's open Forms Online campaign, and the button that offers it.
    void CheckFormsOnline();
    void Attach1Click(int index);
    void RichViewEditL3Jump(const QString& tag);
    void fnRetClick();
    void NextClick();
    void PrevClick();
    void SearchClick();
    void FindDialog1Find();
    void Timer1Timer();

    // The blink phase of the DAS Info button.
    bool DASInfoBlink = false;
    Level3FindDialog* FindDialog1;
    QFontComboBox* cmbFont;
    QComboBox* cmbFontSize;

    QToolButton* Prev;
    QToolButton* Next;
    QToolButton* Assoc;
    QToolButton* Search;
    QToolButton* Hdr;
    QToolButton* PrintButton;
    QToolButton* PrintPreviewButton;
    QToolButton* EmailButton;
    QToolButton* DASButton;
    QToolButton* ExitButton;
    QToolButton* fnRet;
    QToolButton* SearchContinue;
    QToolButton* btnPrSetup;
    QToolButton* DASInfoButton;
    QToolButton* FrequenciesButton;
    QToolButton* PrintAsPDFButton;
    QToolButton* sbFormsOnline;
    QLineEdit* dfTitle;
    QLabel* Image1;
    QComboBox* Attach1;
    QTabWidget* PageControl1;
    QTextEdit* RichViewEditL3;
    QTabWidget* XLSSheets;
    QTabWidget* XLSWorkbook;
    QToolButton* Image4;
    DrawingView* sgPaintBox;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    // Pages of PageControl1, in their order.
    enum Tab { TabRTF, TabXLSGrids, TabXLSOLE, TabXLSOLERun, TabDWG };

protected:
    void FormShow() override;
    void changeEvent(QEvent* event) override;
    // FormClose: stops the blink and deletes the working copies; closing this
    // way does not acknowledge the reading.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTopPanel(class QVBoxLayout* layout);
    void buildPages(class QVBoxLayout* layout);
    void hideAllPages();
    void showPage(Tab tab);
    void fillAttachments(const Level3Attachments& attachments);
    void applyButtons(const Level3Buttons& buttons);
    QWidget* buildDrawingPage();
    void showDocument();
    // Puts a text into the editor; a text that follows its own first part
    // keeps the place the user scrolled to.
    void showRichText(std::unique_ptr<QTextDocument> doc, bool whole);
    void readRichTextAside();
    void richTextRead(std::unique_ptr<QTextDocument> doc, const QString& error);
    // The steps after the document is on the screen.
    void finishLoad();
    void clearSheets();
    void buildFontBoxes();
    void RichViewEditL3CurTextStyleChanged();

    // The request-link block: true, after telling the user, when it holds.
    bool blockedByRequestLink();
    // The header lines and date texts of a print; false after telling the user.
    struct PrintTexts
    {
        QString hdr1, hdr2, effDate, revDate;
    };
    bool printTexts(PrintTexts* texts);
    bool saveEditorTo(const QString& fileName);
    void printDrawing();
    void printRichText(const PrintTexts& texts);
    void printSpreadsheet(const PrintTexts& texts);
    void followDocumentLink(const QString& name);
    void followImage(const QString& name);
    void followGafLink(const QString& name);
    void followExternalFile(const QString& name, const QString& failureText);
    void moveToNeighbour(bool next);
    // Previous and Next move from the document shown: off while none is.
    void enableNeighbours();
    QString workFile(const QString& name) const;

    Level3Loader m_loader;
    Level3Loader::Result m_load;
    ReturnActivation m_activation;
    // The key of the document shown (CurrentDocKey is shared by all windows).
    QString m_shownKey;
    bool m_showingFirstPart = false;
    bool m_oneDocument = false;
    std::unique_ptr<RichTextReading> m_reading;
};
