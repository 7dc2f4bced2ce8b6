#pragma once

class QDir;
class TJUVAQuery;

// The Team desk's text editor and grid editor frames, each with one record
// saved for the desk's workflow.
void seedTeamDeskEditors(TJUVAQuery& q, const QDir& dir);
