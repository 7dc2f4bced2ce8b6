#include "library/TfrmUnrd.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "core/CurrentUser.h"
#include "core/NotAvailable.h"
#include "core/SiblingPrograms.h"
#include "platform/MessageBox.h"

TfrmUnrd* frmUnrd = nullptr;

namespace {

using Dashboard::Row;

struct RowLayout
{
    const char* panel;
    const char* picture;
    const char* number;
    int top;
    const char* function;
    const char* information;
};

const std::array<RowLayout, Dashboard::RowCount> Rows = {{
    {"pMainUnread", "iAlertUnread", "lUnreadNumber", 272, "Unread documents", "Documents changed with status unread"},
    {"pMainDraftPending", "iAlertDraftPending", "lDraftPendingNumber", 297, "Draft documents",
     "DAS cases pending"},
    {"pMainDraftReject", "iAlertDraftReject", "lDraftRejectNumber", 323, "Draft documents", "DAS cases rejected"},
    {"pMainVerodIde", "iAlertVerodIde", "lVerodIdeNumber", 348, "Nonconformance",
     "Events held up for investigation or approval"},
    {"pMainTraining", "iAlertTraining", "lTrainingNumber", 373, "Training", "E-learning training due"},
    {"pMainExpiry", "Image4", "lExpiryNumber", 398, "Expiry", "Document shelf life expired"},
    {"pMainFormsOnline", "iAlertFormsOnline", "lFormsOnlineNumber", 424, "Forms-on-line",
     "Form completed and waiting"},
    {"pMainFrequency", "iAlertFrequency", "lFrequencyNumber", 448, "Frequency", "Cyclic activity is due"},
}};

// The greeting's place: a name too long for it grows both ways from its centre.
const QRect GreetingRect(334, 164, 100, 24);

constexpr int PanelLeft = 30;
constexpr int PanelWidth = 721;
constexpr int PanelHeight = 25;
constexpr int FunctionLeft = 100; // in the panel's row
constexpr int RecordsLeft = 293;
constexpr int InformationLeft = 370;

// Image1 lies at (-9, -10): a point of the window is that much further into the picture.
constexpr int PictureDx = 9;
constexpr int PictureDy = 10;

QPixmap BackgroundPicture()
{
    QPixmap picture(793, 601);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(0x1b, 0x3a, 0x5c));
    sky.setColorAt(1, QColor(0x0d, 0x1d, 0x2e));
    p.fillRect(picture.rect(), sky);

    QFont heading = p.font();
    heading.setPixelSize(30);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 60, picture.width(), 50), Qt::AlignCenter, QStringLiteral("What is waiting for you"));
    QFont small = heading;
    small.setPixelSize(15);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(0, 115, picture.width(), 30), Qt::AlignCenter,
               QStringLiteral("Unread documents, change requests and reminders"));

    // The column titles over the rows.
    QFont titles = small;
    titles.setBold(true);
    p.setFont(titles);
    const int titleTop = Rows.front().top - 28 + PictureDy;
    const auto title = [&](int left, int width, const QString& text) {
        p.drawText(QRect(PanelLeft + left + PictureDx, titleTop, width, 22), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    title(7, 80, QStringLiteral("Alert"));
    title(FunctionLeft, 180, QStringLiteral("Function"));
    title(RecordsLeft, 70, QStringLiteral("Records"));
    title(InformationLeft, 300, QStringLiteral("Information"));

    // A band per row, under its panel.
    for (size_t r = 0; r < Rows.size(); ++r) {
        const QRect band(PanelLeft + PictureDx, Rows[r].top + PictureDy, PanelWidth, PanelHeight - 2);
        p.fillRect(band, r % 2 ? QColor(255, 255, 255, 24) : QColor(255, 255, 255, 40));
        p.fillRect(band.adjusted(RecordsLeft, 2, -(PanelWidth - RecordsLeft - 60), -2), QColor(0x2f, 0x55, 0x80));
    }

    // The close mark at the top right and the ignore-and-continue arrow.
    p.setPen(QPen(Qt::white, 3));
    const QRect close(752 + PictureDx + 9, PictureDy + 5, 14, 14);
    p.drawLine(close.topLeft(), close.bottomRight());
    p.drawLine(close.topRight(), close.bottomLeft());
    const QRect arrow(472 + PictureDx, 536 + PictureDy, 289, 41);
    p.setPen(QPen(Qt::white, 1));
    p.drawRoundedRect(arrow.adjusted(1, 1, -1, -1), 8, 8);
    p.setFont(titles);
    p.drawText(arrow, Qt::AlignCenter, QStringLiteral("Ignore and continue  \u2192"));
    return picture;
}

QPixmap AlertBar()
{
    QPixmap bar(50, 12);
    bar.fill(QColor(0xd0, 0x10, 0x10));
    return bar;
}

QLabel* RowText(QWidget* parent, const QString& name, const QString& text, int left, int top, int width)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(left, top, width, PanelHeight);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

} // namespace

