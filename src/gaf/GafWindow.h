#pragma once

#include <QSize>
#include <QString>

#include <stdexcept>

#include "core/TJreadMessageHandler.h"

struct TGAFFlowRecord;
class TGAFFlowDataList;

// A GAF screen that cannot be built (an icon picture that cannot be read):
// the window is not shown and the user is told the cause.
class GafBuildError : public std::runtime_error
{
public:
    explicit GafBuildError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    // The whole message, also where it holds a NUL character (what() ends there).
    QString message() const { return m_message; }

private:
    QString m_message;
};

// What the GAF list and the main window's command handler need of the window
// that shows one GAF. The GAF window implements it; tests use a recorder.
class GafWindow
{
public:
    virtual ~GafWindow() = default;

    // The flow's header and objects, owned by the flow, which outlives the
    // window's use of them.
    virtual void SetFlow(TGAFFlowRecord* header, TGAFFlowDataList* objects) = 0;
    // Builds the screen of the GAF for the user. From now on the window sends its
    // commands (close, open a linked GAF, ...) to onCommand. Does not show it.
    virtual void Display(const GafCommandEvent& onCommand, int secLvl, const QString& userId,
                         const QString& workFolder) = 0;
    // Builds the screen as Display does and saves the image of the whole screen,
    // fitted into SavedImageSize, as a Windows bitmap to fileName, without
    // showing it.
    static constexpr QSize SavedImageSize{1000, 600};
    virtual bool SaveImage(const GafCommandEvent& onCommand, int secLvl, const QString& userId, const QString& fileName,
                           const QString& workFolder) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Minimize steps the window aside (hidden, for the tree opened from it) and
    // Maximize brings it back maximised; a window hidden otherwise stays
    // hidden and as it is, and Show puts it in its place.
    virtual void Minimize() = 0;
    virtual void Maximize() = 0;
};
