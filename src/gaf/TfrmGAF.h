#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>

#include <vector>

#include "core/DoubleClickOrigin.h"
#include "core/TfrmJBase.h"
#include "gaf/GafToolbar.h"
#include "gaf/GafWindow.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QToolButton;
struct TGAFFlowRecord;
class TGAFFlowDataList;
class TGAFFlowData;

// "Level 2 (Graphic Access Filter)": one window per open GAF, made hidden by
// its flow. The screen is a scrolling canvas: the toolbar at its top, the
// background picture below it and one control per object at its place. Every
// navigation is a command to the main window's handler through OnCommand.
class TfrmGAF : public TfrmJBase, public GafWindow
{
    Q_OBJECT
public:
    TfrmGAF(int index, const QString& flwKey, QWidget* parent = nullptr);
    ~TfrmGAF() override;

    // GafWindow
    void SetFlow(TGAFFlowRecord* header, TGAFFlowDataList* objects) override;
    void Display(const GafCommandEvent& onCommand, int secLvl, const QString& userId,
                 const QString& workFolder) override;
    bool SaveImage(const GafCommandEvent& onCommand, int secLvl, const QString& userId, const QString& fileName,
                   const QString& workFolder) override;
    void Show() override;
    void Hide() override;
    void Minimize() override;
    void Maximize() override;

    GafCommandEvent OnCommand;
    int Index;
    QString FlwKey;
    int UserSecLvl = 0;
    QString UserID;
    QString WorkDir;
    TGAFFlowRecord* Header = nullptr;
    TGAFFlowDataList* Objects = nullptr;
    QString BackgroundFile;
    bool FromRequestLink;
    bool HelpMode = false;
    bool LibrarianOpen = false;

    QMenuBar* MainMenu;
    QWidget* pToolbar;
    QGroupBox* GAFDetailsBox;
    QLabel* LabelGAFRef;
    QMenu* PopupMenu1;
    QScrollArea* ScrollBox;
    QWidget* Canvas;
    QLabel* BackgroundImage;

    QToolButton* Button(const QString& name) const { return m_buttons.value(name); }
    // The control built for the object at position, or nullptr.
    QWidget* ObjectControl(int position) const;

    // Builds the screen: toolbar switches, background and scaling, one control
    // per object, the "GAF Viewed" audit row. A second call keeps the controls
    // and the scale built by the first and only applies the user's level and
    // the hint switch again. Errors while building (an icon picture that cannot
    // be read) reach the caller; the audit row is then not written.
    void LoadGaf();
    // Caption and toolbar; runs each time the window becomes active. The
    // window is put in its place (opening animation, maximised) when the
    // program shows it: an activation leaves it where it is, so that the click
    // that activates it lands on what the user aimed at.
    void FormActivate();

    // A click on the control of the object at position.
    void ObjectClick(int position);
    // A click on a toolbar button or its popup item.
    void ToolbarClick(const QString& name);
    // The toolbar panel or the "&Toolbar" item: the toolbar back at the top of
    // the visible area, in front of the objects.
    void Toolbar1Click();
    // The row event handed to grid editor frames: the row goes to every
    // graphical script frame of the screen, whose macros read it and which
    // leaves its await panel for the question.
    void HandOverGridRow(const QString& rowText);

    // The screen's picture as the window shows it, without the toolbar.
    QImage ClientImage();
    // The whole screen, whatever part of it a window would show, without the
    // toolbar, fitted into size with its proportions kept and centred.
    QImage WholeScreenImage(const QSize& size);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The canvas area as shown, without the toolbar over it.
    QImage CanvasWithoutToolbar(const QRect& area);
    struct Built
    {
        QWidget* control;
        int position;
        int kind;
        int secLvl;
        QString hint;
    };

    void buildToolbar();
    void buildPopup();
    void loadBackground();
    void BuildObjects();
    // icons: the icon pictures read so far for this screen, by file.
    void buildObject(const TGAFFlowData& object, QHash<QString, QPixmap>& icons);
    QWidget* buildFrame(const TGAFFlowData& object, int kind, const QPoint& at);
    void applyUser();
    // The opening animation of the header's GafAnimate code, on the screen.
    void animateOpening();
    void fitCanvas();
    void send(quint8 code, QString& text);
    void sendKey(quint8 code, const QString& key);
    void setHelpMode(bool on);
    void act(const QString& name);
    void runObject(const TGAFFlowData& object, int kind);
    // After a program started from an object: it comes to the front.
    void giveWayToProgram();
    bool beginLoad(const GafCommandEvent& onCommand, int secLvl, const QString& userId, const QString& workFolder);

    void cmdPrintClick();
    void cmdZoomClick();
    void cmdSrchClick();
    void cmdMprtClick();
    void cmdHelpClick();
    void cmdHomeClick();
    void cmdMainMenuClick();
    void cmdDASClick();
    void cmdGAFRefreshClick();
    void cmdHdrClick();
    void cmdLibrarianClick();
    void cmdExitClick();

    QHash<QString, QToolButton*> m_buttons;
    QHash<QString, QAction*> m_popupItems;
    std::vector<Built> m_built;
    bool m_screenBuilt = false;
    bool m_animating = false;
    // An object clicked while the window opens (its position, -1 for none):
    // the animation ends and the click acts once the window is in place.
    int m_clickWhileOpening = -1;
    // The second click of a double click begun on another window (the Current
    // GAF picture that brought this window back) is not a click of this one.
    DoubleClickOrigin m_doubleClick;
    bool m_releaseOfOtherClick = false;
    QSize m_screen;
};
