#pragma once

#include "core/TfrmJBase.h"
#include "library/Level3Loader.h"

class DrawingView;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolButton;

// The Level-3 viewer: shows the document named by CurrentDocKey by its type,
// with its title, attachment list and buttons. The document is loaded again at
// every activation by another window of the program (the return from a detail
// window, a dialog of the program or a second viewer), except the one activation
// after the viewer's own print, which sets SkipNextActivate.
class TfrmLevel3 : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmLevel3(QWidget* parent = nullptr);

    // The next activation is not a load (set by the print).
    bool SkipNextActivate = false;
    // The Forms Online campaign open for the document, -1 when none.
    int FormsOnlineCampaignID = -1;

    // The load, run at activation; actions that move to another document set
    // CurrentDocKey and call it.
    void FormActivate();

    const Level3Loader::Result& lastLoad() const { return m_load; }

    // The spreadsheet icon of the page "XLS Outside Application": the working
    // copy in the desktop's spreadsheet program.
    void Image4Click();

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

private:
    void buildTopPanel(class QVBoxLayout* layout);
    void buildPages(class QVBoxLayout* layout);
    void hideAllPages();
    void showPage(Tab tab);
    void fillAttachments(const Level3Attachments& attachments);
    void applyButtons(const Level3Buttons& buttons);
    QWidget* buildDrawingPage();
    void showDocument();
    void showRichText();
    void clearSheets();

    Level3Loader m_loader;
    Level3Loader::Result m_load;
    bool m_activatedOnce = false;
    bool m_lostToProgramWindow = false;
};
