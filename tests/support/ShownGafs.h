#pragma once

#include <QList>
#include <QString>

class TfrmGAF;

// The GAF windows on the screen, and the one of a GAF key.
QList<TfrmGAF*> shownGafs();
TfrmGAF* shownGaf(const QString& key);
