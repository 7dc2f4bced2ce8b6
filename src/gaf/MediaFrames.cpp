#include "gaf/MediaFrames.h"

#include "gaf/TFrameRSS.h"

namespace MediaFrames {

void Register()
{
    GafFrames::Register(22, GafFrames::CreatorOf<TFrameRSS>());
}

} // namespace MediaFrames
