#pragma once

#include <memory>

class QString;
class TfrmJread;

// Makes the demo installation in folder and opens it as the program does:
// its JUVA.INI read into IniSettings and every connection of a new
// DataWrapper open on its database. Answers whether the INI file was read.
bool OpenDemoInstallation(const QString& folder);

// Reads the demo's global parameters and logs on as its JSMITH (level 3), as
// the tests on the demo installation do.
void LogOnAsDemoUser();

// The main window as after a logon (its start-up sequence not run), shown and
// asked to be the active window.
std::unique_ptr<TfrmJread> ShowLoggedOnMainWindow();
