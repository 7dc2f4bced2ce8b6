/*
 * Shows one GAF as a scrollable canvas: a background picture, a toolbar panel kept at the top of
 * the visible area, and one control per flow object. SetFlow hands over the flow's header and
 * objects. Display or SaveImage store the command handler and the user, then LoadGaf builds the
 * screen once and applies the user's security level on every load. Mouse releases on objects and
 * the toolbar pass through eventFilter to ObjectClick or Toolbar1Click, and the toolbar buttons
 * run through ToolbarClick and act. Commands go out through OnCommand with this window's Index,
 * while other actions open joined windows.
 */
#include "gaf/TfrmGAF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/AuditTrail.h"
#include "core/Branding.h"
#include "core/CurrentUser.h"
#include "core/Common.h"
#include "core/DocumentOpening.h"
#include "core/HelpTopics.h"
#include "core/MainToolbar.h"
#include "core/MinimiseTogether.h"
#include "core/ModalWindow.h"
#include "core/NotAvailable.h"
#include "core/SteppingAside.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "gaf/GafAppLink.h"
#include "gaf/GafFrames.h"
#include "gaf/GafJoins.h"
#include "gaf/GafScreen.h"
#include "gaf/TFrameCallCentreGraphical.h"
#include "gaf/TGAFFlowList.h"
#include "library/Level3Document.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmSrch.h"
#include "library/TfrmZoom.h"
#include "platform/Clock.h"
#include "platform/MaximisedWindow.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Picture.h"
#include "platform/WaitCursor.h"
#include "platform/WindowsColor.h"
#include "printing/PicturePrintPage.h"
#include "printing/Printer.h"
#include "printing/TfrmStretchToFit.h"
#include "platform/WindowOwner.h"

namespace {

// This property name marks each built control with its object's Position, which eventFilter reads
// to know which object was clicked.
const char* const PositionProperty = "gafPosition";

QIcon themeIcon(const QString& name)
{
    // The theme name is set once, on the first call, and only when none is set. An icon missing
    // from the theme gives a null QIcon.
    static const bool themeSet = [] {
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName(QStringLiteral("breeze"));
        return true;
    }();
    Q_UNUSED(themeSet);
    return QIcon::fromTheme(name);
}

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 1024 x 768 is assumed.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

QString bitmapFolder()
{
    // Without IniSettings the folder is empty, so icon paths become relative.
    return IniSettings ? IniSettings->BitmapPath : QString();
}

bool showGafHints()
{
    return GlobalParms && GlobalParms->ShowGAFHints;
}

// 216 colours of a 6 x 6 x 6 cube and 40 greys: a full palette, so that the
// picture is written with 8 bits per pixel whatever colours it uses.
const QList<QRgb>& eightBitPalette()
{
    // Worked values: each channel takes 6 levels, r * 51 = 0, 51 … 255, giving 216 colours. The
    // greys use integer division, so i = 1 gives 6 and i = 39 gives 255, which makes 256 entries
    // in all.
    static const QList<QRgb> palette = [] {
        QList<QRgb> colours;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    colours.append(qRgb(r * 51, g * 51, b * 51));
        for (int i = 0; i < 40; ++i)
            colours.append(qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39));
        return colours;
    }();
    return palette;
}

} // namespace

TfrmGAF::TfrmGAF(int index, const QString& flwKey, QWidget* parent)
    : TfrmJBase(parent)
    , Index(index)
    , FlwKey(flwKey)
    , FromRequestLink(GafFromRequestLink)
    , MainMenu(new QMenuBar(this))
    , pToolbar(nullptr)
    , GAFDetailsBox(nullptr)
    , LabelGAFRef(nullptr)
    , PopupMenu1(new QMenu(this))
    , ScrollBox(new QScrollArea(this))
    , Canvas(new QWidget)
    , BackgroundImage(nullptr)
{
    setObjectName(QStringLiteral("frmGAF"));
    WindowOwner::StandAlone(*this);
    setWindowTitle(QStringLiteral("Level 2 (Graphic Access Filter)"));
    resize(979, 745);

    QAction* toolbarItem = MainMenu->addAction(QStringLiteral("&Toolbar"));
    toolbarItem->setObjectName(QStringLiteral("mnToolbar"));
    connect(toolbarItem, &QAction::triggered, this, &TfrmGAF::Toolbar1Click);

    Canvas->setObjectName(QStringLiteral("Canvas"));
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // The scroll area owns the canvas from here on. Because the widget is not resizable, the
    // canvas size comes only from fitCanvas.
    ScrollBox->setWidget(Canvas);
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setFrameShape(QFrame::NoFrame);

    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MainMenu);
    layout->addWidget(ScrollBox, 1);

    BackgroundImage = new QLabel(Canvas);
    BackgroundImage->setObjectName(QStringLiteral("BackgroundImage"));
    // The picture starts one pixel under the toolbar; loadBackground moves it to the toolbar's
    // height.
    BackgroundImage->move(0, GafScreen::ToolbarHeight + 1);
    BackgroundImage->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click on the background opens the same popup menu that mirrors the toolbar.
    connect(BackgroundImage, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(BackgroundImage->mapToGlobal(pos)); });

    // buildToolbar must run before any lookup in m_buttons, including the main-menu button just
    // below.
    buildToolbar();
    buildPopup();
    // The toolbar stays at the top of the visible area however far a large
    // screen is scrolled.
    connect(ScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfrmGAF::Toolbar1Click);
    connect(ScrollBox->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TfrmGAF::Toolbar1Click);
    // Viewport resizes reach eventFilter, which refits the canvas to the new width.
    ScrollBox->viewport()->installEventFilter(this);

    // The main-menu button is hidden for users who must keep to their own home GAF.
    m_buttons.value(QStringLiteral("cmdMainMenu"))
        ->setVisible(!(!HomeGafKey.isEmpty() && GlobalParms && GlobalParms->forceHomePage));
    fitCanvas();
}

