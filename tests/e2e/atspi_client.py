#!/usr/bin/python3
# A screen reader's view of a program on the accessibility bus, for the end-to-end tests:
# reads commands from standard input, one a line, and answers each with lines of
# tab-separated fields ended by a line "end". Events arrive while it waits for a command.
#
#   tree APP      the application named APP and everything under it, one object a line:
#                 depth, role, name, states (comma-separated), extents on the screen
#                 (x,y,width,height, or - without a component), actions, text (\n as \\n)
#   press NAME    the first action of the push button named NAME
#   focus NAME    moves the focus onto the push button named NAME
#   burst N NAME  sends N presses of the push button named NAME at once, without waiting for
#                 their answers (as a screen reader does while the program is busy)
#   flood N NAME  sends N reads of the push button named NAME's states at once, without
#                 waiting for their answers (a client that reads the tree hard)
#   replies       how many of the last burst's calls were answered so far, and how many "done"
#   value NAME    the slider named NAME's value, minimum, maximum, step and value text
#   set MM NAME   sets the slider named NAME to MM
#   listen        from now on gathers the events a screen reader follows
#   events        the events gathered since the last ask: type, role, name, detail1
#   locale        the frame's locale
#   keys NAMES    from now on hears every key before the program, as a screen reader does,
#                 and keeps those whose key symbol is among the comma-separated NAMES
#   heard         the keys heard since the last ask: pressed or released, key symbol name
import sys

import pyatspi
from gi.repository import Atspi, Gio, GLib

application = None
events = []
kept = set()
heard = []
burstReplies = {'answered': 0, 'done': 0}


def escaped(text):
    return text.replace('\\', '\\\\').replace('\n', '\\n').replace('\t', '\\t')


def findApplication(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def describe(obj, depth, lines):
    states = ','.join(sorted(pyatspi.stateToString(s) for s in obj.getState().getStates()))
    extents = '-'
    try:
        box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = '%d,%d,%d,%d' % (box.x, box.y, box.width, box.height)
    except NotImplementedError:
        pass
    actions = ''
    try:
        action = obj.queryAction()
        actions = ','.join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        pass
    text = ''
    try:
        text = obj.queryText().getText(0, -1)
    except NotImplementedError:
        pass
    lines.append('\t'.join([str(depth), obj.getRoleName(), obj.name, states, extents, actions, escaped(text)]))
    for i in range(obj.childCount):
        describe(obj.getChildAtIndex(i), depth + 1, lines)


def button(name):
    found = pyatspi.findDescendant(application, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name == name)
    if found is None:
        raise LookupError('no push button named ' + name)
    return found


def slider(name):
    found = pyatspi.findDescendant(application, lambda o: o.getRole() == pyatspi.ROLE_SLIDER and o.name == name)
    if found is None:
        raise LookupError('no slider named ' + name)
    return found


def valueText(obj):
    try:
        return Atspi.Value.get_text(obj)
    except (AttributeError, GLib.Error):
        return '-'


def accessibilityBus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus', 'GetAddress', None,
                              GLib.VariantType('(s)'), Gio.DBusCallFlags.NONE, -1, None)
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(reply.unpack()[0], flags, None, None)


def onBurstReply(connection, result):
    burstReplies['answered'] += 1
    try:
        if connection.call_finish(result).unpack()[0]:
            burstReplies['done'] += 1
    except GLib.Error:
        pass


# Calls count times at once, straight on the accessibility bus (pyatspi waits for each answer).
def burst(count, name, interface, method, arguments, answer):
    target = button(name)
    connection = accessibilityBus()
    burstReplies.update(answered=0, done=0, connection=connection)
    for _ in range(count):
        connection.call(target.app.bus_name, target.path, interface, method, arguments, GLib.VariantType(answer),
                        Gio.DBusCallFlags.NONE, 60000, None, onBurstReply)
    connection.flush_sync(None)


def answer(command, argument):
    global application
    lines = []
    if command == 'tree':
        application = findApplication(argument)
        if application is None:
            lines.append('none')
        else:
            describe(application, 0, lines)
    elif command == 'press':
        lines.append('done' if button(argument).queryAction().doAction(0) else 'refused')
    elif command in ('burst', 'flood'):
        count, _, name = argument.partition(' ')
        if command == 'burst':
            burst(int(count), name, 'org.a11y.atspi.Action', 'DoAction', GLib.Variant('(i)', (0,)), '(b)')
        else:
            burst(int(count), name, 'org.a11y.atspi.Accessible', 'GetState', None, '(au)')
        lines.append('sent %d' % int(count))
    elif command == 'replies':
        lines.append('%d\t%d' % (burstReplies['answered'], burstReplies['done']))
    elif command == 'keys':
        kept.update(name for name in argument.split(',') if name)
        pyatspi.Registry.registerKeystrokeListener(onKey, mask=pyatspi.allModifiers(),
                                                   kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
                                                   synchronous=True, preemptive=True)
        lines.append('done')
    elif command == 'heard':
        lines.extend(heard)
        heard.clear()
    elif command == 'locale':
        lines.append(application.getChildAtIndex(0).get_object_locale())
    elif command == 'focus':
        lines.append('done' if button(argument).queryComponent().grabFocus() else 'refused')
    elif command == 'value':
        found = slider(argument)
        value = found.queryValue()
        lines.append('\t'.join(['%g' % n for n in (value.currentValue, value.minimumValue, value.maximumValue,
                                                   value.minimumIncrement)] + [valueText(found)]))
    elif command == 'set':
        millimetres, _, name = argument.partition(' ')
        slider(name).queryValue().currentValue = float(millimetres)
        lines.append('done')
    elif command == 'listen':
        pyatspi.Registry.registerEventListener(onEvent, 'object:state-changed:focused',
                                               'object:state-changed:showing', 'object:state-changed:enabled',
                                               'object:property-change:accessible-name', 'window:activate')
        lines.append('done')
    elif command == 'events':
        lines.extend(events)
        events.clear()
    else:
        lines.append('unknown command ' + command)
    return lines


def onKey(event):
    pressed = event.type == pyatspi.KEY_PRESSED_EVENT
    heard.append('\t'.join(['pressed' if pressed else 'released', event.event_string]))
    return event.event_string in kept


def onEvent(event):
    try:
        role, name = event.source.getRoleName(), event.source.name
    except Exception:  # the source went away
        role, name = '', ''
    events.append('\t'.join([event.type, role, name, str(event.detail1)]))


def onCommand(stream, condition):
    line = stream.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    command, _, argument = line.rstrip('\n').partition(' ')
    try:
        lines = answer(command, argument)
    except Exception as error:
        lines = ['error\t%s' % error]
    sys.stdout.write(''.join(l + '\n' for l in lines) + 'end\n')
    sys.stdout.flush()
    return True


GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, onCommand)
sys.stdout.write('ready\n')
sys.stdout.flush()
pyatspi.Registry.start()
