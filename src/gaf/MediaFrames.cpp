/*
 * Registers the animated picture frame under kind 20 and the news feed frame under kind 22.
 */
#include "gaf/MediaFrames.h"

#include "gaf/TFrameGIF.h"
#include "gaf/TFrameRSS.h"

namespace MediaFrames {

void Register()
{
    GafFrames::Register(20, GafFrames::CreatorOf<TFrameGIF>());
    GafFrames::Register(22, GafFrames::CreatorOf<TFrameRSS>());
}

} // namespace MediaFrames