TfrmGAF::~TfrmGAF() = default;

void TfrmGAF::buildToolbar()
{
    // The toolbar is a child of the canvas, so it scrolls with it and Toolbar1Click moves it back.
    auto* panel = new QFrame(Canvas);
    panel->setObjectName(QStringLiteral("pToolbar"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    panel->setGeometry(0, 0, 979, GafScreen::ToolbarHeight);
    panel->installEventFilter(this);
    pToolbar = panel;

    for (const GafToolbar::Button& spec : GafToolbar::Buttons()) {
        auto* b = new QToolButton(pToolbar);
        b->setObjectName(spec.Name);
        b->setToolTip(spec.Hint);
        b->setAutoRaise(true);
        b->setIcon(themeIcon(spec.Icon));
        // The refresh button is 24 pixels square and the others are 23, all 6 pixels from the top
        // at their spec's Left.
        const int side = spec.Name == QLatin1String("cmdGAFRefresh") ? 24 : 23;
        b->setGeometry(spec.Left, 6, side, side);
        // A button without a theme icon shows the first letter of its hint instead.
        if (b->icon().isNull())
            b->setText(spec.Hint.left(1));
        m_buttons.insert(spec.Name, b);
        connect(b, &QToolButton::clicked, this, [this, name = spec.Name] { ToolbarClick(name); });
    }
    GAFDetailsBox = new QGroupBox(QStringLiteral("GAF Reference Number"), pToolbar);
    GAFDetailsBox->setObjectName(QStringLiteral("GAFDetailsBox"));
    GAFDetailsBox->setGeometry(399, 0, 361, GafScreen::ToolbarHeight);
    auto* box = new QHBoxLayout(GAFDetailsBox);
    box->setContentsMargins(6, 0, 6, 0);
    LabelGAFRef = new QLabel(GAFDetailsBox);
    LabelGAFRef->setObjectName(QStringLiteral("LabelGAFRef"));
    box->addWidget(LabelGAFRef);
}

void TfrmGAF::buildPopup()
{
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Only buttons with a PopupName get a menu item. Items are keyed by the button name, so the
    // menu and the toolbar reach the same ToolbarClick.
    for (const GafToolbar::Button& spec : GafToolbar::Buttons()) {
        if (spec.PopupName.isEmpty())
            continue;
        QAction* item = PopupMenu1->addAction(spec.PopupText);
        item->setObjectName(spec.PopupName);
        connect(item, &QAction::triggered, this, [this, name = spec.Name] { ToolbarClick(name); });
        m_popupItems.insert(spec.Name, item);
    }
}

QWidget* TfrmGAF::ObjectControl(int position) const
{
    // Ignored objects are never built, so their position gives nullptr.
    for (const Built& b : m_built) {
        if (b.position == position)
            return b.control;
    }
    return nullptr;
}

// ---- The flow's window ---------------------------------------------------------

void TfrmGAF::SetFlow(TGAFFlowRecord* header, TGAFFlowDataList* objects)
{
    // The pointers are not owned; the flow that owns this window also owns both.
    Header = header;
    Objects = objects;
}

bool TfrmGAF::beginLoad(const GafCommandEvent& onCommand, int secLvl, const QString& userId, const QString& workFolder)
{
    // The handler and the user are stored even when the flow is not set, and the result then is
    // false.
    OnCommand = onCommand;
    UserSecLvl = secLvl;
    UserID = userId;
    WorkDir = workFolder;
    return Header && Objects;
}

void TfrmGAF::Display(const GafCommandEvent& onCommand, int secLvl, const QString& userId, const QString& workFolder)
{
    if (beginLoad(onCommand, secLvl, userId, workFolder))
        LoadGaf();
}

bool TfrmGAF::SaveImage(const GafCommandEvent& onCommand, int secLvl, const QString& userId, const QString& fileName,
                        const QString& workFolder)
{
    if (!beginLoad(onCommand, secLvl, userId, workFolder))
        return false;
    LoadGaf();
    // SaveImage builds the screen without showing it, then saves it at SavedImageSize. The result
    // is false when the file cannot be written.
    return WholeScreenImage(SavedImageSize).save(fileName, "BMP");
}

void TfrmGAF::Show()
{
    if (QToolButton* exit = m_buttons.value(QStringLiteral("cmdExit")))
        exit->setDown(false);
    // The program puts the window in its place: grown by its opening animation
    // when it comes up, then maximised (back from the task bar when it was
    // minimised). A window already maximised stays as it is.
    m_doubleClick.reset();
    if (isHidden()) {
        // Restored later, the window comes back at its earlier size, centred.
        const QSize normal = normalGeometry().size();
        animateOpening();
        MaximisedWindow::Place(*this, normal);
    } else {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    }
    show();
    raise();
    activateWindow();
    // A window that the user must answer first (the librarian pages opened
    // from this GAF) stays in front of it.
    ModalWindow::BringBackWaitedOn(*this);
    // A click held during the animation is taken once and reset to -1. It runs after the pending
    // events, and only if the window is still visible.
    if (const int position = std::exchange(m_clickWhileOpening, -1); position >= 0) {
        // Acts after the opening, as a click on the window in place would.
        QTimer::singleShot(0, this, [this, position] {
            if (isVisible())
                ObjectClick(position);
        });
    }
}

void TfrmGAF::Hide()
{
    hide();
}

// The GAF steps aside (for the tree opened from it) and comes back; a hidden
// window that did not step aside is left as it is.
void TfrmGAF::Minimize()
{
    SteppingAside::StepAside(*this);
}

void TfrmGAF::Maximize()
{
    if (SteppingAside::ComeBack(*this))
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

// ---- Building the screen ----------------------------------------------------------

void TfrmGAF::LoadGaf()
{
    const bool macroPrint = GlobalParms && GlobalParms->AllowMacroPrint;
    // The macro print button and its menu item follow AllowMacroPrint, so a change in the setting
    // shows on the next load.
    m_buttons.value(QStringLiteral("cmdMprt"))->setVisible(macroPrint);
    m_popupItems.value(QStringLiteral("cmdMprt"))->setEnabled(macroPrint);
    pToolbar->unsetCursor();
    m_buttons.value(QStringLiteral("cmdLibrarian"))->setVisible(MainToolbar::LibrarianActive());

    WaitCursor wait;
    m_screen = screenSize();
    // The screen is built only on the first load. Later loads only apply the user again, write the
    // audit and set the reference label.
    if (!m_screenBuilt) {
        loadBackground();
        BuildObjects();
        fitCanvas();
        m_screenBuilt = true;
    }
    // Visibility and hints are applied again on every load, because the security level can change
    // between loads.
    applyUser();
    WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Flow"), QStringLiteral("GAF Viewed"),
                     QStringLiteral("FlwKey: ") + FlwKey);
    LabelGAFRef->setText(FlwKey);
}

void TfrmGAF::loadBackground()
{
    // Scale and file are reset first, so a GAF without a picture keeps no values from an earlier
    // one.
    Header->ScalePercent = 0;
    BackgroundFile.clear();
    BackgroundImage->move(0, GafScreen::ToolbarHeight);
    // A single blank is the stored form of an empty TheImage, so no picture is loaded.
    if (Header->TheImage == QLatin1String(" "))
        return;
    QString expected;
    BackgroundFile = GafScreen::BackgroundFile(IniSettings ? IniSettings->FLOWpath : QString(), Header->TheImage,
                                               &expected);
    const QPixmap picture = BackgroundFile.isEmpty() ? QPixmap() : QPixmap::fromImage(Picture::read(BackgroundFile));
    if (picture.isNull()) {
        // The override cursor is restored around the message so it shows a normal cursor, then the
        // wait cursor is set back.
        QApplication::restoreOverrideCursor();
        MessageBox::information(this, GafScreen::MissingBackgroundMessage(expected));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    Header->ScalePercent = GafScreen::ScalePercent(m_screen.width(), picture.width(),
                                                   GlobalParms ? GlobalParms->AdjustGAFResolution.trimmed() : QString(),
                                                   Header->AdjustResolution);
    BackgroundImage->setPixmap(picture);
    BackgroundImage->setScaledContents(GafScreen::ScaleApplies(Header->ScalePercent));
    BackgroundImage->resize(GafScreen::ScaledBackground(picture.size(), Header->ScalePercent));
    // The picture is lowered beneath the object controls, so it never covers them.
    BackgroundImage->lower();
}

void TfrmGAF::BuildObjects()
{
    // Icons of one kind share a picture file: each is read once per screen.
    QHash<QString, QPixmap> icons;
    for (int i = 0; i < Objects->Count(); ++i)
        buildObject(Objects->Item(i), icons);
    // The toolbar is raised after the objects, because controls created later would otherwise sit
    // above it.
    pToolbar->raise();
}

void TfrmGAF::buildObject(const TGAFFlowData& object, QHash<QString, QPixmap>& icons)
{
    const int kind = object.ElementKind();
    // An ignored object gets no control and no entry in m_built.
    if (kind == GafKind::Ignored)
        return;
    const TGAFFlowDataRecord& r = object.Record;
    const QPoint at(GafScreen::Scaled(r.X, Header->ScalePercent), GafScreen::Scaled(r.Y, Header->ScalePercent));
    QWidget* control = nullptr;
    if (kind >= GafKind::IconGaf && kind <= GafKind::IconPicture) {
        const QString file = GafScreen::IconFile(bitmapFolder(), r, Header->LibUser,
                                                 GlobalParms ? GlobalParms->ProjectFlowBMP.trimmed() : QString());
        QPixmap picture = icons.value(file);
        if (picture.isNull()) {
            QString error;
            picture = QPixmap::fromImage(Picture::read(file, &error));
            // An unreadable icon stops the whole build with the reader's error, so the GAF is not
            // shown.
            if (picture.isNull())
                throw GafBuildError(error);
            icons.insert(file, picture);
        }
        auto* icon = new QLabel(Canvas);
        icon->setPixmap(picture);
        icon->setGeometry(QRect(at, picture.size()));
        control = icon;
    } else if (kind >= GafKind::Label && kind <= GafKind::LabelDocument) {
        auto* label = new QLabel(Canvas);
        label->setText(r.TextData);
        label->setFont(GafScreen::LabelFont(label->font(), r));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, WindowsColor::toQColor(r.FCol));
        label->setPalette(palette);
        label->move(at);
        // The label is sized after its font and text are set, so its geometry fits the text.
        label->adjustSize();
        control = label;
    } else if (kind >= GafKind::HotSpotGaf && kind <= GafKind::HotSpotPicture) {
        // A hot spot is an empty label of the computed size: an invisible area that only takes
        // clicks.
        control = new QLabel(Canvas);
        control->setGeometry(QRect(at, GafScreen::ControlSize(kind, r)));
    } else if (GafKind::isFrame(kind)) {
        control = buildFrame(object, kind, at);
    } else {
        // The hot panels (reports and DAS) are borderless panels of the computed size.
        auto* panel = new QFrame(Canvas);
        panel->setFrameShape(QFrame::NoFrame);
        panel->setGeometry(QRect(at, GafScreen::ControlSize(kind, r)));
        control = panel;
    }
    control->setObjectName(QStringLiteral("Object%1").arg(object.Position));
    control->setProperty(PositionProperty, object.Position);
    if (GafScreen::Clickable(kind)) {
        // Every clickable control is watched by eventFilter, but plain labels keep the normal
        // cursor.
        if (kind != GafKind::Label)
            control->setCursor(Qt::PointingHandCursor);
        control->installEventFilter(this);
    }
    // The object's security level and hint are kept so applyUser can use them without the record.
    m_built.push_back({control, object.Position, kind, r.SecLvl, GafScreen::Hint(kind, r)});
}

QWidget* TfrmGAF::buildFrame(const TGAFFlowData& object, int kind, const QPoint& at)
{
    const TGAFFlowDataRecord& r = object.Record;
    auto* panel = new QFrame(Canvas);
    if (GafScreen::Bevelled(kind)) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
    } else {
        panel->setFrameShape(QFrame::NoFrame);
    }
    panel->setGeometry(QRect(at, GafScreen::ControlSize(kind, r)));
    const GafFrames::Creator creator = GafFrames::Find(kind);
    // A frame kind without a creator keeps an empty panel.
    if (!creator)
        return panel;

    GafFrameInputs inputs;
    inputs.Kind = kind;
    inputs.FrameTitle = r.Title;
    inputs.FlwKey = r.FlwKey;
    inputs.GafFlwKey = FlwKey;
    inputs.UserID = UserID;
    inputs.ParamText = r.TextData;
    inputs.ParamText2 = r.TextData2;
    // These are characters 10 to 14 of the link key; a key shorter than 10 characters gives an
    // empty text.
    inputs.StartScriptText = r.LnkKey.mid(9, 5);
    inputs.WorkDir = WorkDir;
    // The width is the unscaled difference of the record's coordinates. For example, X 100 and X2
    // 350 give 250.
    inputs.FrameWidth = r.X2 - r.X;
    inputs.IconFile = PathResolver::toLocal(bitmapFolder() + QStringLiteral("UserSetup.bmp"));
    inputs.Owner = this;
    inputs.OnGridRow = [this](QWidget*, const QString& rowText) { HandOverGridRow(rowText); };
    // One frame that cannot be set up never hides the rest of the screen,
    // unless its parameters cannot be read (FrameParamError): then the GAF is
    // not shown.
    try {
        if (!creator(panel, inputs))
            MessageBox::error(this, GafFrames::FailureMessage(kind));
    } catch (const GafBuildError&) {
        // A GafBuildError passes on unchanged and stops the build.
        throw;
    } catch (const std::exception& e) {
        const QString message = QStringLiteral("%1: GAF %2, frame \"%3\": %4")
                                    .arg(GafFrames::FailureMessage(kind), FlwKey, r.Title.trimmed(),
                                         QString::fromUtf8(e.what()));
        // Other errors replace the frame's own widgets with a wrapped message filling the panel,
        // and the rest of the screen is built.
        for (QObject* child : panel->children()) {
            if (child->isWidgetType())
                static_cast<QWidget*>(child)->hide();
        }
        auto* shown = new QLabel(message, panel);
        shown->setObjectName(QStringLiteral("FrameError"));
        shown->setWordWrap(true);
        shown->setGeometry(panel->contentsRect());
        MessageBox::error(this, message);
    }
    return panel;
}

void TfrmGAF::applyUser()
{
    const bool hints = showGafHints();
    for (const Built& b : m_built) {
        // Each control shows or hides according to its kind and object level against the user's
        // level; hints follow ShowGAFHints.
        b.control->setVisible(GafScreen::Visible(b.kind, b.secLvl, UserSecLvl));
        b.control->setToolTip(GafScreen::HintShown(b.kind, hints) ? b.hint : QString());
    }
}

void TfrmGAF::fitCanvas()
{
    // The canvas holds the picture and its controls and fills the visible
    // width; the toolbar spans the canvas.
    QRect extent = BackgroundImage->geometry();
    // The rectangles are united, and right() and bottom() are the last pixels, hence the +1.
    for (const Built& b : m_built)
        extent |= b.control->geometry();
    // Worked case: a picture ending at x 1599 in a viewport 1900 wide gives a canvas width of
    // 1900.
    const int width =
        std::max({extent.right() + 1, ScrollBox->viewport()->width(), pToolbar->childrenRect().right() + 1});
    pToolbar->resize(width, GafScreen::ToolbarHeight);
    Canvas->resize(width, std::max(extent.bottom() + 1, GafScreen::ToolbarHeight));
}

void TfrmGAF::HandOverGridRow(const QString& rowText)
{
    // Every graphical script frame in the window receives the row, at any depth.
    for (TFrameCallCentreGraphical* script : findChildren<TFrameCallCentreGraphical*>())
        script->ShowGridRow(rowText);
}

// ---- Activation ----------------------------------------------------------------

void TfrmGAF::changeEvent(QEvent* event)
{
    TfrmJBase::changeEvent(event);
    // An activation during the opening animation is skipped; animateOpening calls FormActivate
    // once it ends.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_animating)
        FormActivate();
}

void TfrmGAF::FormActivate()
{
    pToolbar->unsetCursor();
    fitCanvas();
    // Activation re-pins the toolbar and refits the canvas, in case a resize happened elsewhere.
    Toolbar1Click();
    setWindowTitle(GafScreen::Caption(FlwKey, BrandingOn, BrandName));
}

void TfrmGAF::animateOpening()
{
    const QString code = Header ? Header->GafAnimate : QString();
    // When no animation code is given the window is not animated here, and Show places it
    // directly.
    if (!GafScreen::Animates(code))
        return;
    const QSize screen = m_screen.isValid() ? m_screen : screenSize();
    m_animating = true;
    setWindowState(Qt::WindowNoState);
    setGeometry(GafScreen::AnimationFrame(code, 0, screen.height(), screen.width()));
    show();
    // In front from its first frame, not only once it has grown.
    raise();
    activateWindow();
    // It grows to just short of the whole screen and is then placed: a window
    // that asks for the whole screen is made full screen by metacity.
    for (int i = 0; i < 100 && m_clickWhileOpening < 0; ++i) {
        QThread::msleep(10);
        setGeometry(GafScreen::AnimationFrame(code, i, screen.height(), screen.width()));
        // Events are handled between steps, so a click can arrive and be held.
        QApplication::processEvents();
    }
    m_animating = false;
    // An activation during the animation was held back.
    if (isActiveWindow())
        FormActivate();
}

// ---- Commands ------------------------------------------------------------------

void TfrmGAF::send(quint8 code, QString& text)
{
    // Without a handler the command is dropped. The handler may change text, which cmdSrchClick
    // reads as its answer.
    if (OnCommand)
        OnCommand(this, code, nullptr, Index, text);
}

void TfrmGAF::sendKey(quint8 code, const QString& key)
{
    QString text = key;
    send(code, text);
}

void TfrmGAF::setHelpMode(bool on)
{
    HelpMode = on;
    if (on)
        pToolbar->setCursor(Qt::WhatsThisCursor);
    else
        pToolbar->unsetCursor();
}

bool TfrmGAF::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport resize is not consumed and continues to the base filter.
    if (watched == ScrollBox->viewport() && event->type() == QEvent::Resize)
        fitCanvas();
    const QEvent::Type type = event->type();
    // Presses that m_doubleClick reports as begun elsewhere are swallowed, and so is their
    // matching release.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && m_doubleClick.begunElsewhere(event)) {
        m_releaseOfOtherClick = true;
        return true;
    }
    if (type == QEvent::MouseButtonRelease && std::exchange(m_releaseOfOtherClick, false))
        return true;
    // Objects react on the left button's release, not its press.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == pToolbar) {
            Toolbar1Click();
            return true;
        }
        const QVariant position = watched->property(PositionProperty);
        if (position.isValid() && m_animating) {
            // During the animation the click is only stored; Show runs it afterwards.
            m_clickWhileOpening = position.toInt();
            return true;
        }
        if (position.isValid()) {
            ObjectClick(position.toInt());
            return true;
        }
    }
    return TfrmJBase::eventFilter(watched, event);
}

