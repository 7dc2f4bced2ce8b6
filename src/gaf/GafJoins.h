#pragma once

#include <QString>

#include <functional>

class QWidget;

// The windows a GAF screen opens that other modules build. Each is filled by
// the module that has the window; one that is not filled tells the user that
// the function is not available (CallJoin). Every window opens modally.
struct GafJoins
{
    // The search window, opened from a GAF.
    std::function<void(QWidget* gafWindow)> search;
    // The Macro Print dialog.
    std::function<void(QWidget* gafWindow)> macroPrint;
    // The reports window (hot panel "Reports").
    std::function<void(QWidget* gafWindow)> reports;
    // The change-request form for a new document (hot panel "DAS").
    std::function<void(QWidget* gafWindow)> changeRequest;
    // A new change request drafted from the GAF: the request in preparation
    // takes the key "[New Proc]" and the GAF's title, is marked as opened from
    // a GAF, and the draft editor opens with a new blank draft; screenImage is
    // the picture of the screen (an 8-bit bitmap).
    std::function<void(QWidget* gafWindow, const QString& gafTitle, const QString& screenImage)> draftFromGaf;
    // The librarian pages window.
    std::function<void(QWidget* gafWindow)> librarianPages;
    // The GAF header details dialog: the key, the revision number and the
    // revision date's year, month and day.
    std::function<void(QWidget* gafWindow, const QString& flwKey, int revNo, int year, int month, int day)> headerDetails;
    // The picture viewer: a picture file name under the INI BMPpath, and its title.
    std::function<void(QWidget* gafWindow, const QString& pictureFile, const QString& title)> pictureViewer;
};

GafJoins& GafWindowJoins();

// The fields of an entry of the user's calendar that a frame proposes; the
// user adds the date, time and comments in the "User Calendar" dialog.
struct CalendarEntry
{
    QString CalendarType;   // "G"
    QString TheUserID;
    QString LinkToUse;      // the GAF's key
    QString AnySupportInfo; // the frame's heading
    QString Title;          // the GAF's title
    QString OriginatedFrom; // "From script: " + id, "Text Editor", "Grid Editor"
};

// The windows the frames of a GAF screen open, filled like GafWindowJoins.
struct FrameJoins
{
    // The "User Calendar" dialog, modally, for the entry.
    std::function<void(QWidget* frame, const CalendarEntry& entry)> userCalendar;
};

FrameJoins& GafFrameJoins();
