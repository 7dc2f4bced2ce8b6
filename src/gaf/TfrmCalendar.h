#pragma once

#include <QWidget>

class TFrameCalendar;

// "frmCalendar": a small window of its own kept on top of the others, holding
// a calendar frame whose "StayOnTop" button reads "On Top". Made once and
// shown without being modal by a calendar frame's "StayOnTop".
class TfrmCalendar : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCalendar(QWidget* parent = nullptr);
    ~TfrmCalendar() override;

    // The window made at start-up, or one made now for the rest of the run.
    static TfrmCalendar& Instance();

    // Shows the window, at its size. Hidden, it comes up at the lower right
    // of the window it is opened from (the GAF), clear of the toolbar at the
    // top of it and of the middle where the user works; shown, it stays
    // where the user put it.
    void ShowOver(const QWidget& opener);

    TFrameCalendar* FrameCalendar1;
};

extern TfrmCalendar* frmCalendar;