void TfrmGAF::Toolbar1Click()
{
    // Worked case: scrolled 200 right and 300 down, the toolbar moves to (200,300), the top left
    // of the visible area.
    pToolbar->move(ScrollBox->horizontalScrollBar()->value(), ScrollBox->verticalScrollBar()->value());
    pToolbar->raise();
}

void TfrmGAF::giveWayToProgram()
{
    // The program the user started is seen at once: this program, whose
    // windows fill the screen, goes to the task bar as on the user's
    // minimise. Lowering a window would leave the new one wherever the
    // desktop put it, below the program's when the desktop keeps a program
    // started in the background from taking the focus.
    MinimiseTogether::Program().Minimise();
}

void TfrmGAF::ObjectClick(int position)
{
    // A GAF opened from a request link runs no object.
    if (FromRequestLink) {
        MessageBox::information(this, GafToolbar::RequestLockMessage);
        return;
    }
    setHelpMode(false);
    const TGAFFlowData* object = Objects ? Objects->Find(position) : nullptr;
    if (!object)
        return;
    try {
        // Database errors from an object are shown; any other error passes up.
        runObject(*object, object->ElementKind());
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}

void TfrmGAF::runObject(const TGAFFlowData& object, int kind)
{
    const TGAFFlowDataRecord& r = object.Record;
    switch (kind) {
    case GafKind::IconGaf:
    case GafKind::LabelGaf:
    case GafKind::HotSpotGaf:
        // GAF links open only when AsteriskValues allows the first three characters of this GAF's
        // key.
        if (GlobalParms && GlobalParms->AsteriskValues.IsAllowed(FlwKey.left(3)))
            sendKey(GafCommand::Open, r.LnkKey);
        else
            MessageBox::information(this, MainToolbar::OnlyMqxGafs);
        break;
    case GafKind::IconDocument:
    case GafKind::LabelDocument:
    case GafKind::HotSpotDocument:
        // The current document is set for the viewer. It is cleared again after the viewer closes,
        // also when the viewer throws, before the error passes on.
        sendKey(GafCommand::SetCurrentDoc, r.LnkKey);
        Level3TitleRemark.clear();
        if (HasRedirectOLE(r.LnkKey)) {
            Common::OpenRedirectedDocument(r.LnkKey);
        } else {
            try {
                TfrmLevel3 viewer(this);
                Common::OpenLevel3Form = &viewer;
                ModalWindow::Run(viewer);
            } catch (...) {
                sendKey(GafCommand::SetCurrentDoc, QString());
                throw;
            }
            sendKey(GafCommand::SetCurrentDoc, QString());
        }
        break;
    case GafKind::IconAppLink:
    case GafKind::HotSpotAppLink:
        // The program goes to the task bar only when the linked program was started.
        if (GafAppLink::Run(this, r.TextData, r.LnkKey, UserID))
            giveWayToProgram();
        // The background is repainted after the link returns.
        BackgroundImage->update();
        break;
    case GafKind::IconPicture:
    case GafKind::HotSpotPicture:
        CallJoin(GafWindowJoins().pictureViewer, this, QStringLiteral("The picture viewer"), this, r.LnkKey, r.Title);
        break;
    case GafKind::HotSpotFile:
        try {
            // A file object opens the file named in TextData through the shell; a failure is shown
            // and the program stays in front.
            ShellOpenFile(PathResolver::toLocal(r.TextData));
            giveWayToProgram();
        } catch (const ShellOpenError& e) {
            MessageBox::error(this, e.message());
        }
        break;
    case GafKind::HotPanelReports:
        CallJoin(GafWindowJoins().reports, this, QStringLiteral("Reports"), this);
        break;
    case GafKind::HotPanelDas:
        if (MainToolbar::HasNewDocumentCommittee())
            CallJoin(GafWindowJoins().changeRequest, this, QStringLiteral("Raising a change request"), this);
        else
            MessageBox::error(this, MainToolbar::NoCommitteeMessage);
        break;
    default:
        break;
    }
}

void TfrmGAF::ToolbarClick(const QString& name)
{
    const GafToolbar::Button* spec = GafToolbar::Find(name);
    if (!spec)
        return;
    // In help mode a button shows its help topic instead of acting. A button without a help
    // context acts as usual.
    if (HelpMode && spec->HelpContext != GafToolbar::NoHelpContext) {
        HelpTopics::ShowContext(spec->HelpContext, this);
        setHelpMode(false);
        return;
    }
    if (spec->LockedByRequest && FromRequestLink) {
        MessageBox::information(this, GafToolbar::RequestLockMessage);
        return;
    }
    QToolButton* button = m_buttons.value(name);
    switch (spec->Picture) {
    // The pressed picture is painted before the action, which may take a while or open a modal
    // window.
    case GafToolbar::Pressed::WhileOpen:
    case GafToolbar::Pressed::OnClose:
        button->setDown(true);
        QApplication::processEvents();
        break;
    case GafToolbar::Pressed::Flash:
        button->setDown(true);
        button->setDown(false);
        break;
    case GafToolbar::Pressed::None:
        break;
    }
    try {
        act(name);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
    // WhileOpen buttons come up after the action. OnClose buttons stay down until Show releases
    // the exit button.
    if (spec->Picture == GafToolbar::Pressed::WhileOpen)
        button->setDown(false);
}

void TfrmGAF::act(const QString& name)
{
    using Handler = void (TfrmGAF::*)();
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("cmdPrint"), &TfrmGAF::cmdPrintClick},
        {QStringLiteral("cmdZoom"), &TfrmGAF::cmdZoomClick},
        {QStringLiteral("cmdSrch"), &TfrmGAF::cmdSrchClick},
        {QStringLiteral("cmdMprt"), &TfrmGAF::cmdMprtClick},
        {QStringLiteral("cmdHelp"), &TfrmGAF::cmdHelpClick},
        {QStringLiteral("cmdHome"), &TfrmGAF::cmdHomeClick},
        {QStringLiteral("cmdMainMenu"), &TfrmGAF::cmdMainMenuClick},
        {QStringLiteral("cmdDAS"), &TfrmGAF::cmdDASClick},
        {QStringLiteral("cmdGAFRefresh"), &TfrmGAF::cmdGAFRefreshClick},
        {QStringLiteral("cmdHdr"), &TfrmGAF::cmdHdrClick},
        {QStringLiteral("cmdLibrarian"), &TfrmGAF::cmdLibrarianClick},
        {QStringLiteral("cmdExit"), &TfrmGAF::cmdExitClick},
    };
    // An unknown name finds no handler and does nothing.
    if (const Handler h = handlers.value(name))
        (this->*h)();
}

