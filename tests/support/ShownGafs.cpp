/*
 * Finds visible top-level TfrmGAF windows, and among them the first whose FlwKey, trimmed, equals
 * a key.
 */
#include "support/ShownGafs.h"

#include <QApplication>

#include "gaf/TfrmGAF.h"

QList<TfrmGAF*> shownGafs()
{
    QList<TfrmGAF*> gafs;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* gaf = qobject_cast<TfrmGAF*>(w); gaf && gaf->isVisible())
            gafs.append(gaf);
    }
    return gafs;
}

TfrmGAF* shownGaf(const QString& key)
{
    for (TfrmGAF* gaf : shownGafs()) {
        // Only the stored key is trimmed, so the key passed in must already be trimmed. Without a
        // match the result is nullptr.
        if (gaf->FlwKey.trimmed() == key)
            return gaf;
    }
    return nullptr;
}
