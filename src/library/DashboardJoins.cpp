/*
 * Returns the one shared DashboardJoins, created on first call.
 */
#include "library/DashboardJoins.h"

DashboardJoins& DashboardJoins::Get()
{
    static DashboardJoins joins;
    return joins;
}
