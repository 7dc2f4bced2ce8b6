#pragma once

#include <QString>

#include <functional>

#include "core/TJreadMessageHandler.h"

class QWidget;
class TGAFFlow;
class TGAFFlowList;

// What the main window's current-GAF thumbnail shows.
struct CurrentGafThumbnail
{
    int Tag = 0;           // index of the GAF shown, 0 for none
    QString Caption = QStringLiteral("No current GAF");
    QString Hint;          // the GAF's title
    QString PictureFile;   // local path of its background picture, empty for none
};

// The main window's GAF command handler: opens, closes, minimises and
// maximises the GAF windows of the flow list, remembers where to return to,
// answers the search window's questions and keeps the current-GAF thumbnail.
class GafCommandHandler
{
public:
    explicit GafCommandHandler(TGAFFlowList& flows);

    // The working folder handed to GAF windows when they are displayed.
    QString WorkFolderPath;
    // Called whenever the thumbnail changes.
    std::function<void()> ThumbnailChanged;
    // Called when a GAF is to be opened but no GAF window exists in this build.
    std::function<void()> WindowsUnavailable;

    void HandleGafCommand(QWidget* Sender, quint8 Code, QWidget* CallerForm, int Index, QString& Text);
    // The relay's event: every command reaches HandleGafCommand.
    GafCommandEvent Event();

    const CurrentGafThumbnail& Thumbnail() const { return m_thumbnail; }
    // A click on the thumbnail: the GAF it shows, when still open, is displayed
    // again and shown.
    void ThumbnailClick();
    // Every activation of the main window after the first: the thumbnail is
    // filled again from the GAF it shows, when still open. The GAF's window is
    // not rebuilt, so that what the user typed into its frames stays.
    void RefreshCurrentGafThumbnail();
    // Every GAF closed and its window hidden; the thumbnail shows none.
    void CloseAll();

private:
    void Open(quint8 code, QWidget* callerForm, int index, const QString& key);
    void Home(const QString& key);
    void Return(int index);
    // Displays the flow; when building fails the user is told, the flow is
    // closed and false answered.
    bool DisplayFlow(TGAFFlow& flow);
    // Adds the GAF and displays it; nullptr when it cannot be opened.
    TGAFFlow* AddAndDisplay(const QString& key);
    void ClearThumbnail();
    void FillThumbnail(const TGAFFlow& flow);

    TGAFFlowList& m_flows;
    CurrentGafThumbnail m_thumbnail;
};
