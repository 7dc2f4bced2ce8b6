/*
 * Shows the What's New dialog at a fixed 560 by 440: a version label, two read-only rich-text tabs
 * for features and bug fixes, and an OK button. Each showing reloads both tabs from WNfeat.RTF and
 * WNbugs.RTF in the INI's DataPath, through InfoDialogs. frmWN is cleared when the instance it
 * names is destroyed.
 */
#include "app/TfrmWN.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/InfoDialogs.h"
#include "core/data/CIni.h"
#include "platform/RichTextDocument.h"

TfrmWN* frmWN = nullptr;

TfrmWN::TfrmWN(QWidget* parent)
    : TfrmJBase(parent)
    , PageControl1(new QTabWidget)
    , RichEdit1(new QTextEdit)
    , RichEdit2(new QTextEdit)
{
    setObjectName(QStringLiteral("frmWN"));
    setWindowTitle(QStringLiteral("What's New!"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(contentArea());
    auto* version = new QLabel(QStringLiteral("Version 5"));
    version->setObjectName(QStringLiteral("Label1"));
    version->setAlignment(Qt::AlignCenter);
    version->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(version);

    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    for (QTextEdit* box : {RichEdit1, RichEdit2}) {
        RichTextDocument::of(box);
        box->setReadOnly(true);
        // With the scroll bars always on, the text width stays the same whether or not a file is
        // long enough to scroll.
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    PageControl1->addTab(RichEdit1, QStringLiteral("Features"));
    PageControl1->addTab(RichEdit2, QStringLiteral("Bug Fixes"));
    layout->addWidget(PageControl1, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // The size is fixed here rather than taken from the layout, so long texts scroll instead of
    // growing the dialog.
    setFixedSize(560, 440);
}

TfrmWN::~TfrmWN()
{
    // The global is cleared only when it names this dialog.
    if (frmWN == this)
        frmWN = nullptr;
}

void TfrmWN::showEvent(QShowEvent* event)
{
    TfrmJBase::showEvent(event);
    FormActivate();
}

void TfrmWN::FormActivate()
{
    // With no INI settings loaded, an empty folder is passed to FileIn for both files.
    const QString folder = IniSettings ? IniSettings->DataPath : QString();
    // Both boxes are emptied before loading, so nothing from an earlier showing is kept.
    RichEdit1->clear();
    RichEdit2->clear();
    InfoDialogs::LoadRichText(RichTextDocument::of(RichEdit1),
                              InfoDialogs::FileIn(folder, QStringLiteral("WNfeat.RTF")), InfoDialogs::FeaturesError);
    InfoDialogs::LoadRichText(RichTextDocument::of(RichEdit2),
                              InfoDialogs::FileIn(folder, QStringLiteral("WNbugs.RTF")), InfoDialogs::BugFixesError);
}
