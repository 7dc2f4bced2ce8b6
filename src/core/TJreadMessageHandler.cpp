/*
 * Defines the one relay pointer and the session marks; SendMessage forwards to OnMessage only when
 * it is set.
 */
#include "core/TJreadMessageHandler.h"

TJreadMessageHandler* MessageHandler = nullptr;
bool HelpPointerMode = false;
bool ZoomOpen = false;
bool SearchOpen = false;
int SearchOrigin = 1;

void TJreadMessageHandler::SendMessage(QWidget* Sender, quint8 Code, QWidget* CallerForm, int Index, QString& Text)
{
    if (OnMessage)
        OnMessage(Sender, Code, CallerForm, Index, Text);
}
