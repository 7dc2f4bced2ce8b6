#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

// The desktop's close request for one window, taken also while a Qt modal
// dialog (a message box, a file dialog) blocks that window: Qt drops such
// requests, and closing the main window ends the program in every state. On
// an X11 desktop the request is the window manager's WM_DELETE_WINDOW
// message; on other platforms this filter does nothing.
class DesktopClose : public QAbstractNativeEventFilter
{
public:
    explicit DesktopClose(QWidget& window);
    ~DesktopClose() override;
    DesktopClose(const DesktopClose&) = delete;
    DesktopClose& operator=(const DesktopClose&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> m_window;
    quint32 m_protocols = 0;
    quint32 m_deleteWindow = 0;
};
