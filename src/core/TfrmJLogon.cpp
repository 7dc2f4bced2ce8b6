/*
 * Shows the logon dialog for one module: user code and password fields beside a column of module
 * badges, of which only the module's own is shown, with the panel and window coloured from
 * LogonRules::Module. OK passes the typed values and DasLvl to the LogonAttempts object, which
 * decides whether to stay open, accept or end the program; any message it returns is shown before
 * that decision is acted on. reject sets LogonCancelled except when the close comes from an
 * end-of-program refusal, so callers can tell Cancel from EndRequested.
 */
#include "core/TfrmJLogon.h"

#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/Branding.h"
#include "core/CurrentUser.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

namespace {

// The module's picture: a badge in the module's colour with its initial.
QPixmap modulePicture(const LogonRules::ModuleStyle& m)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(m.windowColour);
    p.setPen(QPen(m.windowColour.darker(160), 2));
    p.drawEllipse(QRectF(2, 2, 44, 44));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(Qt::black);
    // The letter is the first character after the first '(' of the caption; "Logon (Data Capture)"
    // gives "D", and a caption with no '(' gives an empty string and a badge with no letter.
    const QString name = m.caption.section(QLatin1Char('('), 1).left(1);
    p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, name);
    return pixmap;
}

} // namespace

TfrmJLogon::TfrmJLogon(QWidget* owner, int moduleNo)
    : TfrmJBase(owner)
    , m_attempts(moduleNo)
    , m_module(moduleNo)
    , m_panel(new QFrame)
    , m_user(new QLineEdit)
    , m_password(new QLineEdit)
{
    setObjectName(QStringLiteral("frmJLogon"));
    setWindowTitle(QStringLiteral("Logon to JUVA"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);

    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setAutoFillBackground(true);
    m_panel->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QHBoxLayout(m_panel);
    auto* pictures = new QVBoxLayout;
    // One badge each for modules 0 to 3 and 5 to 7; Module(n) is dereferenced, so it must give a
    // style for each of these numbers.
    for (int n : {0, 1, 2, 3, 5, 6, 7}) {
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("imgModule%1").arg(n));
        picture->setPixmap(modulePicture(*LogonRules::Module(n)));
        // FormShow matches this property against m_module to pick the one badge to show.
        picture->setProperty("module", n);
        picture->hide();
        pictures->addWidget(picture);
        m_pictures.append(picture);
    }
    pictures->addStretch(1);
    panelLayout->addLayout(pictures);
    auto* form = new QFormLayout;
    m_user->setObjectName(QStringLiteral("eUser"));
    // Both fields accept at most 8 characters.
    m_user->setMaxLength(8);
    m_password->setObjectName(QStringLiteral("ePassword"));
    m_password->setMaxLength(8);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("User Code:"), m_user);
    form->addRow(QStringLiteral("Password:"), m_password);
    panelLayout->addLayout(form, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &TfrmJLogon::fnOKClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmJLogon::fnCanClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(m_panel);
    layout->addLayout(buttons);
    resize(360, 180);
}

void TfrmJLogon::FormShow()
{
    TfrmJBase::FormShow();
    // All badges are hidden first; below, only one whose module property equals m_module is shown
    // again, and none when the module has no style.
    for (QLabel* picture : m_pictures)
        picture->hide();
    // The window and panel start from the button face colour, which stays when the module has no
    // style.
    QPalette face = palette();
    face.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
    setPalette(face);
    m_panel->setPalette(face);
    setAutoFillBackground(true);
    if (const LogonRules::ModuleStyle* m = LogonRules::Module(m_module)) {
        setWindowTitle(m->caption);
        for (QLabel* picture : m_pictures) {
            if (picture->property("module").toInt() == m_module)
                picture->show();
        }
        QPalette panel = m_panel->palette();
        panel.setColor(QPalette::Window, m->panelColour);
        m_panel->setPalette(panel);
        QPalette window = palette();
        window.setColor(QPalette::Window, m->windowColour);
        setPalette(window);
    }
    // With branding on, this title replaces the module's caption set above.
    if (BrandingOn)
        setWindowTitle(QStringLiteral("Logon to ") + BrandName);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Centres on the whole primary screen: on 1920x1080 a 360x180 dialog moves to (960 - 180,
        // 540 - 90) = (780, 450).
        move(qRound(s.width() / 2.0) - qRound(width() / 2.0), qRound(s.height() / 2.0) - qRound(height() / 2.0));
    }
    // Focus starts on the user code each time the dialog is shown.
    m_user->setFocus();
}

void TfrmJLogon::fnCanClick()
{
    reject();
}

void TfrmJLogon::reject()
{
    // Ending the program after a refusal closes the dialog too, but is no Cancel.
    if (!m_endRequested)
        LogonCancelled = true;
    // QDialog::reject closes the dialog with the Rejected result.
    TfrmJBase::reject();
}

void TfrmJLogon::fnOKClick()
{
    // repaint paints the message now, because Submit runs before control returns to the event
    // loop.
    setStatusPanelText(3, QStringLiteral("Logging on to database..."));
    repaint();
    // DasLvl is 0 when no global parameters are loaded.
    const int dasLvl = GlobalParms ? GlobalParms->DasLvl : 0;
    const LogonRules::LogonAttempts::Outcome outcome =
        m_attempts.Submit(*DataWrapper, m_user->text(), m_password->text(), dasLvl);
    setStatusPanelText(3, QString());
    // The message comes before the result is acted on, so it is seen even when the dialog closes
    // or the program ends.
    if (!outcome.message.isEmpty())
        MessageBox::error(this, outcome.message);
    switch (outcome.result) {
    case LogonRules::LogonAttempts::Result::Stay:
        break;
    case LogonRules::LogonAttempts::Result::LoggedOn:
        accept();
        break;
    case LogonRules::LogonAttempts::Result::EndProgram:
        // Set before reject so that reject does not mark the logon as cancelled.
        m_endRequested = true;
        reject();
        break;
    }
}