QImage TfrmGAF::CanvasWithoutToolbar(const QRect& area)
{
    const bool toolbarShown = !pToolbar->isHidden();
    pToolbar->hide();
    const QImage image = Canvas->grab(area).toImage();
    // The toolbar is restored to its earlier visibility, not simply shown.
    pToolbar->setVisible(toolbarShown);
    return image;
}

QImage TfrmGAF::ClientImage()
{
    const QPoint offset(ScrollBox->horizontalScrollBar()->value(), ScrollBox->verticalScrollBar()->value());
    // A window that is not shown uses the screen size as the visible area.
    const QSize visible = isVisible() ? ScrollBox->viewport()->size() : screenSize();
    // Worked case: a canvas of 2000 x 1500 scrolled to (500,0) with a 1900 x 1000 viewport gives
    // an area of 1500 x 1000.
    return CanvasWithoutToolbar(QRect(offset, visible.boundedTo(Canvas->size() - QSize(offset.x(), offset.y()))));
}

QImage TfrmGAF::WholeScreenImage(const QSize& size)
{
    const QImage screen = CanvasWithoutToolbar(Canvas->rect());
    // The window's background fills what the screen does not cover.
    QImage image(size, QImage::Format_RGB32);
    image.fill(ScrollBox->viewport()->palette().color(QPalette::Window));
    // Worked case: a 2000 x 1000 screen fitted into 800 x 600 becomes 800 x 400, drawn 100 pixels
    // from the top.
    const QSize fitted = screen.size().scaled(size, Qt::KeepAspectRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted),
                      screen);
    painter.end();
    return image;
}

