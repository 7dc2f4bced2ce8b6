/*
 * Returns the one program-wide set of joins, made on first use.
 */
#include "library/Level3Joins.h"

Level3Joins& Level3Joins::Get()
{
    static Level3Joins joins;
    return joins;
}
