/*
 * Registers the compiled resource bundle with Qt, so that paths under ":/" resolve.
 */
#include "core/Resources.h"

#include <QtGlobal>

void InitResources()
{
    Q_INIT_RESOURCE(resources);
}