TfrmUnrd::TfrmUnrd(QWidget* parent)
    : TfrmJBase(parent)
    , Image1(new QLabel(contentArea()))
    , lblGreetings(nullptr)
    , Image2(nullptr)
    , Image3(nullptr)
{
    setObjectName(QStringLiteral("frmUnrd"));
    setWindowTitle(QStringLiteral("Unread Documents | DAS Requests | Freq"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(792, 619);

    QWidget* area = contentArea();
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(-PictureDx, -PictureDy, 793, 601);
    Image1->setScaledContents(true);
    Image1->setPixmap(BackgroundPicture());

    lblGreetings = new QLabel(area);
    lblGreetings->setObjectName(QStringLiteral("lblGreetings"));
    lblGreetings->setGeometry(GreetingRect);
    lblGreetings->setAlignment(Qt::AlignCenter);
    QFont greetingFont = lblGreetings->font();
    greetingFont.setPixelSize(19);
    lblGreetings->setFont(greetingFont);
    lblGreetings->setStyleSheet(QStringLiteral("color: white;"));

    // The row texts belong to the background: they stay when a row's panel is hidden.
    for (size_t r = 0; r < Rows.size(); ++r) {
        const int top = Rows[r].top;
        RowText(area, QStringLiteral("lFunction%1").arg(r + 1), QLatin1String(Rows[r].function),
                PanelLeft + FunctionLeft, top, RecordsLeft - FunctionLeft - 10);
        RowText(area, QStringLiteral("lInformation%1").arg(r + 1), QLatin1String(Rows[r].information),
                PanelLeft + InformationLeft, top, PanelWidth - InformationLeft);
    }

    QFont numberFont(QStringLiteral("Liberation Mono"));
    numberFont.setStyleHint(QFont::Monospace);
    numberFont.setPixelSize(13);
    numberFont.setBold(true);
    const QPixmap bar = AlertBar();
    for (size_t r = 0; r < Rows.size(); ++r) {
        auto* panel = new QFrame(area);
        panel->setObjectName(QLatin1String(Rows[r].panel));
        panel->setFrameShape(QFrame::NoFrame);
        panel->setGeometry(PanelLeft, Rows[r].top, PanelWidth, PanelHeight);
        panel->setCursor(Qt::PointingHandCursor);
        panel->installEventFilter(this);

        auto* picture = new QLabel(panel);
        picture->setObjectName(QLatin1String(Rows[r].picture));
        picture->setGeometry(7, 8, 50, 12);
        picture->setPixmap(bar);
        picture->installEventFilter(this);

        auto* number = new QLabel(panel);
        number->setObjectName(QLatin1String(Rows[r].number));
        number->setGeometry(RecordsLeft, 5, 60, 13);
        number->setAlignment(Qt::AlignCenter);
        number->setFont(numberFont);
        number->setStyleSheet(QStringLiteral("color: white;"));

        Panels[r] = panel;
        AlertPictures[r] = picture;
        Numbers[r] = number;
    }

    Image2 = new QLabel(area);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(752, 0, 32, 25);
    Image3 = new QLabel(area);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(472, 536, 289, 41);
    for (QLabel* closer : {Image2, Image3}) {
        closer->setCursor(Qt::PointingHandCursor);
        closer->installEventFilter(this);
    }
}

TfrmUnrd::~TfrmUnrd()
{
    if (frmUnrd == this)
        frmUnrd = nullptr;
}

void TfrmUnrd::FormShow()
{
    TfrmJBase::FormShow();
    m_activation.reset();
}

void TfrmUnrd::changeEvent(QEvent* event)
{
    TfrmJBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        m_activation.activationChanged(*this, [this] { FormActivate(); });
}

void TfrmUnrd::FormActivate()
{
    const Dashboard::View view = Dashboard::Activate(this);
    lblGreetings->setText(view.greeting);
    const int width = qMax(GreetingRect.width(), lblGreetings->sizeHint().width());
    lblGreetings->setGeometry(GreetingRect.x() - (width - GreetingRect.width()) / 2, GreetingRect.y(), width,
                              GreetingRect.height());
    for (int r = 0; r < Dashboard::RowCount; ++r)
        showRow(Row(r), view.rows[size_t(r)]);
}

void TfrmUnrd::showRow(Row row, const Dashboard::RowView& view)
{
    Numbers[size_t(row)]->setText(view.number);
    Panels[size_t(row)]->setVisible(view.visible);
}

bool TfrmUnrd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image2 || watched == Image3) {
            close();
            return true;
        }
        for (int r = 0; r < Dashboard::RowCount; ++r) {
            if (watched == Panels[size_t(r)] || watched == AlertPictures[size_t(r)]) {
                RowClick(Row(r));
                return true;
            }
        }
    }
    return TfrmJBase::eventFilter(watched, event);
}

