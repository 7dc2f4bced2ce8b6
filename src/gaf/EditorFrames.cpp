/*
 * Registers the creators of the text editor and grid editor frames under kinds 15 and 16 with
 * GafFrames.
 */
#include "gaf/EditorFrames.h"

#include "gaf/TFrameGridEditor.h"
#include "gaf/TFrameTextEditor.h"

namespace EditorFrames {

void Register()
{
    GafFrames::Register(15, GafFrames::CreatorOf<TFrameTextEditor>());
    GafFrames::Register(16, GafFrames::CreatorOf<TFrameGridEditor>());
}

} // namespace EditorFrames
