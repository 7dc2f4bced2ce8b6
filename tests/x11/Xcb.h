#pragma once

#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// What the X stage's readers of the X server share.
namespace Xcb {

// A reply of the X server, freed with it.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r)
{
    return Reply<T>(r, &std::free);
}

// How deep a window manager nests the client in its frame (kwin: frame, wrapper, client).
constexpr int FrameDepth = 4;

// A connection to the X server of DISPLAY, and the root of its screen in
// root; the test ends when there is none.
xcb_connection_t* connect(xcb_window_t& root);
// The atom of name; XCB_ATOM_NONE when the server gives none.
xcb_atom_t atom(xcb_connection_t* connection, const char* name);
// The 32-bit values of w's property name; none when it has none or another format.
QList<quint32> property(xcb_connection_t* connection, xcb_window_t w, xcb_atom_t name);

} // namespace Xcb
