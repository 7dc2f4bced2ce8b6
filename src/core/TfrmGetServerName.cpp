/*
 * A dialog that asks for a server name, built on TfrmJBase's content area. OK copies the edit's
 * text into the global EnteredServerName and accepts. Cancel and the exit button both clear it and
 * reject, so after either one the caller reads an empty name. FormShow runs the base handling
 * first, then empties both the global and the edit.
 */
#include "core/TfrmGetServerName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmGetServerName* frmGetServerName = nullptr;
QString EnteredServerName;

TfrmGetServerName::TfrmGetServerName(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmGetServerName"));
    setWindowTitle(QStringLiteral("Please enter the Server Name"));
    auto* layout = new QVBoxLayout(contentArea());
    auto* top = new QHBoxLayout;
    ExitImage = new QToolButton(contentArea());
    ExitImage->setObjectName(QStringLiteral("ExitImage"));
    ExitImage->setToolTip(QStringLiteral("Exit"));
    ExitImage->setIcon(QIcon::fromTheme(QStringLiteral("application-exit")));
    top->addWidget(ExitImage);
    top->addWidget(new QLabel(QStringLiteral("Server Name:"), contentArea()));
    EditServer = new QLineEdit(contentArea());
    EditServer->setObjectName(QStringLiteral("EditServer"));
    top->addWidget(EditServer, 1);
    layout->addLayout(top);
    // Each text becomes its own label, placed in order below the edit row.
    for (const char* line : {"NOTE:", "If you are not certain what the Server Name is, please contact your ",
                             "Juva System Administrator.",
                             "By pressing cancel will terminate the configuration, and you will NOT be ",
                             "a remote user for this session.",
                             "However, when you run JRead again, it will attempt to configure again."})
        layout->addWidget(new QLabel(QString::fromLatin1(line), contentArea()));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), contentArea());
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), contentArea());
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // The name is stored exactly as typed, without trimming.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        EnteredServerName = EditServer->text();
        accept();
    });
    // One handler serves both ways out, so Cancel and the exit button behave the same.
    const auto leave = [this] {
        EnteredServerName.clear();
        reject();
    };
    connect(CancelBtn, &QPushButton::clicked, this, leave);
    connect(ExitImage, &QToolButton::clicked, this, leave);
}

TfrmGetServerName::~TfrmGetServerName()
{
    // Cleared only when the global points to this instance.
    if (frmGetServerName == this)
        frmGetServerName = nullptr;
}

void TfrmGetServerName::FormShow()
{
    TfrmJBase::FormShow();
    // Cleared before the user types, so a name left from an earlier showing cannot be read as this
    // one's answer.
    EnteredServerName.clear();
    EditServer->clear();
}