void TfrmUnrd::RowClick(Row row)
{
    switch (row) {
    case Dashboard::Unread: ShowUnreadDocuments(); break;
    case Dashboard::DraftPending: ShowPendingApprovals(); break;
    case Dashboard::DraftReject: ShowRejectedDrafts(); break;
    case Dashboard::VerodIde: StartVerodIdeager(); break;
    case Dashboard::Training: StartTraining(); break;
    case Dashboard::Expiry: ShowExpiry(); break;
    case Dashboard::FormsOnline: ShowFormsOnline(); break;
    case Dashboard::Frequency: ShowFrequencies(); break;
    case Dashboard::RowCount: break;
    }
}

void TfrmUnrd::takeBackThrough(const DashboardJoins::CountJoin& join, const QString& function, Row row)
{
    int count = Dashboard::Counter(row);
    if (CallJoin(join, this, function, count))
        showRow(row, Dashboard::TakeBack(row, count));
}

void TfrmUnrd::ShowUnreadDocuments()
{
    takeBackThrough(DashboardJoins::Get().UnreadList, QStringLiteral("The unread documents list"), Dashboard::Unread);
}

void TfrmUnrd::ShowPendingApprovals()
{
    int storedRows = 0;
    if (CallJoin(DashboardJoins::Get().PendingApprovals, this, QStringLiteral("The change requests waiting for you"),
                 storedRows))
        showRow(Dashboard::DraftPending,
                Dashboard::TakeBack(Dashboard::DraftPending, Dashboard::PendingFromStoredRows(storedRows)));
}

void TfrmUnrd::ShowRejectedDrafts()
{
    takeBackThrough(DashboardJoins::Get().RejectedDrafts, QStringLiteral("The rejected drafts list"),
                    Dashboard::DraftReject);
}

void TfrmUnrd::ShowExpiry()
{
    takeBackThrough(DashboardJoins::Get().ExpiredList, QStringLiteral("The expired documents list"), Dashboard::Expiry);
}

void TfrmUnrd::ShowFormsOnline()
{
    takeBackThrough(DashboardJoins::Get().FormsOnline, QStringLiteral("The forms waiting for you"),
                    Dashboard::FormsOnline);
}

void TfrmUnrd::ShowFrequencies()
{
    CallJoin(DashboardJoins::Get().FrequencyWeek, this, QStringLiteral("The frequency week view"));
}

void TfrmUnrd::StartVerodIdeager()
{
    if (MessageBox::confirmation(this, Dashboard::EventManagerQuestion) == MessageBox::Yes)
        SiblingPrograms::StartEventManager(this, CurrentUserID);
}

void TfrmUnrd::StartTraining()
{
    if (MessageBox::confirmation(this, Dashboard::TrainingQuestion) == MessageBox::Yes)
        SiblingPrograms::StartTraining(this, CurrentUserID);
}
