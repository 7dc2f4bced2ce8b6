/*
 * Maps the GAF frame kind numbers 13, 14, 18 and 19 to creators of the four call-centre frame
 * classes. Register must run before the GAF window builds frames of these kinds.
 */
#include "gaf/CallCentreFrames.h"

#include "gaf/TFrameCallCentre.h"
#include "gaf/TFrameCallCentreGraphical.h"
#include "gaf/TFrameCallCentreHistory.h"
#include "gaf/TFrameUserSetup.h"

namespace CallCentreFrames {

void Register()
{
    GafFrames::Register(13, GafFrames::CreatorOf<TFrameCallCentre>());
    GafFrames::Register(14, GafFrames::CreatorOf<TFrameCallCentreGraphical>());
    GafFrames::Register(18, GafFrames::CreatorOf<TFrameCallCentreHistory>());
    GafFrames::Register(19, GafFrames::CreatorOf<TFrameUserSetup>());
}

} // namespace CallCentreFrames
