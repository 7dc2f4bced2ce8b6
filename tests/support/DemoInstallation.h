#pragma once

class QString;

// Makes the demo installation in folder and opens it as the program does:
// its JUVA.INI read into IniSettings and every connection of a new
// DataWrapper open on its database. Answers whether the INI file was read.
bool OpenDemoInstallation(const QString& folder);

// Reads the demo's global parameters and logs on as its JSMITH (level 3), as
// the tests on the demo installation do.
void LogOnAsDemoUser();
