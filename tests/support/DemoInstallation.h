#pragma once

class QString;

// Makes the demo installation in folder and opens it as the program does:
// its JUVA.INI read into IniSettings and every connection of a new
// DataWrapper open on its database. Answers whether the INI file was read.
bool OpenDemoInstallation(const QString& folder);
