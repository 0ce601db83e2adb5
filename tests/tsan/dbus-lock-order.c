/* One thread and libdbus alone, no code of ours: the shared session connection (as a toolkit
 * opens it), then a second connection to the same bus opened by address and registered, with
 * one call on each. Under ThreadSanitizer this reports the lock-order inversion that
 * suppressions.txt names. */
#include <dbus/dbus.h>
#include <stdio.h>
#include <stdlib.h>
static void call(DBusConnection* c)
{
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* m = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetId");
    DBusMessage* r = dbus_connection_send_with_reply_and_block(c, m, 1000, &error);
    if (r) dbus_message_unref(r);
    dbus_message_unref(m);
}
int main(void)
{
    DBusError error;
    dbus_error_init(&error);
    dbus_threads_init_default();
    DBusConnection* shared = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (!shared) return 1;
    call(shared);
    DBusConnection* c = dbus_connection_open_private(getenv("DBUS_SESSION_BUS_ADDRESS"), &error);
    if (!c) return 2;
    dbus_bus_register(c, &error);
    call(c);
    dbus_connection_close(c);
    dbus_connection_unref(c);
    dbus_connection_unref(shared);
    dbus_shutdown();
    puts("done");
    return 0;
}
