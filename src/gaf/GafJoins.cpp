/*
 * Holds the single shared instance of each join table, made at first use; modules fill the fields
 * and GAF windows call them.
 */
#include "gaf/GafJoins.h"

GafJoins& GafWindowJoins()
{
    static GafJoins joins;
    return joins;
}

FrameJoins& GafFrameJoins()
{
    static FrameJoins joins;
    return joins;
}