void TfrmGAF::cmdPrintClick()
{
    PicturePrintPage page;
    page.Heading1 = QStringLiteral("JUVA Level 2: Graphical Access Filter     Ref: ") + FlwKey
        + QStringLiteral("         Date: ") + Clock::today().toString(QStringLiteral("dd-MM-yyyy"));
    page.Heading2 = QStringLiteral("Title: ") + (Header ? Header->Title : QString());
    page.Heading3 = QStringLiteral("Revision Date: ") + (Header ? Header->RevDate : QString())
        + QStringLiteral("      Revision Number: ") + QString::number(Header ? Header->RevNo : 0);
    page.Picture = ClientImage();
    const QString flowPicture = WorkDir + QStringLiteral("FLOW.BMP");
    // The picture is saved as FLOW.BMP in the work folder while the preview runs, and removed
    // afterwards.
    page.Picture.save(flowPicture, "BMP");
    // The shared stretch dialog is used when it exists; otherwise a local one is made for this
    // print.
    if (frmStretchToFit) {
        page.StretchToFit = frmStretchToFit->AskStretch(this);
    } else {
        TfrmStretchToFit ask(this);
        page.StretchToFit = ask.AskStretch(this);
    }
    Printer::Preview(this, QStringLiteral("Print Screen"), PicturePrintPage::Setup(),
                     [&page](QPrinter& printer, Printer::Target) { return page.print(printer); });
    QFile::remove(flowPicture);
}

