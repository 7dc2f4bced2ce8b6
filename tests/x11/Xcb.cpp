/*
 * Opens the connection to the X server, interns atoms and reads 32-bit window properties, each
 * server reply freed by Xcb::reply.
 */
#include "Xcb.h"

#include <QByteArray>

xcb_connection_t* Xcb::connect(xcb_window_t& root)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        qFatal("No X server: DISPLAY=%s", qgetenv("DISPLAY").constData());
    // The setup lists the screens in order, so stepping screenNumber times reaches the screen that
    // xcb_connect picked from DISPLAY.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    root = it.data->root;
    return connection;
}

xcb_atom_t Xcb::atom(xcb_connection_t* connection, const char* name)
{
    // Passing 0 as only_if_exists makes the server create the atom when it does not exist yet.
    const auto r = reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QList<quint32> Xcb::property(xcb_connection_t* connection, xcb_window_t w, xcb_atom_t name)
{
    const auto r = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    QList<quint32> values;
    if (!r || r->format != 32)
        return values;
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(r.get()));
    // The value length is in bytes: for example, 12 bytes give 3 values.
    for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i)
        values.append(data[i]);
    return values;
}
