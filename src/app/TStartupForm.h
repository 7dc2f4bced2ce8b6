#pragma once

#include "core/TfrmJBase.h"

class QLabel;
class QProgressBar;

// The loading window shown while the windows of start-up are created.
class TStartupForm : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TStartupForm(QWidget* parent = nullptr);

    void setProgress(int value);
    QProgressBar* ProgressBar1() const { return m_progress; }
    QLabel* Image1() const { return m_image; }

private:
    QLabel* m_image;
    QProgressBar* m_progress;
};