void TfrmGAF::cmdZoomClick()
{
    // A zoom window that is already running is brought back instead of opening a second one.
    if (frmZoom && ModalWindow::BringBackRunning(*frmZoom, MainToolbar::ZoomAlreadyOpen))
        return;
    if (ZoomOpen) {
        MessageBox::information(this, MainToolbar::ZoomAlreadyOpen);
        return;
    }
    // All GAF windows are minimised before the zoom opens; the zoom window is made once and
    // reused.
    sendKey(GafCommand::MinimizeAll, FlwKey);
    if (!frmZoom)
        frmZoom = new TfrmZoom;
    ModalWindow::Run(*frmZoom, this);
}

void TfrmGAF::cmdSrchClick()
{
    // A search that runs (this GAF may have been opened from it) comes back
    // with its text and results.
    if (frmSrch && ModalWindow::BringBackRunning(*frmSrch, MainToolbar::SearchAlreadyOpen))
        return;
    QString answer;
    // The owner answers through the text, and "YES" means a search is already open.
    send(GafCommand::AskSearchOpen, answer);
    if (answer == QLatin1String("YES")) {
        MessageBox::information(this, MainToolbar::SearchAlreadyOpen);
        return;
    }
    // The search is told it was started from a GAF before it opens.
    sendKey(GafCommand::SetSearchOrigin, QStringLiteral("1"));
    CallJoin(GafWindowJoins().search, this, QStringLiteral("Search"), this);
}

