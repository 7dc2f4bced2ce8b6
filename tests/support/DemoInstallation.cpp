/*
 * Sets the process-wide globals as the program has them after start-up and logon.
 * OpenDemoInstallation creates the demo in the folder, loads IniSettings and opens every
 * connection of a new DataWrapper on the INI's database. LogOnAsDemoUser sets GlobalParms and the
 * user globals. ShowLoggedOnMainWindow returns a shown main window that the caller owns.
 */
#include "support/DemoInstallation.h"

#include <QDir>

#include "DemoDatabase.h"
#include "app/TfrmJread.h"
#include "core/CurrentUser.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"

bool OpenDemoInstallation(const QString& folder)
{
    DemoDatabase::create(folder);
    IniFileName = QDir(folder).filePath(QStringLiteral("JUVA.INI"));
    IniSettings = new CIni;
    // On a failed load it returns before DataWrapper is made, so no connection is opened.
    if (!IniSettings->Load())
        return false;
    DataWrapper = new TJUVADataWrapper;
    for (int i = 1; i <= TJUVADataWrapper::ConnectionCount; ++i) {
        TJUVAConnection& c = DataWrapper->Connection(i);
        c.SetupConnection(QStringLiteral("ACCESS"), QString(), IniSettings->Database, QString());
        c.Connect();
    }
    return true;
}

void LogOnAsDemoUser()
{
    GlobalParms = new CParm;
    CurrentUserID = QStringLiteral("JSMITH");
    StatusUserID = CurrentUserID;
    CurrentSecLvl = 3;
}

std::unique_ptr<TfrmJread> ShowLoggedOnMainWindow()
{
    auto main = std::make_unique<TfrmJread>();
    // Cleared so the window does not run its start-up sequence.
    main->FirstActivation = false;
    main->show();
    main->activateWindow();
    return main;
}
