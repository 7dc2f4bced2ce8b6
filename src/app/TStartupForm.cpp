/*
 * Builds the loading window: a badge picture above a progress bar that runs from 0 to
 * StartupWindows::ProgressMaximum(), centred on the primary screen with a wait cursor. setProgress
 * moves the bar as the start-up windows are created.
 */
#include "app/TStartupForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/StartupWindows.h"
#include "core/data/CIni.h"
#include "platform/PathResolver.h"
#include "platform/Picture.h"

TStartupForm::TStartupForm(QWidget* parent)
    : TfrmJBase(parent)
    , m_image(new QLabel)
    , m_progress(new QProgressBar)
{
    setObjectName(QStringLiteral("StartupForm"));
    setWindowTitle(QStringLiteral("System is loading...  Please wait"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    BaseStatusBar()->hide();

    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setMinimumSize(320, 160);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, StartupWindows::ProgressMaximum());
    m_progress->setValue(0);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(m_image, 1);
    layout->addWidget(m_progress);

    if (IniSettings) {
        // The badge is read only when INI settings exist. Otherwise the label stays empty at its
        // minimum size.
        const QString badge = PathResolver::toLocal(IniSettings->Badgepath + QStringLiteral("JREADBADGE.JPG"));
        m_image->setPixmap(QPixmap::fromImage(Picture::read(badge)));
    }
    setCursor(Qt::WaitCursor);
    // The window is sized before it is moved, because centring uses rect(), which must already
    // hold the final size.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TStartupForm::setProgress(int value)
{
    m_progress->setValue(value);
    // repaint() paints at once instead of queuing an update, so the bar visibly advances while
    // start-up keeps the event loop busy.
    m_progress->repaint();
}