void TfrmGAF::cmdMprtClick()
{
    CallJoin(GafWindowJoins().macroPrint, this, QStringLiteral("Macro Print"), this);
}

void TfrmGAF::cmdHelpClick()
{
    setHelpMode(!HelpMode);
}

void TfrmGAF::cmdHomeClick()
{
    QString refusal;
    const QString key = MainToolbar::HomeGafToOpen(&refusal);
    // An empty key means the home GAF is refused; the reason comes back through refusal.
    if (key.isEmpty())
        MessageBox::information(this, refusal);
    else
        sendKey(GafCommand::Home, key);
}

void TfrmGAF::cmdMainMenuClick()
{
    QString refusal;
    const QString key = MainToolbar::MainMenuGafToOpen(&refusal);
    if (key.isEmpty())
        MessageBox::information(this, refusal);
    else
        sendKey(GafCommand::Home, key);
}

void TfrmGAF::cmdDASClick()
{
    if (!MainToolbar::HasNewDocumentCommittee()) {
        MessageBox::error(this, MainToolbar::NoCommitteeMessage);
        return;
    }
    const QString screenImage = WorkDir + QStringLiteral("tmp.BMP");
    // The visible screen is saved as an 8-bit BMP through the full palette, so the file always has
    // 256 colours.
    ClientImage().convertToFormat(QImage::Format_Indexed8, eightBitPalette()).save(screenImage, "BMP");
    CallJoin(GafWindowJoins().draftFromGaf, this, QStringLiteral("Raising a change request"), this,
             Header ? Header->Title : QString(), screenImage);
}

