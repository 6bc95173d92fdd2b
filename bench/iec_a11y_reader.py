#!/usr/bin/python3
# A stand-in for a screen reader, for bench/iec_a11y_measure: follows focus and
# window activation over the accessibility bus and reads what it is told about
# (name, role, state, place and children), the whole tree of a tree view that
# gets the focus included, as a reader that builds its own view of a window
# would. Needs python3-pyatspi (Debian); not used by any test.
import sys

import pyatspi


def walk(acc):
    n = 0
    try:
        acc.name
        acc.getRole()
        acc.getState()
        acc.getIndexInParent()
        count = acc.childCount
    except Exception:
        return 0
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            n += 1 + walk(child)
    return n


walked = set()


def on_event(event):
    try:
        source = event.source
        if event.type.startswith('window:activate'):
            walk(source)
            return
        focused = event.type.startswith('focus') or (
            event.type.startswith('object:state-changed:focused') and event.detail1)
        if not focused:
            return
        parent = source.parent
        if parent is not None:
            parent.childCount
        source.getIndexInParent()
        tree = source if source.getRoleName() in ('tree', 'tree table') else parent
        if tree is not None and tree.getRoleName() in ('tree', 'tree table') and id(tree) not in walked:
            walked.add(id(tree))
            walk(tree)
    except Exception:
        pass


pyatspi.Registry.registerEventListener(on_event, 'window:activate', 'focus:', 'object:state-changed:focused')
print('reader listening', flush=True)
pyatspi.Registry.start()
