#include "gaf/GafJoins.h"

GafJoins& GafWindowJoins()
{
    static GafJoins joins;
    return joins;
}