void TfrmGAF::cmdGAFRefreshClick()
{
    // Close then Open makes the owner replace this flow with a fresh one of the same key.
    sendKey(GafCommand::Close, FlwKey);
    sendKey(GafCommand::Open, FlwKey);
    hide();
    // The closed flow lets go of this window, so that later operations on the
    // list of GAFs pass it by; it is freed once this handler has returned.
    TGAFFlow* flow = GafFlowList ? GafFlowList->FindFlow(Index) : nullptr;
    // The window is released only when the flow still owns it. release() stops the pointer from
    // freeing this window, and deleteLater frees it after the handler.
    if (flow && flow->Window() == this) {
        flow->ReleaseWindow().release();
        deleteLater();
    }
}

void TfrmGAF::cmdHdrClick()
{
    // The revision date is read in its stored form; no process-wide date format changes.
    const QDate revDate = Header && !Header->RevDate.isEmpty()
        ? QDate::fromString(Header->RevDate, DateFormats::ShortDate)
        : Clock::today();
    const QDate shown = revDate.isValid() ? revDate : Clock::today();
    CallJoin(GafWindowJoins().headerDetails, this, QStringLiteral("GAF header details"), this, FlwKey,
             Header ? Header->RevNo : 0, shown.year(), shown.month(), shown.day());
}

void TfrmGAF::cmdLibrarianClick()
{
    // The flag is true only while the librarian pages are open.
    LibrarianOpen = true;
    CallJoin(GafWindowJoins().librarianPages, this, QStringLiteral("Librarian Documents"), this);
    LibrarianOpen = false;
}

void TfrmGAF::cmdExitClick()
{
    close();
}

void TfrmGAF::closeEvent(QCloseEvent* event)
{
    // Every close sends the Close command, whether from Exit, reject or the window frame, and the
    // close is always accepted.
    sendKey(GafCommand::Close, FlwKey);
    event->accept();
}

void TfrmGAF::reject()
{
    // Closing through close() runs closeEvent, so the owner is told.
    close();
}
